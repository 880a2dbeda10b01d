// Checks of the Windows toolkit seam inside one process, under Wine or on Windows: the text and
// path conversions, the controls, the edits' refusal of characters code page 932 lacks, whole-file
// replacing, the Japanese font and the painter, and the scaling of layout pixels by the DPI.
#include <windows.h>
#include <imm.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "folder_listing.h"
#include "model/read_limit.h"
#include "program/program.h"
#include "program/ui_texts.h"
#include "win32/win32_files.h"
#include "win32/win32_font.h"
#include "win32/win32_text.h"
#include "win32/win32_copy_store.h"
#include "win32/win32_toolkit.h"

namespace {

constexpr char kAiu[] = "\x82\xa0\x82\xa2\x82\xa4";  // あいう
constexpr char kHalfwidthAi[] = "\xb1\xb2";          // ｱｲ (one byte each)

std::string utf8(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring text_of(HWND window) {
    wchar_t buffer[4096] = {};
    GetWindowTextW(window, buffer, 4096);
    return buffer;
}

void test_text_conversions() {
    CHECK(wide_from_cp932(text_switch_mark) == L"\u4ea4\u63db\u2192");
    CHECK(cp932_from_wide(L"\u4ea4\u63db\u2192", 3) == text_switch_mark);
    const std::wstring title = wide_from_cp932(text_window_title);
    CHECK(cp932_from_wide(title.c_str(), static_cast<int>(title.size())) == text_window_title);
    CHECK(wide_from_cp932(kHalfwidthAi) == L"\uff71\uff72");

    struct Case {
        const wchar_t* text;
        bool holds;
    };
    const Case cases[] = {
        {L"\u3042\u30a2\uff71", true},  // あアｱ
        {L"A\\~", true},
        {L"\u2460", true},              // ①, one of the NEC special characters
        {L"\u00e9", false},             // é: only a best-fit 'e'
        {L"\u00a5", false},             // ¥: only a best-fit backslash
        {L"\ud55c", false},             // a Hangul syllable
        {L"\U0001F600", false},         // a pair of surrogates
        {L"a\xd800", false},            // a lone surrogate
    };
    for (const Case& c : cases) {
        CHECK_DETAIL(cp932_holds(c.text, static_cast<int>(wcslen(c.text))) == c.holds, utf8(c.text));
    }
    const wchar_t widths[] = {L'a', L'\uff71', L'\u3042', L'\u2192'};
    const int expected_widths[] = {1, 1, 2, 2};
    for (int i = 0; i < 4; ++i) CHECK(cp932_width(widths[i]) == expected_widths[i]);
}

// Files in UTF-8 and UTF-16 brought to code page 932 through the seam: what code page 932 lacks,
// and what is no character, becomes ？ (81 48), best-fit look-alikes included.
void test_files_to_code_page_932(Win32Toolkit& toolkit) {
    struct Case {
        TextEncoding from;
        std::string text;
        std::string expected;
        bool replaced;
    };
    const Case cases[] = {
        {TextEncoding::utf8, "a\xE3\x81\x82\xE3\x80\x90\r\n", "a\x82\xa0\x81y\r\n", false},
        {TextEncoding::utf8, "", "", false},
        {TextEncoding::utf8, "a\xC3\xA9" "b", "a\x81H" "b", true},
        {TextEncoding::utf8, "\xC2\xA5", "\x81H", true},
        {TextEncoding::utf8, "\xF0\x9F\x98\x80", "\x81H", true},
        {TextEncoding::utf8, "a\xFF" "b", "a\x81H" "b", true},
        {TextEncoding::utf16le, std::string("a\0\x42\x30", 4), "a\x82\xa0", false},
        {TextEncoding::utf16be, std::string("\0a\x30\x42", 4), "a\x82\xa0", false},
        {TextEncoding::utf16le, std::string("\x3D\xD8\x00\xDE" "a\0", 6), "\x81H" "a", true},
        {TextEncoding::utf16be, std::string("\xD8\x3D\0a", 4), "\x81H" "a", true},
        {TextEncoding::utf16le, std::string("a\0b", 3), "a\x81H", true},
    };
    for (const Case& c : cases) {
        std::string out = "left over";
        const bool replaced = toolkit.to_code_page_932(c.from, c.text, out);
        CHECK_DETAIL(replaced == c.replaced && out == c.expected, c.text);
    }
}

void test_path_bytes() {
    const wchar_t* paths[] = {
        L"C:\\logs\\match.txt",
        L"Z:\\tmp\\\u00e9\ud55c\\\u5bfe\u6226.txt",
        L"x\U0001F600y",
        L"lone \xd800 high",
        L"lone \xdc00 low",
        L"\xdc00\xd800 reversed",
    };
    for (const wchar_t* path : paths) {
        const std::string bytes = path_bytes_from_wide(path);
        CHECK_DETAIL(wide_from_path_bytes(bytes.c_str()) == path, bytes);
    }
    // Ordinary paths are plain UTF-8.
    CHECK(path_bytes_from_wide(L"\u00e9\U0001F600") == "\xc3\xa9\xf0\x9f\x98\x80");
    CHECK(wide_from_path_bytes("player.txt") == L"player.txt");
    CHECK(wide_from_path_bytes("a\xff" "b") == L"a\ufffd" L"b");
}

// Each kind of control the program asks for is made of the window class and styles its layout
// names, on and off the Tab round.
void test_control_classes(Win32Toolkit& toolkit) {
    struct Made {
        ControlKind kind;
        std::uint32_t flags;
        const wchar_t* class_name;
        DWORD style;
    };
    const Made made[] = {
        {ControlKind::single_line_edit, kControlVisible | kControlTabStop, L"Edit", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT},
        {ControlKind::single_line_edit, kControlVisible, L"Edit", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_LEFT},
        {ControlKind::multi_line_edit, kControlVisible, L"Edit",
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN},
        {ControlKind::multi_line_edit, kControlVisible | kControlTabStop, L"Edit",
         WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN},
        {ControlKind::push_button, kControlVisible, L"Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON},
        {ControlKind::push_button, kControlVisible | kControlTabStop, L"Button", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP},
        {ControlKind::drop_down_list, kControlVisible, L"combobox", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST},
        {ControlKind::drop_down_list, kControlVisible | kControlTabStop, L"combobox", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
        {ControlKind::drop_down_list, kControlTabStop, L"combobox", WS_CHILD | WS_BORDER | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
    };
    for (const Made& m : made) {
        const Win32ControlClass got = win32_control_class(m.kind, m.flags);
        const std::string which = std::to_string(static_cast<int>(m.kind)) + "/" + std::to_string(m.flags);
        CHECK_DETAIL(std::wstring(got.class_name) == m.class_name && got.style == m.style, which);
        HWND control = static_cast<HWND>(toolkit.create_control({m.kind, m.flags, "", 0, 0, 60, 22, 1}));
        wchar_t class_name[32] = {};
        GetClassNameW(control, class_name, 32);
        CHECK_DETAIL(_wcsicmp(class_name, m.class_name) == 0, which);
        // The edit and the list trade their border for an edge of their own, so only the
        // styles no class touches are compared on the window itself.
        const DWORD kept = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        CHECK_DETAIL((static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & kept) == (m.style & kept), which);
        toolkit.destroy_control(control);
    }
}

void test_controls(Win32Toolkit& toolkit) {
    const ControlRequest name_request{ControlKind::single_line_edit, kControlVisible | kControlTabStop, "", 30, 70, 100, 22, 100};
    HWND edit = static_cast<HWND>(toolkit.create_control(name_request));
    CHECK(edit != nullptr);
    CHECK(GetParent(edit) == toolkit.main_window);
    CHECK(GetDlgCtrlID(edit) == 100);
    CHECK((GetWindowLongW(edit, GWL_STYLE) & WS_TABSTOP) != 0);
    RECT box;
    GetWindowRect(edit, &box);
    MapWindowPoints(nullptr, toolkit.main_window, reinterpret_cast<POINT*>(&box), 2);
    CHECK(box.left == 30 && box.top == 70 && box.right - box.left == 100 && box.bottom - box.top == 22);
    CHECK(reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)) == toolkit.font);

    toolkit.set_text(edit, kAiu);
    CHECK(text_of(edit) == L"\u3042\u3044\u3046");
    struct Cut {
        int capacity;
        const char* expected;
    };
    const Cut cuts[] = {{256, kAiu}, {7, kAiu}, {6, "\x82\xa0\x82\xa2"}, {5, "\x82\xa0\x82\xa2"},
                        {4, "\x82\xa0"}, {2, ""}, {1, ""}};
    for (const Cut& cut : cuts) {
        char out[256];
        std::memset(out, 'x', sizeof out);
        toolkit.get_text(edit, out, cut.capacity);
        CHECK_DETAIL(std::string(out) == cut.expected, "capacity " + std::to_string(cut.capacity));
    }

    // The caret after "交換→" (6 bytes, 3 characters), and offsets past one-byte katakana.
    struct Range {
        const char* text;
        int start, end;
        DWORD unit_start, unit_end;
    };
    const std::string mixed = std::string(kHalfwidthAi) + kAiu + "z";  // ｱｲあいうz
    const Range ranges[] = {{text_switch_mark, 6, 6, 3, 3}, {mixed.c_str(), 4, 6, 3, 4},
                            {mixed.c_str(), 0, 9, 0, 6}, {mixed.c_str(), 2, 99, 2, 6}};
    for (const Range& r : ranges) {
        toolkit.set_text(edit, r.text);
        toolkit.select_range(edit, r.start, r.end);
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        CHECK_DETAIL(start == r.unit_start && end == r.unit_end,
                     std::to_string(start) + "," + std::to_string(end));
    }

    const ControlRequest comment_request{ControlKind::multi_line_edit, kControlVisible, "", 15, 280, 600, 100, 124};
    HWND comment = static_cast<HWND>(toolkit.create_control(comment_request));
    toolkit.set_text(comment, "X\r\n\x82\xa0\r\n");
    char out[64];
    toolkit.get_text(comment, out, sizeof out);
    CHECK(std::string(out) == "X\r\n\x82\xa0\r\n");
    // The comment leaves Tab to the dialog manager (which moves the focus on) but keeps Enter.
    auto wants = [comment](WPARAM key) {
        MSG down{comment, WM_KEYDOWN, key, 0, 0, {0, 0}};
        return SendMessageW(comment, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&down));
    };
    CHECK((wants(VK_TAB) & (DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE)) == 0);
    CHECK((wants(VK_RETURN) & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0);

    // An edit for digits has no input method of its own, so it starts with it off; the others
    // keep the window's. Its text is still whatever is typed, full-width digits too.
    const ControlRequest hp_request{ControlKind::single_line_edit, kControlVisible | kControlTabStop | kControlDigits,
                              "100", 710, 240, 30, 22, 126};
    HWND hp = static_cast<HWND>(toolkit.create_control(hp_request));
    HIMC none = ImmGetContext(hp);
    CHECK(none == nullptr);
    if (none != nullptr) ImmReleaseContext(hp, none);
    HIMC own = ImmGetContext(edit);
    CHECK(own != nullptr);
    if (own != nullptr) ImmReleaseContext(edit, own);
    toolkit.set_text(hp, "\x82\x55\x82\x4f");  // ６０
    toolkit.get_text(hp, out, sizeof out);
    CHECK(std::string(out) == "\x82\x55\x82\x4f");
    toolkit.destroy_control(hp);

    const ControlRequest button_request{ControlKind::push_button, kControlVisible, text_reserve, 5, 70, 20, 20, 1100};
    HWND button = static_cast<HWND>(toolkit.create_control(button_request));
    CHECK(text_of(button) == L"\u63a7");
    CHECK((GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP) == 0);
    // A caption with "&" shows as typed: Windows is given each doubled, and the program reads
    // back its own bytes.
    const ControlRequest move_request{ControlKind::push_button, kControlVisible, "R&D", 40, 70, 60, 20, 1203};
    HWND move = static_cast<HWND>(toolkit.create_control(move_request));
    CHECK(text_of(move) == L"R&&D");
    for (const char* caption : {"R&D", "&&&", "&\x82\xa0&"}) {
        toolkit.set_text(move, caption);
        char got[16];
        toolkit.get_text(move, got, sizeof got);
        CHECK_DETAIL(std::string(got) == caption, caption);
    }
    CHECK(text_of(move) == L"&&\u3042&&");
    toolkit.destroy_control(button);
    CHECK(!IsWindow(button));

    const ControlRequest list_request{ControlKind::drop_down_list, kControlVisible | kControlTabStop, "", 335, 239, 60, 350, 302};
    HWND list = static_cast<HWND>(toolkit.create_control(list_request));
    CHECK(toolkit.read_choice(list) == -1);
    // Items keep the order they were added in.
    const char* items[] = {"\x95\x81\x92\xca", "b", "a"};  // 普通, b, a
    for (const char* item : items) toolkit.add_item(list, item);
    toolkit.choose_item(list, 2);
    CHECK(toolkit.read_choice(list) == 2);
    wchar_t item_text[32] = {};
    SendMessageW(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item_text));
    CHECK(std::wstring(item_text) == L"\u666e\u901a");
    SendMessageW(list, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(item_text));
    CHECK(std::wstring(item_text) == L"a");

    DestroyWindow(edit);
    DestroyWindow(comment);
    DestroyWindow(list);
}

// The accessible name a screen reader reads from a control: its client object's accName.
std::wstring accessible_name(HWND window) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) || object == nullptr)
        return L"(no object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT got = object->get_accName(self, &name);
    std::wstring text = got == S_OK && name ? std::wstring(name, SysStringLen(name)) : L"(none)";
    SysFreeString(name);
    object->Release();
    return text;
}

