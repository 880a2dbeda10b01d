// The team entry screen's handlers: building it (pre-filled from "player.txt"), the pick
// buttons and the opponent's lead.
#pragma once

#include "program/program_record.h"

void build_entry_screen(Program& program);
// Picks own creature row, or takes it out of the picks, renumbering the later ones.
void pick_creature(Program& program, int row);
void mark_opponent_lead(Program& program, int row);
