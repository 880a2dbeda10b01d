// Making and taking down the controls of a screen from its table.
#pragma once

#include "program/program_record.h"

// Creates the screen's controls in the order of its rows and keeps each handle in its slot.
// Captions that tell a state (the opponent's lead, the preset moves) show it as it stands.
void create_screen(Program& program, Screen screen);

// Destroys the screen's controls and forgets their handles.
void destroy_screen(Program& program, Screen screen);