// Keeps what the toolkit annotates: the last text of each window and property.
class RecordingAnnotations final : public IAccPropServices {
public:
    struct Entry {
        HWND window;
        DWORD object, child;
        bool name;  // PROPID_ACC_NAME; otherwise PROPID_ACC_DESCRIPTION
        std::wstring text;
    };
    std::vector<Entry> entries;

    std::wstring text(HWND window, bool name) const {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            if (it->window == window && it->name == name) return it->text;
        return L"(none)";
    }

    HRESULT WINAPI SetHwndPropStr(HWND window, DWORD object, DWORD child, MSAAPROPID property, LPCWSTR text) override {
        const bool name = IsEqualGUID(property, PROPID_ACC_NAME);
        if (!name && !IsEqualGUID(property, PROPID_ACC_DESCRIPTION)) return E_INVALIDARG;
        entries.push_back({window, object, child, name, text});
        return S_OK;
    }
    HRESULT WINAPI ClearHwndProps(HWND, DWORD, DWORD, const MSAAPROPID*, int) override { return S_OK; }

    HRESULT WINAPI QueryInterface(REFIID, void** out) override { *out = nullptr; return E_NOINTERFACE; }
    ULONG WINAPI AddRef() override { return 1; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override { return E_NOTIMPL; }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override { return E_NOTIMPL; }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override { return E_NOTIMPL; }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override { return E_NOTIMPL; }
};

// The children of the main window in creation order (Windows lists the newest first).
std::vector<HWND> children(HWND parent) {
    std::vector<HWND> found;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) found.insert(found.begin(), w);
    return found;
}

