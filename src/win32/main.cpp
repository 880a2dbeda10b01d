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
#include "win32/win32_font.h"
#include "win32/win32_text.h"
#include "win32/win32_toolkit.h"

namespace {

constexpr wchar_t kClassName[] = L"battlenote";
// The main window's size in layout pixels (at 96 DPI).
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 700;

Win32Toolkit toolkit;
Program program;

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        toolkit.main_window = window;
        program_create(program);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        {
            Win32Painter painter(dc, toolkit.font, toolkit.dpi);
            program_paint(program, painter);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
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
    program_init(program, toolkit);

    // COM for the controls' accessible names (oleacc's annotation service).
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    toolkit.dpi = system_dpi();
    toolkit.font = create_japanese_font(toolkit.dpi);

    if (!register_main_class(instance)) return 0;
    const std::wstring title = wide_from_cp932(text_window_title);
    HWND window = CreateWindowExW(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, scale_to_dpi(kWindowWidth, toolkit.dpi),
                                  scale_to_dpi(kWindowHeight, toolkit.dpi), nullptr, nullptr, instance,
                                  nullptr);
    if (window == nullptr) return 0;
    ShowWindow(window, show);
    UpdateWindow(window);

    // IsDialogMessageW gives the main window dialog keys: Tab moves through the WS_TABSTOP
    // controls in the order they were created.
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (toolkit.annotations != nullptr) toolkit.annotations->Release();
    if (com) CoUninitialize();
    return static_cast<int>(message.wParam);
}
