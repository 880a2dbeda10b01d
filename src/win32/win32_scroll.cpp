// The main window's size on the screen and its scrolling client area.
#include "win32/win32_scroll.h"

#include <algorithm>
#include <climits>

namespace {

// The client area the window opens with where the work area has room, in layout pixels.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 700;
// The controls reach x 780 and y 620: below that the client area scrolls instead of shrinking.
constexpr int kControlsRight = 780;
constexpr int kControlsBottom = 620;
// One step of a scroll bar's arrow, in layout pixels.
constexpr int kLineStep = 20;

RECT work_area() {
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return area;
}

int content_width(const Win32Toolkit& toolkit) { return scale_to_dpi(kControlsRight, toolkit.dpi); }
int content_height(const Win32Toolkit& toolkit) { return scale_to_dpi(kControlsBottom, toolkit.dpi); }

SIZE client_size(const Win32Toolkit& toolkit) {
    RECT client{};
    GetClientRect(toolkit.main_window, &client);
    return {client.right, client.bottom};
}

// Moves the view to (x, y) of the layout, kept within what there is to show: the controls,
// and the painted panel behind them, move with it.
void scroll_to(Win32Toolkit& toolkit, int x, int y) {
    const SIZE client = client_size(toolkit);
    x = std::clamp(x, 0, std::max(0, content_width(toolkit) - static_cast<int>(client.cx)));
    y = std::clamp(y, 0, std::max(0, content_height(toolkit) - static_cast<int>(client.cy)));
    const int dx = toolkit.scroll_x - x;
    const int dy = toolkit.scroll_y - y;
    toolkit.scroll_x = x;
    toolkit.scroll_y = y;
    SetScrollPos(toolkit.main_window, SB_HORZ, x, TRUE);
    SetScrollPos(toolkit.main_window, SB_VERT, y, TRUE);
    if (dx == 0 && dy == 0) return;
    ScrollWindowEx(toolkit.main_window, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
    InvalidateRect(toolkit.main_window, nullptr, TRUE);
}

// The position a scroll bar message asks for, on one axis.
int position_for(HWND window, int bar, int code, int position, int page, int line) {
    switch (code) {
    case SB_LINEUP: return position - line;
    case SB_LINEDOWN: return position + line;
    case SB_PAGEUP: return position - page;
    case SB_PAGEDOWN: return position + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return INT_MAX / 2;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The 32-bit position, not the message's 16 bits.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(window, bar, &info);
        return info.nTrackPos;
    }
    default: return position;
    }
}

}  // namespace

RECT main_window_box(DWORD style, int dpi) {
    RECT outer{0, 0, scale_to_dpi(kClientWidth, dpi), scale_to_dpi(kClientHeight, dpi)};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const RECT room = work_area();
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    const LONG room_width = room.right - room.left;
    const LONG room_height = room.bottom - room.top;
    if (width <= room_width && height <= room_height) return {CW_USEDEFAULT, CW_USEDEFAULT, width, height};
    return {room.left, room.top, std::min(width, room_width), std::min(height, room_height)};
}

void keep_in_work_area(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const RECT room = work_area();
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    const LONG left = std::max(room.left, std::min(outer.left, room.right - width));
    const LONG top = std::max(room.top, std::min(outer.top, room.bottom - height));
    if (left != outer.left || top != outer.top) {
        SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void update_scroll_bars(Win32Toolkit& toolkit) {
    // Showing one bar narrows the client area, which may call for the other: a second pass
    // settles it.
    for (int pass = 0; pass < 2; ++pass) {
        const SIZE client = client_size(toolkit);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = content_width(toolkit) - 1;
        info.nPage = static_cast<UINT>(std::max<LONG>(client.cx, 0));
        info.nPos = toolkit.scroll_x;
        SetScrollInfo(toolkit.main_window, SB_HORZ, &info, TRUE);
        info.nMax = content_height(toolkit) - 1;
        info.nPage = static_cast<UINT>(std::max<LONG>(client.cy, 0));
        info.nPos = toolkit.scroll_y;
        SetScrollInfo(toolkit.main_window, SB_VERT, &info, TRUE);
    }
    // A larger window shows more: the view never stays past the end.
    scroll_to(toolkit, toolkit.scroll_x, toolkit.scroll_y);
}

bool scroll_for_message(Win32Toolkit& toolkit, UINT message, WPARAM wparam) {
    const SIZE client = client_size(toolkit);
    const int line = scale_to_dpi(kLineStep, toolkit.dpi);
    switch (message) {
    case WM_VSCROLL:
        scroll_to(toolkit, toolkit.scroll_x,
                  position_for(toolkit.main_window, SB_VERT, LOWORD(wparam), toolkit.scroll_y, client.cy, line));
        return true;
    case WM_HSCROLL:
        scroll_to(toolkit, position_for(toolkit.main_window, SB_HORZ, LOWORD(wparam), toolkit.scroll_x, client.cx, line),
                  toolkit.scroll_y);
        return true;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        UINT lines = 3;
        SystemParametersInfoW(message == WM_MOUSEWHEEL ? SPI_GETWHEELSCROLLLINES : SPI_GETWHEELSCROLLCHARS, 0,
                              &lines, 0);
        const int notches = GET_WHEEL_DELTA_WPARAM(wparam);
        const int step = lines == WHEEL_PAGESCROLL ? (message == WM_MOUSEWHEEL ? client.cy : client.cx)
                                                   : static_cast<int>(lines) * line;
        const int by = MulDiv(notches, step, WHEEL_DELTA);
        // A turn away from the user shows what is above, a tilt to the right what is on the
        // right; with nothing more to show below, the vertical wheel moves the view sideways.
        const bool vertical = message == WM_MOUSEWHEEL && content_height(toolkit) > client.cy;
        if (message == WM_MOUSEHWHEEL) {
            scroll_to(toolkit, toolkit.scroll_x + by, toolkit.scroll_y);
        } else if (vertical) {
            scroll_to(toolkit, toolkit.scroll_x, toolkit.scroll_y - by);
        } else {
            scroll_to(toolkit, toolkit.scroll_x - by, toolkit.scroll_y);
        }
        return true;
    }
    default:
        return false;
    }
}

void scroll_into_view(Win32Toolkit& toolkit, HWND control) {
    if (control == nullptr || GetParent(control) != toolkit.main_window) return;
    RECT box{};
    GetWindowRect(control, &box);
    MapWindowPoints(nullptr, toolkit.main_window, reinterpret_cast<POINT*>(&box), 2);
    const SIZE client = client_size(toolkit);
    // The least move on each axis; a control larger than the view shows its top-left.
    int x = toolkit.scroll_x;
    int y = toolkit.scroll_y;
    if (box.right > client.cx) x += box.right - client.cx;
    if (box.left < 0 || box.left - (x - toolkit.scroll_x) < 0) x = toolkit.scroll_x + box.left;
    if (box.bottom > client.cy) y += box.bottom - client.cy;
    if (box.top < 0 || box.top - (y - toolkit.scroll_y) < 0) y = toolkit.scroll_y + box.top;
    scroll_to(toolkit, x, y);
}