// What the system's annotation service makes of a name: on Windows the name a screen reader
// reads; where the service keeps no annotation (Wine), a note says so.
void test_annotation_service(Win32Toolkit& toolkit) {
    const ControlRequest requests[] = {
        {ControlKind::single_line_edit, kControlVisible | kControlTabStop, "", 30, 70, 100, 22, 100},
        {ControlKind::push_button, kControlVisible, "", 485, 70, 40, 20, 1300},
        {ControlKind::drop_down_list, kControlVisible, "", 80, 60, 60, 350, 304},
    };
    const char* name = "V" "C";  // 天気
    for (const ControlRequest& request : requests) {
        HWND control = static_cast<HWND>(toolkit.create_control(request));
        toolkit.set_accessible_name(control, name);
        const std::wstring read = accessible_name(control);
        if (toolkit.annotations == nullptr) {
            std::printf("note: no annotation service (oleacc's CLSID_AccPropServices); names not checked\n");
        } else if (read != L"\u5929\u6c17") {
            const HRESULT kept = toolkit.annotations->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                                                                     CHILDID_SELF, PROPID_ACC_NAME, L"x");
            // An annotation the service accepted must be what a screen reader reads.
            CHECK_DETAIL(FAILED(kept), "accepted, but accName reads " + utf8(read));
            if (FAILED(kept)) {
                std::printf("note: this system's SetHwndPropStr gives 0x%08lx and accName reads %s: the "
                            "annotation is not kept\n", static_cast<unsigned long>(kept), utf8(read).c_str());
            }
        }
        toolkit.destroy_control(control);
    }
}

