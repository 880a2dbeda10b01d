// The keyboard in the main window beyond what the dialog manager gives.
#include "win32/win32_keys.h"

#include <commctrl.h>

namespace {

constexpr UINT_PTR kTabLeaves = 9;

bool held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The shortcut a key with Ctrl (and no other modifier) stands for.
bool shortcut_of(WPARAM key, Shortcut& shortcut) {
    switch (key) {
    case 'S':
        shortcut = Shortcut::save_text_log;
        return true;
    case 'O':
        shortcut = Shortcut::load_text_log;
        return true;
    case VK_RETURN:
        shortcut = Shortcut::next_turn;
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK tab_leaves_proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR) {
    if (message == WM_GETDLGCODE) {
        // A multi-line edit asks for every key; Tab it leaves to the dialog manager.
        LRESULT code = DefSubclassProc(edit, message, wparam, lparam);
        const auto* key = reinterpret_cast<const MSG*>(lparam);
        if (key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR) && key->wParam == VK_TAB)
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
        return code;
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(edit, tab_leaves_proc, kTabLeaves);
    return DefSubclassProc(edit, message, wparam, lparam);
}

}  // namespace

bool take_window_key(Program& program, HWND window, const MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    if (message.hwnd != window && !IsChild(window, message.hwnd)) return false;
    const bool control = held(VK_CONTROL);
    if (held(VK_MENU) || held(VK_LWIN) || held(VK_RWIN)) return false;
    Shortcut shortcut{};
    if (control && !held(VK_SHIFT) && shortcut_of(message.wParam, shortcut)) {
        // Bit 30: the key was already down, a repeat of the one press.
        if ((message.lParam & (1 << 30)) == 0) program_shortcut(program, shortcut);
        return true;
    }
    if (control || message.wParam != VK_RETURN) return false;
    // The dialog manager presses only a dialog's default button on Enter; here the focused button
    // is pressed, as Space presses it.
    const HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(window, focus)) return false;
    if ((SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) == 0) return false;
    if ((message.lParam & (1 << 30)) == 0)
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED), reinterpret_cast<LPARAM>(focus));
    return true;
}

void leave_edit_on_tab(HWND edit) { SetWindowSubclass(edit, tab_leaves_proc, kTabLeaves, 0); }
