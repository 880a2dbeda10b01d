// Moving between turns (being written).
#include "turns/go_to_turn.h"

void go_to_turn(Program&, int) {}
void show_stored_turn(Program&, int) {}
void store_turn_before_save(Program&) {}
