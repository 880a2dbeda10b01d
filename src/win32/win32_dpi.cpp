// The screen's DPI and the scaling of layout pixels by it.
#include "win32/win32_dpi.h"

#include <windows.h>

int system_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : kLayoutDpi;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kLayoutDpi;
}

int scale_to_dpi(int layout_pixels, int dpi) { return MulDiv(layout_pixels, dpi, kLayoutDpi); }
