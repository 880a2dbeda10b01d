// The Windows backend of the toolkit seam: each operation is one wide Win32 call with its
// texts converted from or to code page 932 at the call.
#include "win32/win32_toolkit.h"

#include <commdlg.h>
#include <imm.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "model/read_limit.h"
#include "model/showable.h"
#include "model/sjis.h"
#include "program/save_path.h"
#include "win32/win32_convert.h"
#include "win32/win32_edit_filter.h"
#include "win32/win32_files.h"
#include "win32/win32_keys.h"
#include "win32/win32_scroll.h"
#include "win32/win32_text.h"

namespace {

// The file dialog's path and file title, in UTF-16 characters.
constexpr int kDialogChars = 2048;

// Follows the file's name in the question before a save replaces a file, as Windows words it.
constexpr char text_replace_question[] = " \x82\xcd\x8a\xf9\x82\xc9\x91\xb6\x8d\xdd\x82\xb5\x82\xdc\x82\xb7\x81" "B\n\x8f\xe3\x8f\x91\x82\xab\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";  //  は既に存在します。\n上書きしますか？

HWND hwnd_of(ControlHandle control) { return static_cast<HWND>(control); }

IAccPropServices* annotation_service(Win32Toolkit& toolkit) {
    if (!toolkit.annotations_tried) {
        toolkit.annotations_tried = true;
        void* service = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IAccPropServices, &service)))
            toolkit.annotations = static_cast<IAccPropServices*>(service);
    }
    return toolkit.annotations;
}

// Annotates a window's client object with a text property and tells listening screen readers.
void annotate(Win32Toolkit& toolkit, HWND window, const MSAAPROPID& property, DWORD event,
              const char* text) {
    IAccPropServices* service = annotation_service(toolkit);
    if (service == nullptr || window == nullptr) return;
    const std::wstring wide = wide_from_cp932(text);
    if (SUCCEEDED(service->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                          property, wide.c_str())))
        NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

bool is_button(HWND window) {
    wchar_t name[16];
    return GetClassNameW(window, name, 16) > 0 && _wcsicmp(name, L"Button") == 0;
}

bool is_multi_line_edit(HWND window) {
    wchar_t name[16];
    return GetClassNameW(window, name, 16) > 0 && _wcsicmp(name, L"Edit") == 0 &&
           (GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE) != 0;
}

// A button shows "&" as the mark of the letter after it; a caption such as a move name from
// player.txt shows as typed when each "&" is doubled, and reads back undoubled.
std::wstring button_caption(const std::wstring& text) {
    std::wstring caption;
    caption.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'&') caption += L'&';
        caption += c;
    }
    return caption;
}

std::wstring button_text(const std::wstring& caption) {
    std::wstring text;
    text.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size() && caption[i + 1] == L'&') ++i;
        text += caption[i];
    }
    return text;
}

