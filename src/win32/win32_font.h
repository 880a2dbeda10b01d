// The font of the controls and the painted panel.
#pragma once

#include <windows.h>

// A font that shows Japanese on a Windows of any locale (and under Wine with a Japanese font
// installed): a known Japanese face if one is there, else any face that declares the Japanese
// character set, else the default GUI font. Character height 16 layout pixels, which the
// layout's label positions were made for, scaled to dpi.
HFONT create_japanese_font(int dpi);
