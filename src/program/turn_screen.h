// The start of the match: the copy of the entry screen (or of a loaded log) into the match
// state, and the turn screen that replaces the entry screen.
#pragma once

#include "program/program_record.h"

// Runs the start step from the entry screen (current_turn 0) or after a log was read
// (current_turn -1). Returns false when the start was refused for want of three picks.
bool start_match(Program& program);

// Replaces the entry screen by the turn screen of turn 1 for the teams, picks and lead the match
// state holds.
void build_turn_screen(Program& program);

// Sets the four preset-move captions to the moves of own creature k.
void show_preset_moves(Program& program, int k);