std::wstring window_text(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// Copies a UTF-16 path into native bytes, leaving out whole characters that would not fit.
void store_path(const wchar_t* wide, char* out, int capacity) {
    if (capacity <= 0) return;
    std::string bytes = path_bytes_from_wide(wide);
    std::size_t n = bytes.size();
    if (n > static_cast<std::size_t>(capacity - 1)) {
        n = static_cast<std::size_t>(capacity - 1);
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(out, bytes.data(), n);
    out[n] = '\0';
}

}  // namespace

Win32ControlClass win32_control_class(ControlKind kind, std::uint32_t flags) {
    Win32ControlClass made{L"Edit", WS_CHILD | WS_BORDER | ES_LEFT};
    switch (kind) {
    case ControlKind::single_line_edit:
        break;
    case ControlKind::multi_line_edit:
        made.style = WS_CHILD | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        break;
    case ControlKind::push_button:
        made = {L"Button", WS_CHILD | BS_PUSHBUTTON};
        break;
    case ControlKind::drop_down_list:
        made = {L"combobox", WS_CHILD | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST};
        break;
    }
    if (flags & kControlVisible) made.style |= WS_VISIBLE;
    if (flags & kControlTabStop) made.style |= WS_TABSTOP;
    return made;
}

ControlHandle Win32Toolkit::create_control(const ControlRequest& request) {
    const Win32ControlClass made = win32_control_class(request.kind, request.flags);
    std::wstring caption = wide_from_cp932(request.caption);
    if (request.kind == ControlKind::push_button) caption = button_caption(caption);
    const int left = scale_to_dpi(request.x, dpi);
    const int top = scale_to_dpi(request.y, dpi);
    const int width = scale_to_dpi(request.x + request.width, dpi) - left;
    const int height = scale_to_dpi(request.y + request.height, dpi) - top;
    HWND control = CreateWindowExW(0, made.class_name, caption.c_str(), made.style, left - scroll_x,
                                   top - scroll_y, width, height, main_window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(request.id)), instance,
                                   nullptr);
    if (control == nullptr) return nullptr;
    if (font != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (request.kind == ControlKind::single_line_edit || request.kind == ControlKind::multi_line_edit)
        filter_edit_input(control);
    if (request.kind == ControlKind::multi_line_edit) leave_edit_on_tab(control);
    // A number's edit has no input method of its own: it starts off there, whatever the other
    // edits have it at, so digits typed go in as digits.
    if (request.kind == ControlKind::single_line_edit && (request.flags & kControlDigits) != 0)
        ImmAssociateContext(control, nullptr);
    return control;
}

void Win32Toolkit::destroy_control(ControlHandle control) {
    // An annotation outlives its window otherwise, and a later window with the same handle
    // would take it over.
    if (annotations != nullptr && control != nullptr) {
        MSAAPROPID name = PROPID_ACC_NAME;
        annotations->ClearHwndProps(hwnd_of(control), static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    &name, 1);
    }
    DestroyWindow(hwnd_of(control));
}

void Win32Toolkit::set_text(ControlHandle control, const char* text) {
    std::wstring wide = wide_from_cp932(text);
    if (is_button(hwnd_of(control))) wide = button_caption(wide);
    SetWindowTextW(hwnd_of(control), wide.c_str());
}

void Win32Toolkit::get_text(ControlHandle control, char* out, int capacity) {
    if (capacity <= 0) return;
    std::wstring wide = window_text(hwnd_of(control));
    if (is_button(hwnd_of(control))) wide = button_text(wide);
    const std::string bytes = cp932_from_wide(wide.data(), static_cast<int>(wide.size()));
    // A paste may bring control characters, which the program does not hold.
    copy_held_text(out, static_cast<std::size_t>(capacity), bytes.data(), bytes.size(),
                   is_multi_line_edit(hwnd_of(control)));
}

void Win32Toolkit::set_focus(ControlHandle control) {
    // SetFocus(nullptr) would take the focus from every window; a missing control is no target.
    if (control == nullptr) return;
    SetFocus(hwnd_of(control));
    scroll_into_view(*this, hwnd_of(control));
}

void Win32Toolkit::select_range(ControlHandle control, int start, int end) {
    // The edit counts UTF-16 units; the program counts code page 932 bytes.
    const std::wstring wide = window_text(hwnd_of(control));
    auto units_for = [&wide](int bytes) {
        std::size_t unit = 0;
        int counted = 0;
        while (unit < wide.size() && counted < bytes) counted += cp932_width(wide[unit++]);
        return static_cast<WPARAM>(unit);
    };
    SendMessageW(hwnd_of(control), EM_SETSEL, units_for(start), static_cast<LPARAM>(units_for(end)));
}

void Win32Toolkit::add_item(ControlHandle combobox, const char* text) {
    const std::wstring wide = wide_from_cp932(text);
    SendMessageW(hwnd_of(combobox), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

void Win32Toolkit::choose_item(ControlHandle combobox, int index) {
    SendMessageW(hwnd_of(combobox), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int Win32Toolkit::read_choice(ControlHandle combobox) {
    return static_cast<int>(SendMessageW(hwnd_of(combobox), CB_GETCURSEL, 0, 0));
}

void Win32Toolkit::repaint() { InvalidateRect(main_window, nullptr, FALSE); }

void Win32Toolkit::show_message(const char* text, const char* caption) {
    MessageBoxW(main_window, wide_from_cp932(text).c_str(), wide_from_cp932(caption).c_str(), 0);
}

bool Win32Toolkit::file_dialog(const FileDialogRequest& request, char* path, int path_capacity,
                               char* title, int title_capacity) {
    // One filter entry: description, its patterns, and the empty text that ends the list.
    std::wstring filter = wide_from_cp932(request.filter_description);
    filter += L'\0';
    filter += (request.filter_patterns != nullptr && request.filter_patterns[0] != '\0')
                  ? wide_from_cp932(request.filter_patterns)
                  : std::wstring(L"*.*");
    filter += L'\0';
    filter += L'\0';
    const std::wstring dialog_title = wide_from_cp932(request.title);
    const std::wstring extension = wide_from_cp932(request.default_extension);

    wchar_t file[kDialogChars] = {};
    wchar_t file_title[kDialogChars] = {};
    const std::wstring initial = wide_from_path_bytes(path);
    lstrcpynW(file, initial.c_str(), kDialogChars);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = main_window;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file;
    dialog.nMaxFile = kDialogChars;
    dialog.lpstrFileTitle = file_title;
    dialog.nMaxFileTitle = kDialogChars;
    dialog.lpstrTitle = dialog_title.c_str();
    if (request.must_exist) {
        dialog.lpstrDefExt = extension.c_str();
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        if (!GetOpenFileNameW(&dialog)) return false;
    } else {
        // A save's name comes back as typed, on every system alike, and the program adds the
        // extension to the file it writes. Windows asks before the name as typed replaces a
        // file; a name typed without an extension is asked about here, with the extension,
        // and No opens the dialog again on that name.
        dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        for (;;) {
            if (!GetSaveFileNameW(&dialog)) return false;
            const std::string typed = path_bytes_from_wide(file);
            const std::string target = save_path(typed.c_str(), request.default_extension);
            if (target == typed) break;
            const std::wstring wide_target = wide_from_path_bytes(target.c_str());
            const DWORD attributes = GetFileAttributesW(wide_target.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) break;
            const std::size_t slash = wide_target.find_last_of(L"\\/");
            const std::wstring question =
                wide_target.substr(slash == std::wstring::npos ? 0 : slash + 1) + wide_from_cp932(text_replace_question);
            if (MessageBoxW(main_window, question.c_str(), dialog_title.c_str(),
                            MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES) {
                break;
            }
        }
    }
    store_path(file, path, path_capacity);
    store_path(file_title, title, title_capacity);
    return true;
}

bool Win32Toolkit::read_file(const char* path, std::string& bytes) {
    return read_whole_file_w(wide_from_path_bytes(path).c_str(), kLargestFileRead, bytes);
}

WriteFailure Win32Toolkit::write_file(const char* path, const std::string& bytes) {
    return replace_file_w(wide_from_path_bytes(path).c_str(), bytes) ? WriteFailure::none
                                                                      : write_failure_of_windows_error(GetLastError());
}

void Win32Toolkit::set_accessible_name(ControlHandle control, const char* name) {
    annotate(*this, hwnd_of(control), PROPID_ACC_NAME, EVENT_OBJECT_NAMECHANGE, name);
}

void Win32Toolkit::set_window_title(const char* before, const char* file_name, const char* after) {
    const std::wstring title = wide_from_cp932(before) + wide_from_path_bytes(file_name) + wide_from_cp932(after);
    SetWindowTextW(main_window, title.c_str());
}

void Win32Toolkit::set_window_description(const char* text) {
    annotate(*this, main_window, PROPID_ACC_DESCRIPTION, EVENT_OBJECT_DESCRIPTIONCHANGE, text);
}

bool Win32Toolkit::to_code_page_932(TextEncoding from, std::string_view text, std::string& out) {
    return cp932_from_encoded(from, text, out);
}

Win32Painter::Win32Painter(HDC dc, HFONT font, int dpi)
    : dc_(dc), previous_font_(font != nullptr ? SelectObject(dc, font) : nullptr), dpi_(dpi) {}

Win32Painter::~Win32Painter() {
    if (previous_font_ != nullptr) SelectObject(dc_, previous_font_);
}

void Win32Painter::rectangle(int left, int top, int right, int bottom) {
    Rectangle(dc_, scaled(left), scaled(top), scaled(right), scaled(bottom));
}

void Win32Painter::text(int x, int y, const char* bytes, int length) {
    const std::wstring wide = wide_from_cp932(bytes, length);
    TextOutW(dc_, scaled(x), scaled(y), wide.c_str(), static_cast<int>(wide.size()));
}

// Started by the first change and not moved by the ones after it, so that a user who types on
// and on still has a copy at most about a second old.
void Win32Toolkit::start_copy_timer() {
    if (copy_timer_pending || main_window == nullptr) return;
    copy_timer_pending = SetTimer(main_window, kCopyTimer, 1000, nullptr) != 0;
}

bool Win32Toolkit::ask_yes_no(const char* text, const char* caption) {
    return MessageBoxW(main_window, wide_from_cp932(text).c_str(), wide_from_cp932(caption).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}
