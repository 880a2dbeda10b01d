// The main window's size on the screen and its scrolling client area: the window opens with the
// layout's client area where the work area has room, and where the window is smaller than the
// controls' extent the client area scrolls (scroll bars, mouse wheel) and shows a control that
// takes the focus.
#pragma once

#include <windows.h>

#include "win32/win32_toolkit.h"

// The main window's outer box for a window of style at dpi: an 800 x 700 client area (scaled)
// where the work area has room for it and its frame, else as much of it as fits there. Its left
// is CW_USEDEFAULT when the system may place it.
RECT main_window_box(DWORD style, int dpi);

// Moves a window that reaches out of the work area back into it.
void keep_in_work_area(HWND window);

// Sets both scroll bars for the client area's present size; call on WM_SIZE.
void update_scroll_bars(Win32Toolkit& toolkit);

// Scrolls for WM_VSCROLL, WM_HSCROLL, WM_MOUSEWHEEL and WM_MOUSEHWHEEL; false for any other
// message.
bool scroll_for_message(Win32Toolkit& toolkit, UINT message, WPARAM wparam);

// Scrolls the least that shows the whole control.
void scroll_into_view(Win32Toolkit& toolkit, HWND control);
