// The small handlers of the turn screen: the first-mover toggle, the preset moves and the
// switch and failure marks of the two action rows.
#pragma once

#include "program/program_record.h"

void toggle_first_mover(Program& program);
// Labels the two action rows with the side that acted first and the other side.
void show_first_mover(Program& program, int opponent_first);
void enter_preset_move(Program& program, int move);
void mark_switch(Program& program, int row);
void mark_failure(Program& program, int row);
