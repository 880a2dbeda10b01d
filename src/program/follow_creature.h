// Values that follow the creature chosen in play after the actions: when the user chooses
// another creature of a side, that side's status, other status and HP show the creature's latest
// known state, except in a control the user has changed since the program last set it.
#pragma once

#include "program/program_record.h"

// The turn screen now shows what the program put there (a start, a move between turns, a load,
// a restored copy): what each following value shows is the program's, not the user's.
void note_shown_values(Program& program);

// The user (never the program) changed the choice of the list of row.
void follow_chosen_creature(Program& program, const ControlRow& row);
