// Keeps the program's edits to characters code page 932 holds.
#pragma once

#include <windows.h>

// From now on the edit refuses (with a beep) any typed, composed, pasted or sent text that code
// page 932 cannot hold, so no character is ever replaced behind the user's back.
void filter_edit_input(HWND edit);
