// What assistive technology (screen readers, braille displays) is told about the main window:
// each control's name, and the status panel's lines as the window's description. Neither adds
// a control, changes a caption or reaches a log.
#pragma once

#include "program/program_record.h"

// Gives every live control of the screen on show its name. Names follow the state they tell
// (pick marks, the opponent's lead, the side of each action row, the preset moves on show), so
// this runs again after every change of it.
void name_controls(Program& program);

// Hands the window system the panel's text when it differs from what it was last given.
void describe_window(Program& program);
