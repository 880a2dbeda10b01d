// The keyboard in the main window beyond what the dialog manager gives: the shortcuts, Enter on
// a focused button, and Tab out of a multi-line edit.
#pragma once

#include <windows.h>

#include "program/program.h"

// Takes a key message meant for the main window or any of its controls that the message loop
// must not pass on: Ctrl+S, Ctrl+O and Ctrl+Enter go to the program as its shortcuts (held down,
// they act once), and Enter presses the focused push button as Space does. Returns whether the
// message was taken.
bool take_window_key(Program& program, HWND window, const MSG& message);

// From now on Tab and Shift+Tab leave the multi-line edit for the next or previous control, as
// they leave any other, instead of typing a tab.
void leave_edit_on_tab(HWND edit);