// The program on this toolkit names every control of both screens through the annotation
// service and describes the main window with the panel's lines.
void test_program_names(Win32Toolkit& toolkit) {
    RecordingAnnotations recorded;
    IAccPropServices* system = toolkit.annotations;
    const bool tried = toolkit.annotations_tried;
    toolkit.annotations = &recorded;
    toolkit.annotations_tried = true;
    // Controls the earlier checks left on the window are no part of the program's screens.
    const std::vector<HWND> earlier = children(toolkit.main_window);
    static Program program;
    static Win32CopyStore copies;
    program_init(program, toolkit, copies);
    program_create(program);
    auto screen = [&] {
        std::vector<HWND> found;
        for (HWND w : children(toolkit.main_window))
            if (std::find(earlier.begin(), earlier.end(), w) == earlier.end()) found.push_back(w);
        return found;
    };

    auto name_of = [&](int id) {
        for (HWND w : screen())
            if (GetDlgCtrlID(w) == id) return recorded.text(w, true);
        return std::wstring(L"(no control)");
    };
    const std::vector<HWND> entry = screen();
    CHECK_DETAIL(entry.size() == 35, std::to_string(entry.size()));
    for (HWND w : entry) {
        CHECK_DETAIL(recorded.text(w, true) != L"(none)", "control " + std::to_string(GetDlgCtrlID(w)));
    }
    for (const RecordingAnnotations::Entry& e : recorded.entries) {
        CHECK(e.object == static_cast<DWORD>(OBJID_CLIENT) && e.child == CHILDID_SELF);
    }
    CHECK(name_of(1000) == L"\u81ea\u5206\u306e\u540d\u524d");  // 自分の名前
    CHECK(name_of(1305) == L"\u76f8\u624b\u306e6\u5339\u76ee\u3092\u5148\u767a\u306b");  // 相手の6匹目を先発に
    CHECK(recorded.text(toolkit.main_window, false) == L"0\u30bf\u30fc\u30f3\u76ee");  // 0ターン目

    for (int id : {1102, 1100, 1101}) program_command(program, id);
    CHECK(name_of(1102) == L"\u81ea\u5206\u306e3\u5339\u76ee\u3092\u9078\u51fa: 1\u756a\u76ee");  // 自分の3匹目を選出: 1番目
    program_command(program, 200);
    const std::vector<HWND> turn = screen();
    CHECK_DETAIL(turn.size() == 27, std::to_string(turn.size()));
    for (HWND w : turn) {
        CHECK_DETAIL(recorded.text(w, true) != L"(none)", "control " + std::to_string(GetDlgCtrlID(w)));
    }
    CHECK(name_of(120) == L"\u5148\u653b\u306e\u884c\u52d5 (\u81ea\u5206)");  // 先攻の行動 (自分)
    program_command(program, 201);
    CHECK(name_of(120) == L"\u5148\u653b\u306e\u884c\u52d5 (\u76f8\u624b)");  // 先攻の行動 (相手)
    std::vector<std::wstring> rows;
    for (HWND w : turn)
        if (GetDlgCtrlID(w) == 201) rows.push_back(recorded.text(w, true));
    std::sort(rows.begin(), rows.end());
    // 先攻: 相手, 後攻: 自分
    CHECK(rows == (std::vector<std::wstring>{L"\u5148\u653b: \u76f8\u624b", L"\u5f8c\u653b: \u81ea\u5206"}));
    CHECK(recorded.text(toolkit.main_window, false).rfind(L"1\u30bf\u30fc\u30f3\u76ee\n", 0) == 0);

    for (HWND w : turn) DestroyWindow(w);
    toolkit.annotations = system;
    toolkit.annotations_tried = tried;
}

