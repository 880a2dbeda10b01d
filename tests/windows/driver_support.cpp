// The driver's means of working the program from outside: starting and ending it, reading and
// writing its controls, answering its dialogs, and comparing files.
#include "driver_support.h"

#include <cstring>

#include "check.h"

namespace {

// Bounds the waits on the program's process: its first input idle in launch, and its end in
// finish.
constexpr DWORD kWaitMs = 20000;
// Bounds each send, so a program that stops answering cannot hold the driver longer than this.
constexpr UINT kSendTimeoutMs = 20000;

}  // namespace

// The first call, with no buffer, gives the byte count n. The second fills a string of exactly n
// bytes. The length is passed explicitly, so no terminator is converted or counted.
std::string utf8(const std::wstring& wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Same two-pass sizing as utf8, decoding bytes in code page 932 into UTF-16.
std::wstring from_cp932(const std::string& bytes) {
    const int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

// The reverse of from_cp932, with the same two-pass sizing.
std::string to_cp932(const std::wstring& wide) {
    const int n = WideCharToMultiByte(932, 0, wide.c_str(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(932, 0, wide.c_str(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// done is checked before the deadline, so a condition that already holds succeeds even with
// limit_ms 0. Otherwise it polls every 20 ms, and the last check can come up to about 20 ms after
// the limit.
bool wait_until(const std::function<bool()>& done, DWORD limit_ms) {
    const ULONGLONG end = GetTickCount64() + limit_ms;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(20);
    }
}

// Every share mode is allowed, so a file the program still has open can be read. Chunks of 64 KiB
// are appended until ReadFile fails or reports 0 bytes at end of file.
bool read_file(const std::wstring& path, std::string& bytes) {
    bytes.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(file);
    return true;
}

// CREATE_ALWAYS truncates an existing file. Success needs every byte written by the single
// WriteFile call.
bool write_file(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

// Compares a saved file with its expected bytes; on a difference tells the first differing line,
// decoded from code page 932.
bool same_file(const std::wstring& path, const std::wstring& expected_path) {
    std::string actual, expected;
    if (!read_file(expected_path, expected)) {
        return CHECK_DETAIL(false, "no expected file " + utf8(expected_path));
    }
    if (!read_file(path, actual)) return CHECK_DETAIL(false, "not written: " + utf8(path));
    if (actual == expected) return CHECK(actual == expected);
    std::size_t line_start = 0, line = 1;
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) {
        if (actual[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
        ++i;
    }
    // Both files agree up to line_start, so the same offset begins the differing line in each.
    // line_start never exceeds either size, so substr cannot throw, and the line runs to its
    // newline or to the end.
    auto line_at = [line_start](const std::string& s) {
        const std::size_t end = s.find('\n', line_start);
        return utf8(from_cp932(s.substr(line_start, end == std::string::npos ? std::string::npos : end - line_start)));
    };
    return CHECK_DETAIL(actual == expected, utf8(path) + " line " + std::to_string(line) + ": got \"" +
                                                line_at(actual) + "\", expected \"" + line_at(expected) + "\"");
}

namespace {

// The driver's environment with LOCALAPPDATA set to value, as a block for CreateProcessW.
std::wstring environment_with_local_app_data(const std::wstring& value) {
    std::wstring block;
    wchar_t* strings = GetEnvironmentStringsW();
    // The block is a run of NUL-terminated strings ended by an empty one. Every entry except an
    // existing LOCALAPPDATA, matched case-insensitively, is copied.
    for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
        if (_wcsnicmp(entry, L"LOCALAPPDATA=", 13) == 0) continue;
        block += entry;
        block += L'\0';
    }
    FreeEnvironmentStringsW(strings);
    // The new variable goes last. The wstring's own terminator after the final L'\0' supplies the
    // empty string that closes the block.
    block += L"LOCALAPPDATA=" + value;
    block += L'\0';
    return block;
}

}  // namespace

bool launch(App& app, const Paths& paths, const std::wstring& folder) {
    // folder and state are set before starting, so later steps can use them. An existing state
    // folder makes CreateDirectoryW fail quietly and keeps its contents.
    app.folder = folder;
    app.state = folder + L"-state";
    CreateDirectoryW(app.state.c_str(), nullptr);
    std::wstring environment = environment_with_local_app_data(app.state);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // The quoted path is the whole command line. CreateProcessW may write into it, so it is passed
    // as a mutable buffer.
    std::wstring command = L"\"" + paths.program + L"\"";
    if (!CreateProcessW(paths.program.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), folder.c_str(), &startup, &app.process)) {
        return CHECK_DETAIL(false, "cannot start " + utf8(paths.program));
    }
    // Waits at most kWaitMs for the program to first wait for input. The result is not checked,
    // because find_main_window polls for the window anyway.
    WaitForInputIdle(app.process.hProcess, kWaitMs);
    return true;
}

bool find_main_window(App& app) {
    const DWORD id = app.process.dwProcessId;
    // Scans every top-level window of class battlenote and keeps the first visible one owned by
    // this process, so another running copy's window is never taken.
    const bool found = wait_until([&app, id] {
        HWND window = nullptr;
        while ((window = FindWindowExW(nullptr, window, L"battlenote", nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == id && IsWindowVisible(window)) {
                app.main = window;
                return true;
            }
        }
        return false;
    });
    return CHECK_DETAIL(found, "no main window");
}

bool start(App& app, const Paths& paths, const std::wstring& folder) {
    return launch(app, paths, folder) && find_main_window(app);
}

// #32770 is the system dialog class. Matching by process rather than owner finds a dialog shown
// before any main window exists. It gives nullptr when none appears within the default wait.
HWND wait_process_dialog(const App& app) {
    const DWORD id = app.process.dwProcessId;
    HWND dialog = nullptr;
    wait_until([&] {
        HWND window = nullptr;
        while ((window = FindWindowExW(nullptr, window, L"#32770", nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == id && IsWindowVisible(window)) {
                dialog = window;
                return true;
            }
        }
        return false;
    });
    return dialog;
}

// Waits for the program to end and gives its exit code; ends it when it does not (a failure).
bool finish(App& app, DWORD& exit_code) {
    const bool ended = WaitForSingleObject(app.process.hProcess, kWaitMs) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(app.process.hProcess, 99);
    // The second wait lets a terminated process actually end before its code is read. Afterwards
    // the handles are closed and process is zeroed, which is what stop tests.
    WaitForSingleObject(app.process.hProcess, kWaitMs);
    GetExitCodeProcess(app.process.hProcess, &exit_code);
    CloseHandle(app.process.hProcess);
    CloseHandle(app.process.hThread);
    app.process = {};
    return CHECK_DETAIL(ended, "the program did not end");
}

void close_window(App& app) { PostMessageW(app.main, WM_CLOSE, 0, 0); }

// Ends a program left running by a failed scenario.
void stop(App& app) {
    // hProcess is null after finish has run, so calling stop again does nothing.
    if (app.process.hProcess == nullptr) return;
    DWORD code = 0;
    close_window(app);
    finish(app, code);
}

LRESULT send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR result = 0;
    // The timeout keeps a hung program from blocking the driver; a failed or timed-out send is not
    // reported.
    SendMessageTimeoutW(window, message, wparam, lparam, SMTO_NORMAL, kSendTimeoutMs, &result);
    return static_cast<LRESULT>(result);
}

HWND control(const App& app, int id) { return GetDlgItem(app.main, id); }

RECT control_box(const App& app, HWND window) {
    RECT box{};
    GetWindowRect(window, &box);
    // GetWindowRect gives screen coordinates. Mapping both corners, the RECT taken as two POINTs,
    // turns them into client coordinates of the main window.
    MapWindowPoints(nullptr, app.main, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// The n-th child with this identifier, in creation order (the two first-mover buttons share one).
HWND nth_control(const App& app, int id, int n) {
    HWND child = nullptr;
    int seen = 0;
    // FindWindowExW steps through direct children only. seen counts only matching identifiers, so
    // n = 0 is the first match and an n past the last gives nullptr.
    while ((child = FindWindowExW(app.main, child, nullptr, nullptr)) != nullptr) {
        if (GetDlgCtrlID(child) == id && seen++ == n) return child;
    }
    return nullptr;
}

std::wstring text(HWND window) {
    const LRESULT length = send(window, WM_GETTEXTLENGTH, 0, 0);
    // Room for length plus a terminator. The result is then trimmed to the count WM_GETTEXT
    // reports.
    std::wstring out(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT got = send(window, WM_GETTEXT, out.size(), reinterpret_cast<LPARAM>(out.data()));
    out.resize(static_cast<std::size_t>(got));
    return out;
}

std::wstring text(const App& app, int id) { return text(control(app, id)); }

bool type(const App& app, int id, const std::wstring& value) {
    // WM_SETTEXT sets the text without keystrokes. The check fails when the control is missing or
    // refuses the text.
    return CHECK_DETAIL(send(control(app, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str())) == TRUE,
                        "typing into " + std::to_string(id));
}

// BM_CLICK is sent, so click returns only once the program has handled the click or the send has
// timed out.
void click(HWND button) { send(button, BM_CLICK, 0, 0); }
void click(const App& app, int id) { click(control(app, id)); }

// A click that opens a modal dialog is posted: the program answers it only after the dialog.
void click_later(const App& app, int id) { PostMessageW(control(app, id), BM_CLICK, 0, 0); }

void choose(const App& app, int id, int index) {
    HWND list = control(app, id);
    send(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL raises no notification, so the CBN_SELCHANGE a user's choice would bring is
    // sent to the main window by hand.
    send(app.main, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Gives CB_ERR (-1) when nothing is selected.
int choice(const App& app, int id) { return static_cast<int>(send(control(app, id), CB_GETCURSEL, 0, 0)); }

std::vector<std::wstring> items(const App& app, int id) {
    HWND list = control(app, id);
    std::vector<std::wstring> out;
    const LRESULT count = send(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = send(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // Each item gets room for its terminator and is then cut to its reported length.
        std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
        send(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(length));
        out.push_back(item);
    }
    return out;
}

namespace {

// A top-down 32-bit bitmap of width x height selected into a new memory DC.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    DWORD* bits = nullptr;
    int width = 0, height = 0;

    // A negative biHeight makes the rows run top down. The bitmap is selected only when its memory
    // exists, and the destructor restores previous only in that case.
    Canvas(int w, int h) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        void* memory = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
        bits = static_cast<DWORD*>(memory);
        if (bits != nullptr) previous = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        if (previous != nullptr) SelectObject(dc, previous);
        if (bitmap != nullptr) DeleteObject(bitmap);
        DeleteDC(dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::vector<DWORD> pixels() const {
        // GdiFlush completes pending drawing before the memory is read. The top byte is then
        // cleared, so each pixel is 0x00RRGGBB whatever BitBlt left there.
        GdiFlush();
        std::vector<DWORD> out(bits, bits + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (DWORD& pixel : out) pixel &= 0x00FFFFFF;
        return out;
    }
};

}  // namespace

Capture capture_screen(int left, int top, int width, int height) {
    Capture capture;
    Canvas canvas(width, height);
    // Without a bitmap, or when the copy fails, an empty Capture with width 0 and no pixels is
    // returned.
    if (canvas.bits == nullptr) return capture;
    HDC screen = GetDC(nullptr);
    const bool copied = BitBlt(canvas.dc, 0, 0, width, height, screen, left, top, SRCCOPY) != 0;
    ReleaseDC(nullptr, screen);
    if (!copied) return capture;
    capture.width = width;
    capture.height = height;
    capture.pixels = canvas.pixels();
    return capture;
}

Capture capture_client(const App& app, int width, int height) {
    POINT origin{0, 0};
    // The client area's top-left corner in screen coordinates. Whatever the screen shows there is
    // captured, including any window covering the client area.
    ClientToScreen(app.main, &origin);
    return capture_screen(origin.x, origin.y, width, height);
}

HWND focused(const App& app) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // The focus is read from the program's GUI thread, the one CreateProcessW reported. If the
    // call fails, the zeroed info leaves nullptr.
    GetGUIThreadInfo(app.process.dwThreadId, &info);
    return info.hwndFocus;
}

// Puts the keyboard focus on a control the way a mouse click does.
bool focus(const App& app, HWND window) {
    // Press and release are posted at client point (2, 2), and the effect is learned by polling,
    // because the program handles them on its own thread.
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    return wait_until([&] { return focused(app) == window; });
}

// Presses Tab and gives the identifier of the control that took the focus (0 if none did).
int tab(const App& app) {
    HWND from = focused(app);
    PostMessageW(from, WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageW(from, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC00F0001u));
    HWND to = nullptr;
    // Waits at most 5 seconds for the focus to move. An unchanged focus, or nullptr, gives 0.
    wait_until([&] { return (to = focused(app)) != from; }, 5000);
    return to != nullptr && to != from ? GetDlgCtrlID(to) : 0;
}

// The dialog (message box or file dialog) the program's main window shows.
HWND wait_dialog_of(HWND owner) {
    HWND dialog = nullptr;
    wait_until([&] {
        HWND window = nullptr;
        while ((window = FindWindowExW(nullptr, window, L"#32770", nullptr)) != nullptr) {
            // Matching by owner finds only a dialog of this window. A box that a dialog itself
            // shows is found by passing that dialog as owner.
            if (GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window)) {
                dialog = window;
                return true;
            }
        }
        return false;
    });
    return dialog;
}

HWND wait_dialog(const App& app) { return wait_dialog_of(app.main); }

bool press_dialog_button(HWND dialog, int id) {
    // The click is posted, so a button that opens a further modal step cannot block the driver.
    // Success means the dialog window is destroyed within the default wait.
    PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
    return CHECK_DETAIL(wait_until([dialog] { return !IsWindow(dialog); }), "the dialog stayed open");
}

namespace {

// The name field of a file dialog: the combobox of newer dialogs or the edit of older ones.
HWND name_field(HWND dialog) {
    HWND name = GetDlgItem(dialog, 0x47C);
    return name != nullptr ? name : GetDlgItem(dialog, 0x480);
}

}  // namespace

std::wstring file_dialog_name(HWND dialog) { return text(name_field(dialog)); }

bool confirm_file_name(HWND dialog, const std::wstring& path) {
    HWND name = name_field(dialog);
    if (!CHECK_DETAIL(name != nullptr, "no file name field")) return false;
    // The text is sent and set before OK is posted, so the dialog reads the new name when it
    // handles the click.
    send(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    return true;
}

// Types a path into the file dialog's name field and confirms it.
bool answer_file_dialog(const App& app, const std::wstring& path) {
    HWND dialog = wait_dialog(app);
    if (!CHECK_DETAIL(dialog != nullptr, "no file dialog")) return false;
    if (!confirm_file_name(dialog, path)) return false;
    return CHECK_DETAIL(wait_until([dialog] { return !IsWindow(dialog); }), "the dialog stayed open");
}

std::wstring folder_for(const Paths& paths, const std::wstring& name) {
    const std::wstring folder = paths.work + L"\\" + name;
    // The CreateDirectoryW result is ignored, so an existing folder is reused as it stands.
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}


namespace {

// Shared between command_through_dialog and its thread. The thread writes result, and it is read
// only after the thread has ended.
struct CommandCall {
    HWND main;
    WPARAM wparam;
    LPARAM lparam;
    DWORD_PTR result;
};

DWORD WINAPI send_command(void* data) {
    auto* call = static_cast<CommandCall*>(data);
    // Up to 60 seconds, long enough for the dialog to be answered and closed.
    SendMessageTimeoutW(call->main, WM_COMMAND, call->wparam, call->lparam, SMTO_NORMAL, 60000, &call->result);
    return 0;
}

}  // namespace

LRESULT command_through_dialog(const App& app, int id, const std::function<void(HWND)>& answer) {
    // The command blocks until its dialog closes, so it is sent from a second thread.
    CommandCall call{app.main, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control(app, id)), 0};
    // call lives on this stack, so the thread must have ended or been terminated before this
    // function returns.
    HANDLE thread = CreateThread(nullptr, 0, send_command, &call, 0, nullptr);
    // Without a thread no command is sent, and the result is 0.
    if (thread == nullptr) return 0;
    // The dialog is looked for while the thread's send is still blocked inside the program's
    // handler.
    HWND dialog = wait_dialog(app);
    if (CHECK_DETAIL(dialog != nullptr, "no dialog for command " + std::to_string(id))) answer(dialog);
    const bool done = WaitForSingleObject(thread, 60000) == WAIT_OBJECT_0;
    CHECK_DETAIL(done, "command " + std::to_string(id) + " did not return");
    // Terminated after the 60-second wait, so the thread no longer runs against the stack-held
    // call once this function returns.
    if (!done) TerminateThread(thread, 1);
    CloseHandle(thread);
    return static_cast<LRESULT>(call.result);
}
