// Keeps the program's edits to characters code page 932 holds: the program stores and writes
// code page 932 bytes, so a character outside it would otherwise turn silently into '?'.
#include "win32/win32_edit_filter.h"

#include <commctrl.h>
#include <imm.h>

#include <string>

#include "win32/win32_text.h"

namespace {

// The subclass is known by this id together with edit_filter_proc, so RemoveWindowSubclass must
// pass the same pair.
constexpr UINT_PTR kFilterId = 932;

// Characters below 0x20 and DEL pass unchecked, so Backspace, Enter and Ctrl combinations still
// reach the edit.
bool is_control_character(WPARAM unit) { return unit < 0x20 || unit == 0x7F; }

bool clipboard_text_fits(HWND edit) {
    // With no Unicode text on the clipboard, or a clipboard that cannot be opened, the paste goes
    // on and the edit's own paste decides.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(edit)) return true;
    bool fits = true;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            fits = cp932_holds(text, static_cast<int>(wcslen(text)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return fits;
}

// The text an input method is about to commit, or true when there is none.
bool composition_result_fits(HWND edit) {
    HIMC context = ImmGetContext(edit);
    if (context == nullptr) return true;
    bool fits = true;
    // A null buffer asks only for the length in bytes: 6 bytes give a string of 3 UTF-16 units.
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    if (bytes > 0) {
        std::wstring result(static_cast<std::size_t>(bytes) / sizeof(wchar_t), L'\0');
        ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), static_cast<DWORD>(bytes));
        fits = cp932_holds(result.data(), static_cast<int>(result.size()));
        // Cancelling drops the refused text from the input method, so it is not committed later by
        // another path.
        if (!fits) ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    }
    ImmReleaseContext(edit, context);
    return fits;
}

// A refused input returns before DefSubclassProc, so the edit never sees it.
LRESULT CALLBACK edit_filter_proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam,
                                  UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR: {
        const wchar_t unit = static_cast<wchar_t>(wparam);
        if (!is_control_character(wparam) && !cp932_holds(&unit, 1)) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    }
    case WM_PASTE:
        if (!clipboard_text_fits(edit)) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_IME_COMPOSITION:
        if ((lparam & GCS_RESULTSTR) != 0 && !composition_result_fits(edit)) {
            MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_SETTEXT:
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const wchar_t*>(lparam);
        if (text != nullptr && !cp932_holds(text, static_cast<int>(wcslen(text)))) {
            // Text sent by the program is refused without a beep: WM_SETTEXT reports failure as
            // FALSE, EM_REPLACESEL returns 0.
            return message == WM_SETTEXT ? FALSE : 0;
        }
        break;
    }
    case WM_NCDESTROY:
        // WM_NCDESTROY is the window's last message, so the subclass is removed here before the
        // default handling.
        RemoveWindowSubclass(edit, edit_filter_proc, kFilterId);
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wparam, lparam);
}

}  // namespace

void filter_edit_input(HWND edit) { SetWindowSubclass(edit, edit_filter_proc, kFilterId, 0); }