// Controls stand at their layout place times dpi / 96, both edges rounded, so neighbours that
// touch at 96 DPI still touch.
void test_controls_scaled(Win32Toolkit& toolkit) {
    struct Case {
        int dpi;
        int x, y, width, height;
        LONG left, top, right, bottom;
    };
    const Case cases[] = {
        {96, 5, 70, 20, 20, 5, 70, 25, 90},
        {144, 30, 70, 100, 22, 45, 105, 195, 138},
        {144, 5, 70, 20, 20, 8, 105, 38, 135},      // 7.5 and 37.5 round up
        {144, 25, 70, 5, 20, 38, 105, 45, 135},     // starts where the one above ends
        {120, 485, 70, 40, 20, 606, 88, 656, 113},  // 125 %
        {192, 720, 160, 60, 22, 1440, 320, 1560, 364},
    };
    const int dpi_before = toolkit.dpi;
    for (const Case& c : cases) {
        toolkit.dpi = c.dpi;
        const ControlRequest button_request{ControlKind::push_button, kControlVisible, "", c.x, c.y, c.width, c.height, 1};
        HWND button = static_cast<HWND>(toolkit.create_control(button_request));
        RECT box{};
        GetWindowRect(button, &box);
        MapWindowPoints(nullptr, toolkit.main_window, reinterpret_cast<POINT*>(&box), 2);
        CHECK_DETAIL(box.left == c.left && box.top == c.top && box.right == c.right && box.bottom == c.bottom,
                     std::to_string(c.dpi) + " DPI: " + std::to_string(box.left) + "," + std::to_string(box.top) +
                         " to " + std::to_string(box.right) + "," + std::to_string(box.bottom));
        DestroyWindow(button);
    }
    toolkit.dpi = dpi_before;
}

void put_on_clipboard(HWND owner, const wchar_t* text) {
    const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text, bytes);
    GlobalUnlock(memory);
    if (OpenClipboard(owner)) {
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
    }
}

void test_edit_refuses_what_cp932_lacks(Win32Toolkit& toolkit) {
    const ControlRequest request{ControlKind::single_line_edit, kControlVisible | kControlTabStop, "", 55, 40, 120, 22, 1000};
    HWND edit = static_cast<HWND>(toolkit.create_control(request));
    SetFocus(edit);
    const wchar_t typed[] = {L'A', L'\u00e9', L'\u3042', 0xD83D, 0xDE00, L'\u00a5', L'\uff71'};
    for (wchar_t unit : typed) SendMessageW(edit, WM_CHAR, unit, 1);
    CHECK(text_of(edit) == L"A\u3042\uff71");

    CHECK(SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"caf\u00e9")) == FALSE);
    CHECK(text_of(edit) == L"A\u3042\uff71");
    CHECK(SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\u5bfe\u6226")) == TRUE);
    CHECK(text_of(edit) == L"\u5bfe\u6226");

    SendMessageW(edit, EM_SETSEL, 2, 2);
    put_on_clipboard(toolkit.main_window, L"\u8a18\u9332 \U0001F600");
    SendMessageW(edit, WM_PASTE, 0, 0);
    CHECK(text_of(edit) == L"\u5bfe\u6226");
    put_on_clipboard(toolkit.main_window, L"\u8a18\u9332");
    SendMessageW(edit, WM_PASTE, 0, 0);
    CHECK(text_of(edit) == L"\u5bfe\u6226\u8a18\u9332");

    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\u00e9"));
    CHECK(text_of(edit) == L"\u5bfe\u6226\u8a18\u9332");
    DestroyWindow(edit);
}

