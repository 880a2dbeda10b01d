// The screen's DPI and the scaling of layout pixels by it. The program lays out its window in
// pixels of a 96 DPI screen; the backend multiplies every position, size and font height by
// dpi / 96 at the window system's edge, so at 96 DPI nothing changes.
#pragma once

inline constexpr int kLayoutDpi = 96;

// The system DPI (the program declares itself DPI aware, so this is the screen's own).
int system_dpi();

// A layout length or coordinate at dpi, rounded to the nearest pixel. Scale the two edges of a
// box rather than its width, so boxes that touch at 96 DPI still touch.
int scale_to_dpi(int layout_pixels, int dpi);
