// The Windows backend of the toolkit seam (user32, gdi32, comdlg32 through their wide entry
// points), and the painter the main window paints the status panel with.
//
// Implements: every Toolkit operation. Texts are converted between code page 932 and UTF-16 at
// each call; edits refuse characters code page 932 cannot hold; paths are UTF-16 from the file
// dialog to CreateFileW and travel through the program as WTF-8 (lossless); files are replaced
// whole through a temporary file and MoveFileExW; UTF-8 and UTF-16 files are brought to code
// page 932 with the system's conversions; controls and panel use a Japanese font; the recovery
// copies live in %LOCALAPPDATA%\battlenote (win32_copy_store), their timer is the main window's
// timer kCopyTimer, and the start-up question a Yes/No message box.
// Positions and sizes from the program are 96 DPI layout pixels; controls and painting scale
// them by the system DPI (nothing is reported back in pixels) and follow the client area's
// scrolling; a control the program focuses is scrolled into view.
// Accessible names and the main window's description are dynamic annotations (oleacc's
// IAccPropServices on the window's client object), so no label window is added.
// Lacks: any drawing beyond a rectangle and text.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include "program/toolkit.h"
#include "win32/win32_dpi.h"

// The window class and styles of a control of a kind: the program's layout asks for exactly
// these ("Edit", "Button", "combobox" and their styles).
struct Win32ControlClass {
    const wchar_t* class_name;
    DWORD style;
};
Win32ControlClass win32_control_class(ControlKind kind, std::uint32_t flags);

class Win32Toolkit final : public Toolkit {
public:
    HINSTANCE instance = nullptr;
    HWND main_window = nullptr;  // parent of every control, owner of every dialog
    HFONT font = nullptr;        // given to every control and used for painting
    int dpi = kLayoutDpi;        // the screen's: layout pixels are scaled by dpi / 96
    // Dynamic annotation of the controls' accessible names; made on first use, null where COM
    // or the service is not there (the names are then left to the window system's own).
    IAccPropServices* annotations = nullptr;
    bool annotations_tried = false;
    // How far the client area is scrolled, in pixels at dpi: a control at layout (x, y) stands
    // at its scaled place minus these.
    int scroll_x = 0;
    int scroll_y = 0;
    bool copy_timer_pending = false;  // kCopyTimer runs; the window procedure clears it

    // The seam's operations.
#include "program/toolkit_overrides.inc"
};

// The main window's timer for the recovery copy.
inline constexpr UINT_PTR kCopyTimer = 1;

class Win32Painter final : public Painter {
public:
    // Draws at dpi, taking the program's coordinates as layout pixels.
    Win32Painter(HDC dc, HFONT font, int dpi);
    ~Win32Painter();
    Win32Painter(const Win32Painter&) = delete;
    Win32Painter& operator=(const Win32Painter&) = delete;

    void rectangle(int left, int top, int right, int bottom) override;
    void text(int x, int y, const char* bytes, int length) override;

private:
    int scaled(int layout_pixels) const { return scale_to_dpi(layout_pixels, dpi_); }

    HDC dc_;
    HGDIOBJ previous_font_;
    int dpi_;
};
