// The Windows program: entry point, the main window's class and procedure, and the message loop.
// The window system gives the window procedure no other way to reach the program record, so the
// record and the backend live here as statics.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "program/program.h"
#include "program/ui_texts.h"
#include "win32/resource_ids.h"
#include "win32/win32_dpi.h"
#include "win32/win32_copy_store.h"
#include "win32/win32_font.h"
#include "win32/win32_keys.h"
#include "win32/win32_scroll.h"
#include "win32/win32_text.h"
#include "win32/win32_toolkit.h"

namespace {

constexpr wchar_t kClassName[] = L"battlenote";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

Win32Toolkit toolkit;
Program program;
Win32CopyStore copies;

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        toolkit.main_window = window;
        program_create(program);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // The panel scrolls with the controls.
        SetViewportOrgEx(dc, -toolkit.scroll_x, -toolkit.scroll_y, nullptr);
        {
            Win32Painter painter(dc, toolkit.font, toolkit.dpi);
            program_paint(program, painter);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SIZE:
        update_scroll_bars(toolkit);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        scroll_for_message(toolkit, message, wparam);
        return 0;
    case WM_TIMER:
        if (wparam == kCopyTimer) {
            KillTimer(window, kCopyTimer);
            toolkit.copy_timer_pending = false;
            program_keep_copy(program);
        }
        return 0;
    case WM_ENDSESSION:
        // Windows is logging off or shutting down: the copy is brought up to date, as on a close.
        if (wparam) program_keep_copy(program);
        return 0;
    case WM_CLOSE:
        // Nothing is asked; unsaved work stays in the recovery copy.
        program_keep_copy(program);
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        copies.close();
        PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
        // A list tells the user's choice alone; the program's own choices send no notification.
        if (HIWORD(wparam) == CBN_SELCHANGE) {
            program_choice(program, LOWORD(wparam));
            return 0;
        }
        return program_command(program, LOWORD(wparam));
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

// The program's icon at the size the system shows it at (the metric, scaled for the DPI).
HICON program_icon(HINSTANCE instance, int width_metric, int height_metric) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(BATTLENOTE_ICON), IMAGE_ICON,
                                         GetSystemMetrics(width_metric), GetSystemMetrics(height_metric),
                                         LR_SHARED));
}

bool register_main_class(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = main_window_proc;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 30;
    window_class.hInstance = instance;
    window_class.hIcon = program_icon(instance, SM_CXICON, SM_CYICON);
    window_class.hCursor = static_cast<HCURSOR>(
        LoadImageW(nullptr, IDC_ARROW, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    window_class.lpszMenuName = nullptr;
    window_class.lpszClassName = kClassName;
    window_class.hIconSm = program_icon(instance, SM_CXSMICON, SM_CYSMICON);
    return RegisterClassExW(&window_class) != 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    toolkit.instance = instance;
    program_init(program, toolkit, copies);

    // COM for the controls' accessible names (oleacc's annotation service).
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    toolkit.dpi = system_dpi();
    toolkit.font = create_japanese_font(toolkit.dpi);

    if (!register_main_class(instance)) return 0;
    const std::wstring title = wide_from_cp932(text_window_title);
    // The layout's client area where the work area has room, else the work area; the client
    // area scrolls where the window is smaller than the controls' extent.
    const RECT box = main_window_box(kWindowStyle, toolkit.dpi);
    HWND window = CreateWindowExW(0, kClassName, title.c_str(), kWindowStyle, box.left, box.top, box.right,
                                  box.bottom, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 0;
    keep_in_work_area(window);
    ShowWindow(window, show);
    UpdateWindow(window);

    // IsDialogMessageW gives the main window dialog keys: Tab moves through the WS_TABSTOP
    // controls in the order they were created, Space presses a button. The shortcuts and Enter
    // on a button come first.
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (take_window_key(program, window, message)) continue;
        const HWND focus_before = GetFocus();
        if (IsDialogMessageW(window, &message)) {
            // A control that took the focus by Tab is scrolled into view.
            if (const HWND focus = GetFocus(); focus != focus_before) scroll_into_view(toolkit, focus);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (toolkit.annotations != nullptr) toolkit.annotations->Release();
    if (com) CoUninitialize();
    return static_cast<int>(message.wParam);
}
