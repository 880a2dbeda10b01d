// Moving between turns: the start of the match (building the turn screen) and every forward and
// back move, the only place where the turn screen's contents reach the match state.
#pragma once

#include "program/program_record.h"

// Goes to turn target. From the entry screen (current_turn 0) or right after a log was read
// (current_turn -1) this starts the match; from a turn it stores the turn and moves forward, or
// shows an earlier stored turn.
void go_to_turn(Program& program, int target);

// Puts stored turn n back on the turn screen.
void show_stored_turn(Program& program, int n);

// What a save does before writing: stores the turn on screen as a forward move stores it (its
// record, its stored mark and its end state as the next turn's start state; the last turn has
// no next turn), and leaves the screen and current_turn as they are.
void store_turn_before_save(Program& program);