void test_files() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // A folder name code page 932 cannot hold: the path must never pass through it.
    const std::wstring folder = std::wstring(temp) + L"bn-\u00e9\ud55c-" + std::to_wstring(GetCurrentProcessId());
    CHECK(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring file = folder + L"\\\u5bfe\u6226.txt";
    const std::string path = path_bytes_from_wide(file.c_str());
    Win32Toolkit toolkit;

    std::string bytes;
    CHECK(!toolkit.read_file(path.c_str(), bytes));
    const std::string first("\x81\x79" "0\r\n" "\0tail", 9);
    CHECK(toolkit.write_file(path.c_str(), first) == WriteFailure::none);
    CHECK(toolkit.read_file(path.c_str(), bytes) && bytes == first);
    CHECK(toolkit.write_file(path.c_str(), "short") == WriteFailure::none);
    CHECK(toolkit.read_file(path.c_str(), bytes) && bytes == "short");
    CHECK(toolkit.write_file(path.c_str(), "") == WriteFailure::none);
    CHECK(toolkit.read_file(path.c_str(), bytes) && bytes.empty());
    CHECK(folder_listing(folder) == std::vector<std::wstring>{L"\u5bfe\u6226.txt"});

    // What a save ended before its move left beside the file (a new file that nothing holds) is
    // taken away by the next save of the file; one that another save still holds is left to it.
    const std::wstring stale = folder + L"\\.\u5bfe\u6226.txt.new-0";
    const std::wstring held = folder + L"\\.\u5bfe\u6226.txt.new-1";
    for (const std::wstring& name : {stale, held}) {
        HANDLE made = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        CHECK(made != INVALID_HANDLE_VALUE);
        CloseHandle(made);
    }
    HANDLE holding = CreateFileW(held.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK(holding != INVALID_HANDLE_VALUE);
    CHECK(toolkit.write_file(path.c_str(), "after") == WriteFailure::none);
    CHECK(toolkit.read_file(path.c_str(), bytes) && bytes == "after");
    std::vector<std::wstring> names = folder_listing(folder);
    std::sort(names.begin(), names.end());
    CHECK(names == (std::vector<std::wstring>{L".\u5bfe\u6226.txt.new-1", L"\u5bfe\u6226.txt"}));
    CloseHandle(holding);
    DeleteFileW(held.c_str());

    // A read-only file keeps its bytes, and no temporary file is left beside it; each failure
    // says why.
    CHECK(toolkit.write_file(path.c_str(), "kept") == WriteFailure::none);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    CHECK(toolkit.write_file(path.c_str(), "lost") == WriteFailure::not_permitted);
    CHECK(toolkit.read_file(path.c_str(), bytes) && bytes == "kept");
    CHECK(folder_listing(folder) == std::vector<std::wstring>{L"\u5bfe\u6226.txt"});
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);

    // A folder in the way, or a folder that does not exist, is a failure with nothing written.
    CHECK(toolkit.write_file(path_bytes_from_wide(folder.c_str()).c_str(), "x") == WriteFailure::folder);
    const std::wstring missing = folder + L"\\missing\\log.txt";
    CHECK(toolkit.write_file(path_bytes_from_wide(missing.c_str()).c_str(), "x") == WriteFailure::no_folder);
    CHECK(!toolkit.read_file(path_bytes_from_wide(folder.c_str()).c_str(), bytes));
    CHECK(folder_listing(folder) == std::vector<std::wstring>{L"\u5bfe\u6226.txt"});

    // Only a file on a disk, and no larger than any log, is read: a device is refused at once.
    const std::wstring large = folder + L"\\large.txt";
    HANDLE grown = CreateFileW(large.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size{};
    size.QuadPart = static_cast<LONGLONG>(kLargestFileRead) + 1;
    CHECK(SetFilePointerEx(grown, size, nullptr, FILE_BEGIN) && SetEndOfFile(grown));
    CloseHandle(grown);
    CHECK(!toolkit.read_file(path_bytes_from_wide(large.c_str()).c_str(), bytes) && bytes.empty());
    CHECK(!toolkit.read_file("NUL", bytes));
    // Under Wine, a device of the system beneath (elsewhere no such file, refused as well).
    CHECK(!toolkit.read_file("Z:\\dev\\zero", bytes));
    DeleteFileW(large.c_str());

    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

// Saves through links and reads of what is no file, in a folder the harness made on the system
// beneath Wine: link.txt leads to real\kept.txt ("older log"), linked to the folder real, and
// pipe.txt is a named pipe that nothing writes to, and closed (where the system beneath could make
// it) a folder that takes no new file, holding log.txt. The harness checks afterwards that
// link.txt is still a link.
void test_links_made_outside(const std::wstring& folder) {
    Win32Toolkit toolkit;
    const std::wstring kept = folder + L"\\real\\kept.txt";
    std::string bytes;
    for (const wchar_t* name : {L"\\link.txt", L"\\linked\\kept.txt"}) {
        const std::string log = "log through " + utf8(name);
        CHECK_DETAIL(toolkit.write_file(path_bytes_from_wide((folder + name).c_str()).c_str(), log) == WriteFailure::none,
                     utf8(name));
        CHECK_DETAIL(toolkit.read_file(path_bytes_from_wide(kept.c_str()).c_str(), bytes) && bytes == log, bytes);
    }
    CHECK(folder_listing(folder + L"\\real") == std::vector<std::wstring>{L"kept.txt"});
    CHECK(!toolkit.read_file(path_bytes_from_wide((folder + L"\\pipe.txt").c_str()).c_str(), bytes));

    // The file is written in place, shorter and then longer, and nothing is left beside it.
    const std::wstring closed = folder + L"\\closed";
    if (GetFileAttributesW(closed.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("note: no folder that takes no new file could be made; a save in place was not tried\n");
        return;
    }
    HANDLE refused = CreateFileW((closed + L"\\new.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    CHECK(refused == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED);
    if (refused != INVALID_HANDLE_VALUE) CloseHandle(refused);
    const std::string log = path_bytes_from_wide((closed + L"\\log.txt").c_str());
    for (const char* text : {"short", "a new log, longer than the older one it replaces"}) {
        CHECK_DETAIL(toolkit.write_file(log.c_str(), text) == WriteFailure::none, text);
        CHECK_DETAIL(toolkit.read_file(log.c_str(), bytes) && bytes == text, bytes);
    }
    CHECK(folder_listing(closed) == std::vector<std::wstring>{L"log.txt"});
    // A new file there is still refused, and says why.
    const std::string fresh = path_bytes_from_wide((closed + L"\\fresh.txt").c_str());
    CHECK(toolkit.write_file(fresh.c_str(), "x") == WriteFailure::not_permitted);
}

// Links that Windows itself makes, where this process may make them (on Windows as administrator
// or in developer mode); Wine 8 reports them made but makes none, and they are skipped then.
void test_windows_links() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"bn-links-" + std::to_wstring(GetCurrentProcessId());
    CHECK(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring kept = folder + L"\\kept.txt";
    const std::wstring link = folder + L"\\link.txt";
    const std::wstring dangling = folder + L"\\dangling.txt";
    Win32Toolkit toolkit;
    CHECK(toolkit.write_file(path_bytes_from_wide(kept.c_str()).c_str(), "older log") == WriteFailure::none);
    const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
    auto is_link = [](const std::wstring& path) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    };
    if (CreateSymbolicLinkW(link.c_str(), L"kept.txt", flags) && is_link(link) &&
        CreateSymbolicLinkW(dangling.c_str(), L"new.txt", flags) && is_link(dangling)) {
        std::string bytes;
        CHECK(toolkit.write_file(path_bytes_from_wide(link.c_str()).c_str(), "through the link") == WriteFailure::none);
        CHECK(toolkit.read_file(path_bytes_from_wide(kept.c_str()).c_str(), bytes) && bytes == "through the link");
        CHECK(toolkit.write_file(path_bytes_from_wide(dangling.c_str()).c_str(), "made") == WriteFailure::none);
        CHECK(toolkit.read_file(path_bytes_from_wide((folder + L"\\new.txt").c_str()).c_str(), bytes) &&
              bytes == "made");
        CHECK(is_link(link) && is_link(dangling));
        CHECK(folder_listing(folder).size() == 4);
    } else {
        std::printf("note: symbolic links cannot be made here; saving through them was not tried\n");
    }
    for (const wchar_t* name : {L"\\link.txt", L"\\dangling.txt", L"\\kept.txt", L"\\new.txt"}) {
        DeleteFileW((folder + name).c_str());
    }
    RemoveDirectoryW(folder.c_str());
}

void test_font(HFONT font, int character_height) {
    LOGFONTW description{};
    CHECK(GetObjectW(font, sizeof description, &description) == static_cast<int>(sizeof description));
    CHECK(description.lfCharSet == SHIFTJIS_CHARSET);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    std::printf("font: %s\n", utf8(face).c_str());
    const std::wstring sample = wide_from_cp932(text_window_title) + wide_from_cp932(text_switch_mark) +
                                wide_from_cp932(text_save_text_log);
    std::vector<WORD> glyphs(sample.size());
    GetGlyphIndicesW(dc, sample.c_str(), static_cast<int>(sample.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    bool all_present = true;
    for (WORD glyph : glyphs) all_present = all_present && glyph != 0xFFFF;
    CHECK_DETAIL(all_present, "a Japanese character has no glyph in " + utf8(face));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    CHECK_DETAIL(metrics.tmHeight - metrics.tmInternalLeading == character_height,
                 std::to_string(metrics.tmHeight - metrics.tmInternalLeading));
    SelectObject(dc, previous);
    DeleteDC(dc);
}

// Dark pixels in the columns [from, to) of a 64 x 24 white bitmap.
int dark_pixels(const DWORD* pixels, int from, int to) {
    int dark = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = from; x < to; ++x) dark += (pixels[y * 64 + x] & 0xFF) < 0x80 ? 1 : 0;
    return dark;
}

void test_painter(HFONT font) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 64;
    info.bmiHeader.biHeight = -24;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const auto* pixels = static_cast<const DWORD*>(bits);
    {
        Win32Painter painter(dc, font, kLayoutDpi);
        painter.rectangle(-1, -1, 65, 25);
        GdiFlush();
        CHECK(dark_pixels(pixels, 0, 64) == 0);
        // "自分" drawn with the length of "自" alone shows one character: nothing past 16 pixels.
        painter.text(0, 2, text_self, 2);
        GdiFlush();
        CHECK(dark_pixels(pixels, 0, 16) > 0);
        CHECK(dark_pixels(pixels, 17, 64) == 0);
        painter.text(0, 2, text_self, 4);
        GdiFlush();
        CHECK(dark_pixels(pixels, 17, 33) > 0);
    }
    CHECK(GetCurrentObject(dc, OBJ_FONT) != font);

    // At 144 DPI with the font made for it: the outline of a 10 x 10 layout box is 15 pixels
    // across, and text at layout x 20 starts at pixel 30.
    HFONT large = create_japanese_font(144);
    {
        Win32Painter painter(dc, large, 144);
        painter.rectangle(-1, -1, 65, 25);
        painter.rectangle(0, 0, 10, 10);
        GdiFlush();
        CHECK(dark_pixels(pixels, 14, 15) > 0 && dark_pixels(pixels, 15, 16) == 0);
        CHECK(dark_pixels(pixels, 16, 64) == 0);
        CHECK((pixels[14 * 64 + 5] & 0xFF) < 0x80 && (pixels[15 * 64 + 5] & 0xFF) >= 0x80);
        painter.text(20, 0, text_self, 2);
        GdiFlush();
        CHECK(dark_pixels(pixels, 16, 30) == 0);
        CHECK(dark_pixels(pixels, 30, 54) > 0);
    }
    DeleteObject(large);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace

// With an argument: the folder of links the harness made outside Wine (see
// test_links_made_outside).
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW host_class{};
    host_class.cbSize = sizeof host_class;
    host_class.lpfnWndProc = DefWindowProcW;
    host_class.hInstance = instance;
    host_class.lpszClassName = L"toolkit_test_host";
    RegisterClassExW(&host_class);
    HWND host = CreateWindowExW(0, L"toolkit_test_host", L"toolkit test", WS_OVERLAPPEDWINDOW,
                                0, 0, 800, 700, nullptr, nullptr, instance, nullptr);
    ShowWindow(host, SW_SHOW);

    Win32Toolkit toolkit;
    toolkit.instance = instance;
    toolkit.main_window = host;
    toolkit.font = create_japanese_font(kLayoutDpi);

    test_text_conversions();
    test_path_bytes();
    test_files_to_code_page_932(toolkit);
    test_control_classes(toolkit);
    test_controls(toolkit);
    test_annotation_service(toolkit);
    test_program_names(toolkit);
    test_controls_scaled(toolkit);
    test_edit_refuses_what_cp932_lacks(toolkit);
    test_files();
    test_windows_links();
    if (argc > 1) test_links_made_outside(argv[1]);
    test_font(toolkit.font, 16);
    HFONT large = create_japanese_font(144);
    test_font(large, 24);
    DeleteObject(large);
    test_painter(toolkit.font);

    DestroyWindow(host);
    return check_summary();
}
