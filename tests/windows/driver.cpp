// Works the real battlenote.exe from outside its process, as a user would at the window: finds
// the main window, types into edits, presses buttons, chooses list items, answers the message
// box and the file dialog, reads controls and files back, and closes the window.
//
//   win32_driver.exe PROGRAM FIXTURES WORK [--dpi N] [SCENARIO...]
// PROGRAM is battlenote.exe, FIXTURES the folder of the expected logs, WORK an empty folder for
// the program's working folders and saved files; --dpi N first checks that the system runs at N
// DPI. Places and sizes are expected at the system DPI: the layout's 96 DPI pixels times
// DPI / 96. Prints one line per failed check and ends with "N passed, N failed".
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "check.h"
#include "driver_support.h"
#include "program/log_command_texts.h"
#include "program/recovery_texts.h"
#include "program/text_file_encoding.h"
#include "program/ui_texts.h"

namespace {

// The system DPI; the driver is DPI aware itself, so it sees the program's window unscaled.
int system_dpi = 96;

// A layout length at the system DPI, rounded as the program rounds it.
int scaled(int layout_pixels) { return MulDiv(layout_pixels, system_dpi, 96); }

// Expected place of one control, in creation order, in 96 DPI layout pixels. Every control is
// on the Tab round.
struct Place {
    int id;
    const wchar_t* class_name;
    int x, y, width, height;  // height 0: a drop-down list, whose closed height is the system's
};

std::vector<Place> entry_screen_places() {
    std::vector<Place> places{{1000, L"Edit", 55, 40, 120, 22}};
    for (int k = 0; k < 6; ++k) {
        const int y = 70 + 30 * k;
        places.push_back({100 + k, L"Edit", 30, y, 100, 22});
        places.push_back({106 + k, L"Edit", 150, y, 160, 22});
        places.push_back({1100 + k, L"Button", 5, y, 20, 20});
        places.push_back({1300 + k, L"Button", 485, y, 40, 20});
    }
    places.push_back({1001, L"Edit", 385, 40, 120, 22});
    for (int k = 0; k < 6; ++k) places.push_back({112 + k, L"Edit", 360, 70 + 30 * k, 120, 22});
    places.push_back({200, L"Button", 20, 400, 100, 22});
    places.push_back({207, L"Button", 200, 420, 300, 40});
    places.push_back({124, L"Edit", 15, 280, 600, 100});
    return places;
}

const Place kTurnScreenPlaces[] = {
    {304, L"ComboBox", 80, 60, 60, 0},   {201, L"Button", 75, 160, 60, 22},
    {120, L"Edit", 145, 160, 500, 22},     {201, L"Button", 75, 185, 60, 22},
    {121, L"Edit", 145, 185, 500, 22},     {300, L"ComboBox", 70, 239, 200, 0},
    {302, L"ComboBox", 335, 239, 60, 0},   {122, L"Edit", 510, 240, 150, 22},
    {126, L"Edit", 710, 240, 30, 22},      {301, L"ComboBox", 70, 309, 200, 0},
    {303, L"ComboBox", 335, 309, 60, 0},   {123, L"Edit", 510, 310, 150, 22},
    {127, L"Edit", 710, 310, 30, 22},      {124, L"Edit", 120, 350, 600, 80},
    {203, L"Button", 20, 440, 120, 40},    {205, L"Button", 160, 440, 120, 40},
    {204, L"Button", 200, 510, 200, 50},  {206, L"Button", 450, 510, 200, 50},
    {208, L"Button", 200, 570, 200, 50},  {1200, L"Button", 420, 70, 160, 30},
    {1201, L"Button", 600, 70, 160, 30},  {1202, L"Button", 420, 120, 160, 30},
    {1203, L"Button", 600, 120, 160, 30}, {1400, L"Button", 720, 160, 60, 22},
    {1401, L"Button", 720, 185, 60, 22},  {1402, L"Button", 650, 160, 60, 22},
    {1403, L"Button", 650, 185, 60, 22},
};

// The main window's children, in creation order, stand where the screen's table puts them, scaled
// by the DPI edge by edge, and inside the client area.
void check_places(const App& app, const Place* places, std::size_t count) {
    RECT client{};
    GetClientRect(app.main, &client);
    std::vector<HWND> children;
    HWND child = nullptr;
    while ((child = FindWindowExW(app.main, child, nullptr, nullptr)) != nullptr) children.push_back(child);
    CHECK_DETAIL(children.size() == count, std::to_string(children.size()) + " controls");
    for (std::size_t i = 0; i < children.size() && i < count; ++i) {
        const Place& place = places[i];
        wchar_t class_name[32] = {};
        GetClassNameW(children[i], class_name, 32);
        const RECT box = control_box(app, children[i]);
        const LONG style = GetWindowLongW(children[i], GWL_STYLE);
        const bool list = place.height == 0;
        const bool ok = GetDlgCtrlID(children[i]) == place.id && _wcsicmp(class_name, place.class_name) == 0 &&
                        box.left == scaled(place.x) && box.top == scaled(place.y) &&
                        box.right == scaled(place.x + place.width) &&
                        (list || box.bottom == scaled(place.y + place.height)) &&
                        box.right <= client.right && box.bottom <= client.bottom &&
                        (style & WS_TABSTOP) != 0 &&
                        (!list || (style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST);
        CHECK_DETAIL(ok, "control " + std::to_string(i + 1) + " (id " + std::to_string(place.id) + "): id " +
                             std::to_string(GetDlgCtrlID(children[i])) + " " + utf8(class_name) + " at " +
                             std::to_string(box.left) + "," + std::to_string(box.top) + " size " +
                             std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top));
    }
}

bool closes_with_code_0(App& app) {
    close_window(app);
    DWORD code = 1;
    return finish(app, code) && CHECK(code == 0);
}

void pick_three(const App& app) {
    click(app, 1100);
    click(app, 1101);
    click(app, 1102);
}

// The title bar shows the program's own icon, not the system's: the icon's cover and page
// colours, which its opaque inside keeps exactly, stand at the left of the caption.
void check_title_bar_icon(const App& app) {
    constexpr DWORD kCover = 0x1D3557, kPage = 0xFDFBF4;  // data/icons/battlenote.svg
    long cover = 0, page = 0;
    // The frame may still be on its way to the screen.
    wait_until([&] {
        RECT outer;
        GetWindowRect(app.main, &outer);
        POINT origin{0, 0};
        ClientToScreen(app.main, &origin);
        const Capture shot = capture_screen(outer.left, outer.top,
                                            origin.x - outer.left + 2 * GetSystemMetrics(SM_CXSMICON),
                                            origin.y - outer.top);
        cover = static_cast<long>(std::count(shot.pixels.begin(), shot.pixels.end(), kCover));
        page = static_cast<long>(std::count(shot.pixels.begin(), shot.pixels.end(), kPage));
        return cover >= 8 && page >= 8;
    }, 5000);
    CHECK_DETAIL(cover >= 8 && page >= 8, std::to_string(cover) + " cover and " + std::to_string(page) + " page pixels");
}

// The painted panel scales with the controls: the turn line, painted at (10, 10) in the 16 pixel
// font, has its ink at the scaled place and as tall as the scaled font makes it (once a scroll
// just made has been painted).
void check_panel_text(const App& app) {
    int left = 0, top = 0, right = -1, bottom = -1;
    const auto in_place = [&] {
        return left >= scaled(10) && left <= scaled(13) && top >= scaled(10) && top <= scaled(14) &&
               bottom - top > scaled(10) && bottom - top <= scaled(17);
    };
    wait_until([&] {
        const Capture shot = capture_client(app, scaled(300), scaled(38));
        left = shot.width, top = shot.height, right = -1, bottom = -1;
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                const DWORD pixel = shot.pixels[static_cast<std::size_t>(y * shot.width + x)];
                if ((pixel & 0xFF) >= 0x80 || ((pixel >> 8) & 0xFF) >= 0x80) continue;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
        }
        return right >= 0 && in_place();
    }, 5000);
    CHECK_DETAIL(in_place(),
                 "ink " + std::to_string(left) + "," + std::to_string(top) + " to " + std::to_string(right) + "," +
                     std::to_string(bottom));
}

// The main window as the program registers and creates it, its entry screen, and an exit code of
// 0 on closing with nothing written.
void main_window_and_close(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"main-window");
    if (!start(app, paths, folder)) return;
    wchar_t class_name[64] = {};
    GetClassNameW(app.main, class_name, 64);
    CHECK(std::wstring(class_name) == L"battlenote");
    CHECK(text(app.main) == from_cp932(text_window_title));
    RECT outer, client;
    GetWindowRect(app.main, &outer);
    GetClientRect(app.main, &client);
    std::printf("main window at %d DPI: %ldx%ld, client area %ldx%ld\n", system_dpi, outer.right - outer.left,
                outer.bottom - outer.top, client.right, client.bottom);
    // The screen has room: the client area is the layout's, scaled.
    CHECK(client.right == scaled(800) && client.bottom == scaled(700));
    const LONG style = GetWindowLongW(app.main, GWL_STYLE);
    CHECK((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW);
    // The system adds the edge of every overlapped window; the program asks for no other.
    CHECK((GetWindowLongW(app.main, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE) == 0);
    CHECK(GetClassLongPtrW(app.main, GCL_STYLE) == (CS_HREDRAW | CS_VREDRAW));
    CHECK(GetClassLongPtrW(app.main, GCL_CBWNDEXTRA) == 30);
    CHECK(GetClassLongPtrW(app.main, GCL_CBCLSEXTRA) == 0);
    CHECK(GetMenu(app.main) == nullptr);
    check_title_bar_icon(app);
    check_panel_text(app);

    const std::vector<Place> places = entry_screen_places();
    check_places(app, places.data(), places.size());
    CHECK(text(app, 1100) == from_cp932(text_reserve));
    CHECK(text(app, 1300) == from_cp932(text_lead));
    CHECK(text(app, 207) == from_cp932(text_load_from_file));

    type(app, 1000, L"P");
    if (closes_with_code_0(app)) CHECK(folder_listing(folder).empty());
}

// "勝負開始" with two picks shows the notice and keeps the entry screen; with three it builds the
// turn screen.
void refusal_with_two_picks(const Paths& paths) {
    App app;
    if (!start(app, paths, folder_for(paths, L"refusal"))) return;
    type(app, 100, L"A0");
    click(app, 1100);
    click(app, 1101);
    click_later(app, 200);
    HWND box = wait_dialog(app);
    if (CHECK_DETAIL(box != nullptr, "no message box")) {
        CHECK(text(GetDlgItem(box, 0xFFFF)) == from_cp932(text_no_three_picks));
        CHECK(text(box).empty());
        press_dialog_button(box, IDOK);
    }
    CHECK(control(app, 200) != nullptr && control(app, 1102) != nullptr);
    CHECK(text(app, 100) == L"A0");
    CHECK(text(app, 1100) == from_cp932(text_pick_1) && text(app, 1101) == from_cp932(text_pick_2));

    click(app, 1102);
    click(app, 200);
    CHECK(control(app, 200) == nullptr);
    check_places(app, kTurnScreenPlaces, std::size(kTurnScreenPlaces));
    CHECK(text(nth_control(app, 201, 0)) == from_cp932(text_self));
    CHECK(text(nth_control(app, 201, 1)) == from_cp932(text_opponent));
    CHECK(text(app, 126) == L"100" && text(app, 127) == L"100");
    CHECK(text(app, 1400) == from_cp932(text_switch_mark) && text(app, 1402) == from_cp932(text_failure_mark));
    closes_with_code_0(app);
}

// Presses a key at the focused control by its messages, as the keyboard gives them.
void press_key(const App& app, WPARAM key) {
    HWND at = focused(app);
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(at, WM_KEYDOWN, key, scan | 1);
    PostMessageW(at, WM_KEYUP, key, scan | static_cast<LPARAM>(0xC0000001u));
    send(app.main, WM_NULL, 0, 0);  // the posted keys have been handled
}

// Tab moves through every control in creation order on both screens, out of the multi-line
// comments too; Enter and Space press the focused button, so the keyboard alone picks three and
// starts the match; closing the window on the turn screen ends the program with exit code 0 and
// writes nothing.
void tab_order_and_close(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"tab-order");
    if (!start(app, paths, folder)) return;
    auto tab_cycle = [&app](int first, const std::vector<int>& expected) {
        if (!CHECK_DETAIL(focus(app, control(app, first)), "cannot focus " + std::to_string(first))) return;
        std::vector<int> got;
        std::string shown;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            got.push_back(tab(app));
            shown += std::to_string(got.back()) + " ";
            if (got.back() == 0) break;  // the focus stayed where it was
        }
        CHECK_DETAIL(got == expected, shown);
    };
    std::vector<int> entry_round;
    for (int k = 0; k < 6; ++k) entry_round.insert(entry_round.end(), {100 + k, 106 + k, 1100 + k, 1300 + k});
    entry_round.insert(entry_round.end(), {1001, 112, 113, 114, 115, 116, 117, 200, 207, 124, 1000});
    tab_cycle(1000, entry_round);

    // From the player's name: three Tabs to the first pick button, Enter; on to the second, Space;
    // on to the third, Enter; then to "勝負開始" and Enter.
    for (int i = 0; i < 3; ++i) tab(app);
    CHECK(focused(app) == control(app, 1100));
    press_key(app, VK_RETURN);
    for (int i = 0; i < 4; ++i) tab(app);
    CHECK(focused(app) == control(app, 1101));
    press_key(app, VK_SPACE);
    for (int i = 0; i < 4; ++i) tab(app);
    CHECK(focused(app) == control(app, 1102));
    press_key(app, VK_RETURN);
    CHECK(text(app, 1100) == from_cp932(text_pick_1) && text(app, 1101) == from_cp932(text_pick_2) &&
          text(app, 1102) == from_cp932(text_pick_3));
    CHECK(focus(app, control(app, 117)));
    CHECK(tab(app) == 200);
    press_key(app, VK_RETURN);
    CHECK_DETAIL(wait_until([&] { return control(app, 200) == nullptr && control(app, 203) != nullptr; }, 5000),
                 "Enter on the focused start button did not start the match");
    tab_cycle(120, {201, 121, 300, 302, 122, 126, 301, 303, 123, 127, 124, 203, 205, 204, 206, 208,
                    1200, 1201, 1202, 1203, 1400, 1401, 1402, 1403, 304, 201, 120});

    // Enter in the multi-line comment breaks the line instead of acting as a dialog key.
    if (CHECK(focus(app, control(app, 124)))) {
        PostMessageW(control(app, 124), WM_KEYDOWN, VK_RETURN, 0x001C0001);
        PostMessageW(control(app, 124), WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001u));
        // The line break arrives as the character the key down is translated into; type on only
        // once it is there, as a user's next key would come after it.
        if (CHECK(wait_until([&] { return text(app, 124) == L"\r\n"; }, 5000))) {
            PostMessageW(control(app, 124), WM_CHAR, L'Y', 1);
            CHECK(wait_until([&] { return text(app, 124) == L"\r\nY"; }, 5000));
        }
    }
    type(app, 120, L"M1");
    if (closes_with_code_0(app)) CHECK(folder_listing(folder).empty());
}

// A "player.txt" in Japanese reaches the edits and the preset-move buttons; the marks and typed
// characters go through code page 932 in both directions, counting the caret in characters.
void japanese_player_file(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"player-file");
    // たろう; creatures ねこ, いぬ, ... with items; the moves of ねこ: ひっかく, かみつく, (none), and
    // R&D, whose "&" a button would take for the mark of the next letter
    std::wstring lines = L"\u305f\u308d\u3046\n";
    const wchar_t* names[] = {L"\u306d\u3053", L"\u3044\u306c", L"\u3068\u308a", L"\u3046\u307e", L"\u3046\u3057", L"\u304f\u307e"};
    const wchar_t* moves[] = {L"\u3072\u3063\u304b\u304f", L"\u304b\u307f\u3064\u304f", L"", L"R&D"};
    for (int k = 0; k < 6; ++k) {
        lines += std::wstring(names[k]) + L"\r\n" + L"\u304d\u306e\u307f" + std::to_wstring(k) + L"\r\n";
        for (int j = 0; j < 4; ++j) lines += (k == 0 ? std::wstring(moves[j]) : L"m" + std::to_wstring(k * 10 + j)) + L"\n";
    }
    write_file(folder + L"\\player.txt", to_cp932(lines));
    if (!start(app, paths, folder)) return;
    CHECK(text(app, 1000) == L"\u305f\u308d\u3046");
    CHECK(text(app, 100) == names[0] && text(app, 105) == names[5]);
    CHECK(text(app, 106) == L"\u304d\u306e\u307f0");

    pick_three(app);
    click(app, 200);
    for (int j = 0; j < 3; ++j) CHECK_DETAIL(text(app, 1200 + j) == moves[j], std::to_string(j));
    // The button's own caption doubles the "&", which Windows shows as one.
    CHECK(text(app, 1203) == L"R&&D");
    CHECK(items(app, 300).size() == 3 && items(app, 300)[0] == std::wstring(names[0]) + L"\uff20\u304d\u306e\u307f0");

    click(app, 1200);
    CHECK(text(app, 120) == moves[0]);
    CHECK(focused(app) == control(app, 121));
    click(app, 1203);
    CHECK(text(app, 120) == L"R&D");

    // "交換→" is six bytes and three characters: the caret stands after the arrow.
    click(app, 1400);
    CHECK(text(app, 120) == from_cp932(text_switch_mark));
    CHECK(send(control(app, 120), EM_GETSEL, 0, 0) == MAKELONG(3, 3));
    CHECK(focused(app) == control(app, 120));
    // Typing: a character code page 932 lacks is refused, the others are taken.
    for (wchar_t typed : {L'\u00e9', L'\u3042', L'\ud55c', L'1'}) PostMessageW(control(app, 120), WM_CHAR, typed, 1);
    const std::wstring marked = from_cp932(text_switch_mark) + L"\u30421";
    CHECK(wait_until([&] { return text(app, 120) == marked; }, 5000));
    click(app, 1402);
    CHECK(text(app, 120) == marked + from_cp932(text_failure_mark));
    closes_with_code_0(app);
}

// The team of the worked example: the user P with A0..A5 holding I0..I5, the opponent Q with
// B0..B5, the selection comment X.
void enter_example_teams(const App& app) {
    type(app, 1000, L"P");
    for (int k = 0; k < 6; ++k) {
        type(app, 100 + k, L"A" + std::to_wstring(k));
        type(app, 106 + k, L"I" + std::to_wstring(k));
    }
    type(app, 1001, L"Q");
    for (int k = 0; k < 6; ++k) type(app, 112 + k, L"B" + std::to_wstring(k));
    type(app, 124, L"X");
}

const std::vector<std::wstring> kExampleOwnItems = {L"A4\uff20I4", L"A0\uff20I0", L"A2\uff20I2"};  // ＠

// Saves through the real file dialog, typing path, and waits for the file the command writes:
// written, or path itself when that is not given.
bool save_as(const App& app, int command, const std::wstring& path, std::wstring written = {}) {
    if (written.empty()) written = path;
    click_later(app, command);
    if (!answer_file_dialog(app, path)) return false;
    std::string bytes;
    return CHECK_DETAIL(wait_until([&] { return read_file(written, bytes); }), "not written: " + utf8(written));
}

// Presses Ctrl and a key through the system's input, with the program's window in front, as the
// user's keyboard does: the program reads Ctrl's state as the key comes.
void press_with_ctrl(const App& app, WORD key) {
    SetForegroundWindow(app.main);
    wait_until([&] { return GetForegroundWindow() == app.main; }, 5000);
    INPUT keys[4] = {};
    for (INPUT& k : keys) k.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = VK_CONTROL;
    keys[1].ki.wVk = key;
    keys[2].ki.wVk = key;
    keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
    keys[3].ki.wVk = VK_CONTROL;
    keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, keys, sizeof(INPUT));
}

// Ctrl+O opens the load dialog on the entry screen; on the turn screen Ctrl+Enter moves on one
// turn from inside the multi-line comment (which takes no line break from it), and Ctrl+S saves
// the text log through its dialog.
void shortcuts(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"shortcuts");
    if (!start(app, paths, folder)) return;
    enter_example_teams(app);
    pick_three(app);
    CHECK(focus(app, control(app, 101)));
    press_with_ctrl(app, 'O');
    HWND dialog = wait_dialog(app);
    if (CHECK_DETAIL(dialog != nullptr, "Ctrl+O opened no dialog")) press_dialog_button(dialog, IDCANCEL);
    CHECK(control(app, 200) != nullptr);

    click(app, 200);
    CHECK(focus(app, control(app, 124)));
    type(app, 124, L"C");
    press_with_ctrl(app, VK_RETURN);
    // The move to turn 2 clears the comment.
    CHECK_DETAIL(wait_until([&] { return text(app, 124).empty(); }, 5000), "Ctrl+Enter did not move on");

    type(app, 120, L"M2");
    CHECK(focus(app, control(app, 120)));
    press_with_ctrl(app, 'S');
    const std::wstring saved = folder + L"\\keys.txt";
    std::string bytes;
    if (answer_file_dialog(app, saved) &&
        CHECK_DETAIL(wait_until([&] { return read_file(saved, bytes); }), "Ctrl+S wrote nothing")) {
        // Turn 1 ends with its comment as typed; turn 2 is stored by the save.
        CHECK(bytes.find(to_cp932(L"\r\nC\r\n\r\n\u3010" L"2\u30bf\u30fc\u30f3\u76ee")) != std::string::npos);
        CHECK(bytes.find("M2") != std::string::npos);
    }
    closes_with_code_0(app);
}

// The folder the logs are saved in has a name code page 932 cannot hold.
std::wstring log_folder(const std::wstring& folder) {
    const std::wstring out = folder + L"\\logs-\u00e9\ud55c";
    CreateDirectoryW(out.c_str(), nullptr);
    return out;
}

// The worked example entered control by control; a cancelled save, then the text, wiki and HTML
// logs saved in a row from the same turn, each equal byte for byte to the expected file.
void example_in_three_formats(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"example");
    const std::wstring out = log_folder(folder);
    if (!start(app, paths, folder)) return;
    enter_example_teams(app);
    click(app, 1104);
    click(app, 1100);
    click(app, 1102);
    click(app, 1303);
    click(app, 200);
    CHECK(items(app, 300) == kExampleOwnItems);
    CHECK(choice(app, 301) == 3);

    // Turn 1: the user acts first; afterwards A4 is at 60% and poisoned, B3 at 75% with Z.
    type(app, 120, L"M1");
    type(app, 121, L"M2");
    choose(app, 300, 0);
    choose(app, 302, 2);
    type(app, 126, L"60");
    choose(app, 301, 3);
    choose(app, 303, 0);
    type(app, 123, L"Z");
    type(app, 127, L"75");
    click(app, 203);

    // Turn 2: rain, the opponent acts first, comment Y.
    CHECK(text(app, 120).empty() && text(app, 126) == L"60");
    choose(app, 304, 2);
    click(nth_control(app, 201, 0));
    CHECK(text(nth_control(app, 201, 0)) == from_cp932(text_opponent));
    type(app, 120, L"M3");
    type(app, 121, L"M4");
    type(app, 124, L"Y");

    const LRESULT cancelled = command_through_dialog(app, 204, [](HWND dialog) {
        CHECK(text(dialog) == from_cp932(text_save_dialog_title));
        press_dialog_button(dialog, IDCANCEL);
    });
    CHECK(cancelled == -1);
    CHECK(text(app, 120) == L"M3" && folder_listing(out).empty());

    // Three saves in a row: each stores turn 2 and leaves it on screen, every control as it was.
    const auto still_on_turn_2 = [&] {
        return text(app, 120) == L"M3" && text(app, 121) == L"M4" && text(app, 124) == L"Y" &&
               choice(app, 304) == 2 && text(app, 126) == L"60" && text(app, 127) == L"75" &&
               text(nth_control(app, 201, 0)) == from_cp932(text_opponent);
    };
    if (save_as(app, 204, out + L"\\example.txt")) same_file(out + L"\\example.txt", paths.fixtures + L"\\example.txt");
    CHECK(still_on_turn_2());
    if (save_as(app, 206, out + L"\\example.wiki.txt")) {
        same_file(out + L"\\example.wiki.txt", paths.fixtures + L"\\example.wiki.txt");
    }
    CHECK(still_on_turn_2());
    // A name typed without an extension gets the format's own.
    if (save_as(app, 208, out + L"\\example", out + L"\\example.html")) {
        same_file(out + L"\\example.html", paths.fixtures + L"\\example.html");
    }
    CHECK(still_on_turn_2());
    // Moving on stays the user's own step.
    click(app, 203);
    CHECK(text(app, 120).empty() && text(app, 126) == L"60");

    // A save onto an existing log asks first. No keeps the file byte for byte: Windows' own
    // question for the name as typed returns to the dialog; for a name typed without extension
    // the program asks about the file it would write, and No opens the dialog again.
    type(app, 120, L"M5");
    const std::wstring log = out + L"\\example.txt";
    std::string before;
    read_file(log, before);
    const auto cancel_file_dialog = [&] {
        HWND again = wait_dialog(app);
        if (CHECK_DETAIL(again != nullptr, "the file dialog did not come back")) press_dialog_button(again, IDCANCEL);
    };
    // The question comes from the file dialog, or from the program once the dialog has closed,
    // naming the file.
    const auto answer_question = [&](HWND dialog, bool asked_by_dialog, int button) {
        if (!asked_by_dialog) CHECK(wait_until([dialog] { return !IsWindow(dialog); }));
        HWND question = wait_dialog_of(asked_by_dialog ? dialog : app.main);
        if (!CHECK_DETAIL(question != nullptr, "no question before replacing a file")) return;
        CHECK(text(question) == from_cp932(text_save_dialog_title));
        const std::wstring asked = text(GetDlgItem(question, 0xFFFF));
        if (!asked_by_dialog) CHECK_DETAIL(asked.find(L"example.txt") != std::wstring::npos, utf8(asked));
        press_dialog_button(question, button);
    };
    for (const auto& [command, typed, asked_by_dialog] :
         {std::tuple{204, log, true}, std::tuple{206, out + L"\\example", false}}) {
        click_later(app, command);
        HWND dialog = wait_dialog(app);
        if (!CHECK_DETAIL(dialog != nullptr, "no file dialog")) break;
        confirm_file_name(dialog, typed);
        answer_question(dialog, asked_by_dialog, IDNO);
        cancel_file_dialog();
        std::string kept;
        CHECK(read_file(log, kept) && kept == before);
    }
    CHECK(text(app, 120) == L"M5");
    // Yes replaces it.
    for (const auto& [typed, asked_by_dialog] : {std::pair{log, true}, std::pair{out + L"\\example", false}}) {
        click_later(app, 204);
        HWND dialog = wait_dialog(app);
        if (!CHECK_DETAIL(dialog != nullptr, "no file dialog")) break;
        confirm_file_name(dialog, typed);
        answer_question(dialog, asked_by_dialog, IDYES);
        std::string replaced;
        CHECK(wait_until([&] { return read_file(log, replaced) && replaced != before; }));
        CHECK_DETAIL(replaced.find("\x81\x84M5\r\n") != std::string::npos, utf8(from_cp932(replaced)));  // ＞M5
        before = replaced;
        type(app, 121, L"M6");
    }

    // The opponent's creature in play chosen again: the values follow it, but for a typed HP.
    choose(app, 301, 5);
    CHECK(text(app, 127) == L"100" && choice(app, 303) == 0 && text(app, 123).empty());
    choose(app, 301, 3);
    CHECK(text(app, 127) == L"75" && text(app, 123) == L"Z");
    type(app, 127, L"0");
    choose(app, 301, 4);
    CHECK(text(app, 127) == L"0" && text(app, 123).empty());

    if (closes_with_code_0(app)) {
        CHECK(folder_listing(out) == (std::vector<std::wstring>{L"example.html", L"example.txt", L"example.wiki.txt"}));
    }
}

// The example's text log loaded through "ファイルから読み込み": the turn screen shows its turns,
// saving at once writes the same file, and the match goes on.
void load_and_continue(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"load");
    const std::wstring out = log_folder(folder);
    const std::wstring loaded = out + L"\\\u5bfe\u6226.txt";  // 対戦.txt
    CopyFileW((paths.fixtures + L"\\example.txt").c_str(), loaded.c_str(), FALSE);
    if (!start(app, paths, folder)) return;
    type(app, 1000, L"not read");

    click_later(app, 207);
    answer_file_dialog(app, loaded);
    if (!CHECK(wait_until([&] { return control(app, 203) != nullptr; }))) {
        stop(app);
        return;
    }
    // Turn 1, with the start of turn 2 as its end state.
    CHECK(text(app, 120) == L"M1" && text(app, 121) == L"M2");
    CHECK(text(nth_control(app, 201, 0)) == from_cp932(text_self));
    CHECK(text(nth_control(app, 201, 1)) == from_cp932(text_opponent));
    CHECK(items(app, 300) == kExampleOwnItems);
    CHECK(items(app, 301) == (std::vector<std::wstring>{L"B3", L"B0", L"B1", L"B2", L"B4", L"B5"}));
    CHECK(choice(app, 304) == 0);
    CHECK(choice(app, 300) == 0 && choice(app, 302) == 2 && text(app, 126) == L"60" && text(app, 122).empty());
    CHECK(choice(app, 301) == 0 && choice(app, 303) == 0 && text(app, 127) == L"75" && text(app, 123) == L"Z");
    CHECK(text(app, 124).empty());

    // The title names the loaded file.
    CHECK(text(app.main) == L"\u5bfe\u6226.txt - " + from_cp932(text_window_title));
    click(app, 203);
    CHECK(text(app, 120) == L"M3" && text(app, 121) == L"M4" && text(app, 124) == L"Y");
    CHECK(text(nth_control(app, 201, 0)) == from_cp932(text_opponent));
    CHECK(choice(app, 304) == 2);
    // The last turn read ends as it began: the log holds no later state.
    CHECK(choice(app, 300) == 0 && choice(app, 302) == 2 && text(app, 126) == L"60" && text(app, 122).empty());
    CHECK(choice(app, 301) == 0 && choice(app, 303) == 0 && text(app, 127) == L"75" && text(app, 123) == L"Z");

    if (save_as(app, 204, out + L"\\again.txt")) same_file(out + L"\\again.txt", paths.fixtures + L"\\example.txt");

    // Turn 3 recorded and saved after the loaded turns; the save stayed on turn 2.
    CHECK(text(app, 120) == L"M3");
    click(app, 203);
    type(app, 120, L"M5");
    type(app, 121, L"M6");
    std::string expected, continued;
    if (save_as(app, 204, out + L"\\continued.txt") && read_file(paths.fixtures + L"\\example.txt", expected) &&
        read_file(out + L"\\continued.txt", continued)) {
        const std::string turn_3 = continued.substr(std::min(expected.size(), continued.size()));
        CHECK(continued.compare(0, expected.size(), expected) == 0);
        CHECK_DETAIL(turn_3.find("\x81\x84M5\r\n") != std::string::npos && turn_3.find("\x81\x84M6\r\n") != std::string::npos,
                     utf8(from_cp932(turn_3)));  // ＞M5, ＞M6
    }

    // A read-only file is not replaced: the program says so and the file keeps its bytes.
    const std::wstring read_only = out + L"\\read-only.txt";
    write_file(read_only, "keep");
    SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY);
    click_later(app, 204);
    HWND dialog = wait_dialog(app);
    if (CHECK_DETAIL(dialog != nullptr, "no file dialog") && confirm_file_name(dialog, read_only)) {
        // Asked first whether to replace it, Yes.
        HWND question = wait_dialog_of(dialog);
        if (CHECK_DETAIL(question != nullptr, "no question")) press_dialog_button(question, IDYES);
        CHECK(wait_until([dialog] { return !IsWindow(dialog); }));
        HWND box = wait_dialog(app);
        if (CHECK_DETAIL(box != nullptr, "no notice")) {
            // The notice names the file and why.
            const std::wstring notice = text(GetDlgItem(box, 0xFFFF));
            const std::wstring ending = L"read-only.txt" + from_cp932(text_cannot_write_to) + L" " +
                                        from_cp932(text_write_not_permitted);
            CHECK_DETAIL(notice.size() > ending.size() &&
                             notice.compare(notice.size() - ending.size(), ending.size(), ending) == 0,
                         utf8(notice));
            press_dialog_button(box, IDOK);
        }
    }
    std::string kept;
    CHECK(read_file(read_only, kept) && kept == "keep");
    SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_NORMAL);
    CHECK(folder_listing(out).size() == 4);  // the loaded log, two saves, the read-only file
    closes_with_code_0(app);
}

// HP typed as the input method gives it ("６０") and "|" with "ポ|ケ" in the texts of the match:
// the text log stores 60, every row of the wiki log's table keeps its three cells; the title
// names the text log once it is saved, with "*" after a change.
void typed_as_recorded(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"typed");
    if (!start(app, paths, folder)) return;
    const std::wstring program_name = from_cp932(text_window_title);
    CHECK(text(app.main) == program_name);
    const std::wstring bars = L"|\u30dd|\u30b1";  // |ポ|ケ
    type(app, 1000, L"P");
    for (int k = 0; k < 6; ++k) {
        type(app, 100 + k, L"A" + std::to_wstring(k) + bars);
        type(app, 106 + k, L"I" + std::to_wstring(k) + bars);
        type(app, 112 + k, L"B" + std::to_wstring(k) + bars);
    }
    type(app, 1001, L"Q");
    pick_three(app);
    click(app, 200);
    type(app, 120, L"M1" + bars);
    type(app, 121, L"M2" + bars);
    type(app, 122, L"S" + bars);
    type(app, 123, L"O" + bars);
    type(app, 124, L"C" + bars);
    type(app, 126, L"\uff16\uff10");  // ６０
    type(app, 127, L"1\uff100");      // 1０0
    click(app, 203);
    CHECK(text(app.main) == program_name);
    // Turn 2's end state, which no log holds.
    type(app, 127, L"30");
    std::string bytes;
    if (save_as(app, 204, folder + L"\\\u8a66\u5408" L"1", folder + L"\\\u8a66\u5408" L"1.txt") &&
        read_file(folder + L"\\\u8a66\u5408" L"1.txt", bytes)) {  // 試合1
        const std::wstring log = from_cp932(bytes);
        CHECK_DETAIL(log.find(L"\uff05 \u666e\u901a S") != std::wstring::npos, utf8(log));
        CHECK_DETAIL(log.find(L"A0" + bars + L"\uff20I0" + bars + L" 60\uff05") != std::wstring::npos, utf8(log));  // ＠ ％
        CHECK_DETAIL(log.find(L"B0" + bars + L" 100\uff05") != std::wstring::npos, utf8(log));
    }
    CHECK(text(app.main) == L"\u8a66\u5408" L"1.txt - " + program_name);
    type(app, 120, L"M3");
    CHECK(text(app.main) == L"*\u8a66\u5408" L"1.txt - " + program_name);

    if (save_as(app, 206, folder + L"\\bars.txt") && read_file(folder + L"\\bars.txt", bytes)) {
        // The table's rows as the wiki reads them: decoded, split at "|", "&#124;" shown as "|".
        std::wstring log = from_cp932(bytes);
        int rows = 0;
        for (std::size_t at = 0, end; (end = log.find(L"\r\n", at)) != std::wstring::npos; at = end + 2) {
            std::wstring line = log.substr(at, end - at);
            if (line.empty() || line[0] != L'|') continue;
            ++rows;
            std::vector<std::wstring> cells;
            std::wstring cell;
            for (std::size_t i = 1; i < line.size(); ++i) {
                if (line[i] != L'|') {
                    cell += line[i];
                    continue;
                }
                for (std::size_t r; (r = cell.find(L"&#124;")) != std::wstring::npos;) cell.replace(r, 6, L"|");
                cells.push_back(cell);
                cell.clear();
            }
            CHECK_DETAIL(cells.size() == 3 && cell.empty(), utf8(line));
            if (cells.size() == 3 && line.find(L"BGCOLOR(#aaf)") != std::wstring::npos) {
                CHECK_DETAIL(cells[1] == L"BGCOLOR(#aaf):A0" + bars + L"\uff20I0" + bars, utf8(line));
            }
        }
        // Turn 1 with its comment row, turn 2 without: three rows each and the comment.
        CHECK_DETAIL(rows == 7, utf8(log));
    }
    if (!closes_with_code_0(app)) return;

    // Loaded again by a new run on the same machine, the saved log goes on from its end state.
    // The action typed after the save was left unsaved: the start offers it back, and No sets it
    // aside.
    App again;
    if (!launch(again, paths, folder)) return;
    HWND question = wait_process_dialog(again);
    if (!CHECK_DETAIL(question != nullptr, "no question at start")) return stop(again);
    press_dialog_button(question, IDNO);
    if (!find_main_window(again)) return stop(again);
    click_later(again, 207);
    answer_file_dialog(again, folder + L"\\\u8a66\u5408" L"1.txt");
    if (!CHECK(wait_until([&] { return control(again, 203) != nullptr; }))) {
        stop(again);
        return;
    }
    click(again, 203);
    CHECK(text(again, 126) == L"60" && text(again, 127) == L"30" && text(again, 123) == L"O" + bars);
    closes_with_code_0(again);
}

// The example log with a last comment of a line cut after the lead byte of み and the file cut
// after a lead byte: each half character shows as "・" and is saved as one, the same bytes as on
// every backend. The save is typed without an extension, and the next dialog opens on the name
// as it was typed.
void cut_log(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"cut-log");
    const std::string read = "\x93\xc7";  // 読
    const std::string dot = "\x81\x45";   // ・
    std::string cut, expected;
    if (!CHECK(read_file(paths.fixtures + L"\\example.txt", cut) && cut.size() > 3 &&
               cut.compare(cut.size() - 3, 3, "Y\r\n") == 0)) {
        return;
    }
    expected = cut;
    cut.replace(cut.size() - 3, 3, read + "\x82\r\nY\x82");
    expected.replace(expected.size() - 3, 3, read + dot + "\r\nY" + dot + "\r\n");
    write_file(folder + L"\\cut.txt", cut);
    if (!start(app, paths, folder)) return;

    click_later(app, 207);
    answer_file_dialog(app, folder + L"\\cut.txt");
    if (!CHECK(wait_until([&] { return control(app, 203) != nullptr; }))) {
        stop(app);
        return;
    }
    click(app, 203);
    CHECK_DETAIL(text(app, 124) == L"\u8aad\u30fb\r\nY\u30fb", utf8(text(app, 124)));  // 読・ Y・

    std::string saved;
    if (save_as(app, 204, folder + L"\\saved", folder + L"\\saved.txt") && read_file(folder + L"\\saved.txt", saved)) {
        CHECK_DETAIL(saved == expected, utf8(from_cp932(saved.substr(saved.size() > 40 ? saved.size() - 40 : 0))));
    }
    const LRESULT cancelled = command_through_dialog(app, 204, [](HWND dialog) {
        const std::wstring name = file_dialog_name(dialog);
        CHECK_DETAIL(name.size() >= 5 && name.compare(name.size() - 5, 5, L"saved") == 0, utf8(name));
        press_dialog_button(dialog, IDCANCEL);
    });
    CHECK(cancelled == -1);
    if (closes_with_code_0(app)) {
        std::vector<std::wstring> names = folder_listing(folder);
        std::sort(names.begin(), names.end());
        CHECK(names == (std::vector<std::wstring>{L"cut.txt", L"saved.txt"}));
    }
}

// The work area, and the main window's box as the program should open it: the layout's client
// area with its frame where the work area has room, else as much of it as fits there.
RECT work_area() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Whether the whole control is in the client area and the point at its middle is the control's,
// so that a click there reaches it.
bool in_view(const App& app, HWND window) {
    RECT client{};
    GetClientRect(app.main, &client);
    const RECT box = control_box(app, window);
    POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ClientToScreen(app.main, &middle);
    const HWND hit = WindowFromPoint(middle);
    return box.left >= 0 && box.top >= 0 && box.right <= client.right && box.bottom <= client.bottom &&
           (hit == window || IsChild(window, hit));
}

// Turns the mouse wheel over the window, notches towards the user (negative: away).
void wheel(const App& app, int notches) {
    PostMessageW(app.main, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-notches * WHEEL_DELTA)), 0);
    send(app.main, WM_NULL, 0, 0);  // the posted wheel has been handled
}

// Every control of the screen can be brought into view with the scroll bars or the mouse wheel,
// and a click at its middle reaches it; each one Tab reaches is scrolled into view by the program.
void check_reachable(const App& app, const Place* places, std::size_t count) {
    std::map<int, int> seen;  // the two 201 buttons share their identifier
    for (std::size_t i = 0; i < count; ++i) {
        HWND window = nth_control(app, places[i].id, seen[places[i].id]++);
        // From the top-left corner: down by the wheel, then right by the bar, a step at a time.
        send(app.main, WM_VSCROLL, SB_TOP, 0);
        send(app.main, WM_HSCROLL, SB_TOP, 0);
        for (int step = 0; step < 100 && !in_view(app, window); ++step) {
            RECT client{};
            GetClientRect(app.main, &client);
            const RECT box = control_box(app, window);
            if (box.bottom > client.bottom) {
                wheel(app, 1);
            } else {
                send(app.main, WM_HSCROLL, SB_LINEDOWN, 0);
            }
        }
        CHECK_DETAIL(in_view(app, window), "control " + std::to_string(places[i].id) + " cannot be brought into view");
    }
    send(app.main, WM_VSCROLL, SB_TOP, 0);
    send(app.main, WM_HSCROLL, SB_TOP, 0);
    // The first edit, which a click focuses without pressing or opening anything.
    HWND first = nullptr;
    for (std::size_t i = 0; i < count && first == nullptr; ++i) {
        if (_wcsicmp(places[i].class_name, L"Edit") == 0) first = control(app, places[i].id);
    }
    if (!CHECK(first != nullptr && focus(app, first))) return;
    for (std::size_t i = 0; i < count; ++i) {
        const int id = tab(app);
        HWND now = focused(app);
        // The program scrolls once the focus has moved.
        CHECK_DETAIL(now != nullptr && wait_until([&] { return in_view(app, now); }, 2000),
                     "Tab to " + std::to_string(id) + " left it out of view");
        if (now == first) break;
    }
}

// Clicks at the middle of a control with the mouse, as a user would.
void mouse_click(const App& app, HWND window) {
    const RECT box = control_box(app, window);
    POINT middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    ClientToScreen(app.main, &middle);
    SetCursorPos(middle.x, middle.y);
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_MOUSE;
    press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, press, sizeof(INPUT));
}

// On a 1366 x 768 screen at the system DPI: the window opens with the layout's client area where
// the work area has room, else fills the work area; its client area scrolls to every control of
// both screens; the three save buttons, scrolled into view, take a mouse click and save.
void window_fits_and_scrolls(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"fit-" + std::to_wstring(system_dpi));
    if (!start(app, paths, folder)) return;
    const RECT room = work_area();
    RECT wanted{0, 0, scaled(800), scaled(700)};
    AdjustWindowRectEx(&wanted, WS_OVERLAPPEDWINDOW, FALSE, 0);
    RECT outer{}, client{};
    GetWindowRect(app.main, &outer);
    GetClientRect(app.main, &client);
    std::printf("work area %ldx%ld at %d DPI: window %ldx%ld, client area %ldx%ld\n", room.right - room.left,
                room.bottom - room.top, system_dpi, outer.right - outer.left, outer.bottom - outer.top, client.right,
                client.bottom);
    const bool fits = wanted.right - wanted.left <= room.right - room.left &&
                      wanted.bottom - wanted.top <= room.bottom - room.top;
    if (fits) {
        CHECK(client.right == scaled(800) && client.bottom == scaled(700));
    } else {
        CHECK(outer.right - outer.left == std::min(wanted.right - wanted.left, room.right - room.left));
        CHECK(outer.bottom - outer.top == std::min(wanted.bottom - wanted.top, room.bottom - room.top));
    }
    CHECK(outer.left >= room.left && outer.top >= room.top && outer.right <= room.right && outer.bottom <= room.bottom);

    const std::vector<Place> entry = entry_screen_places();
    check_reachable(app, entry.data(), entry.size());
    enter_example_teams(app);
    click(app, 1104);
    click(app, 1100);
    click(app, 1102);
    click(app, 1303);
    click(app, 200);
    if (!CHECK(wait_until([&] { return control(app, 203) != nullptr; }))) {
        stop(app);
        return;
    }
    check_reachable(app, kTurnScreenPlaces, std::size(kTurnScreenPlaces));
    // The panel scrolls with the controls: at the top again it shows turn 1 where it did.
    send(app.main, WM_VSCROLL, SB_TOP, 0);
    send(app.main, WM_HSCROLL, SB_TOP, 0);
    check_panel_text(app);

    type(app, 120, L"M1");
    const struct {
        int id;
        const wchar_t* name;
        const wchar_t* fixture_like;
    } saves[] = {{204, L"fit.txt", L"fit.txt"}, {206, L"fit-wiki", L"fit-wiki.txt"}, {208, L"fit", L"fit.html"}};
    for (const auto& save : saves) {
        HWND button = control(app, save.id);
        send(app.main, WM_VSCROLL, SB_TOP, 0);
        for (int step = 0; step < 100 && !in_view(app, button); ++step) wheel(app, 1);
        if (!CHECK_DETAIL(in_view(app, button), "save button " + std::to_string(save.id) + " out of view")) continue;
        mouse_click(app, button);
        std::string bytes;
        if (answer_file_dialog(app, folder + L"\\" + save.name)) {
            CHECK_DETAIL(wait_until([&] { return read_file(folder + L"\\" + save.fixture_like, bytes); }),
                         "not saved: " + utf8(save.fixture_like));
            CHECK(bytes.find("M1") != std::string::npos);
        }
    }
    closes_with_code_0(app);
}

// A log re-saved in UTF-8 without a mark by an editor that cut its last character, with a
// selection comment line that begins like a turn heading and holds 、y (whose UTF-8 form holds the
// code page 932 bytes of 【): every line stays where it was, the cut character becomes ？ with the
// notice, and a save writes the log as it was, the same bytes as on every backend.
void utf8_log(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"utf8-log");
    std::string log;
    if (!CHECK(read_file(paths.fixtures + L"\\example.txt", log) && log.find("\r\nX\r\n") != std::string::npos)) return;
    // X, then 【2ターン目の反省】、y
    log.insert(log.find("\r\nX\r\n") + 3,
               "\r\n\x81y2\x83^\x81[\x83\x93\x96\xda\x82\xcc\x94\xbd\x8f\xc8\x81z\x81\x41y");
    const std::wstring wide = from_cp932(log);
    std::string utf8_form(wide.size() * 3, '\0');
    utf8_form.resize(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                                                  utf8_form.data(), static_cast<int>(utf8_form.size()),
                                                                  nullptr, nullptr)));
    write_file(folder + L"\\utf8.txt", utf8_form + "\xE3\x81");
    if (!start(app, paths, folder)) return;

    click_later(app, 207);
    answer_file_dialog(app, folder + L"\\utf8.txt");
    HWND box = wait_dialog(app);
    if (CHECK_DETAIL(box != nullptr, "no notice")) {
        CHECK(text(GetDlgItem(box, 0xFFFF)) == from_cp932(text_characters_replaced));
        press_dialog_button(box, IDOK);
    }
    if (!CHECK(wait_until([&] { return control(app, 203) != nullptr; }))) {
        stop(app);
        return;
    }
    CHECK(choice(app, 304) == 0);
    click(app, 203);
    CHECK_DETAIL(text(app, 124) == L"Y\r\n\uff1f", utf8(text(app, 124)));  // Y, ？
    std::string saved;
    if (save_as(app, 204, folder + L"\\again.txt") && read_file(folder + L"\\again.txt", saved)) {
        CHECK_DETAIL(saved == log + "\x81H\r\n", utf8(from_cp932(saved)));
    }
    closes_with_code_0(app);
}

// The recovery copies in an app's %LOCALAPPDATA%\battlenote.
std::vector<std::wstring> copies(const App& app) {
    std::vector<std::wstring> found;
    for (const std::wstring& name : folder_listing(app.state + L"\\battlenote"))
        if (name.size() > 5 && name.compare(name.size() - 5, 5, L".copy") == 0) found.push_back(name);
    return found;
}

// A program in the middle of turn 2 with a recovery copy of it, an HTML log saved as the
// reference, then ended by TerminateProcess.
bool run_killed_program(const Paths& paths, const std::wstring& folder, const std::wstring& reference) {
    App app;
    if (!start(app, paths, folder)) return false;
    enter_example_teams(app);
    for (const int id : {1104, 1100, 1102, 1303, 200}) click(app, id);
    type(app, 120, L"M1");
    type(app, 126, L"60");
    click(app, 203);
    type(app, 120, L"M2 \u4ea4\u63db\u2192");  // 交換→
    type(app, 124, L"\u9014\u4e2d");  // 途中
    // The copy follows a change within about a second.
    Sleep(1600);
    const bool copied = CHECK_DETAIL(copies(app).size() == 1, "no recovery copy after 1.6 s");
    const bool saved = save_as(app, 208, reference);
    TerminateProcess(app.process.hProcess, 9);
    WaitForSingleObject(app.process.hProcess, 20000);
    CloseHandle(app.process.hProcess);
    CloseHandle(app.process.hThread);
    return copied && saved;
}

// A program ended by TerminateProcess in the middle of a turn: the next start asks, and on Yes
// stands as it stood and saves the same bytes; on No it starts afresh, and the start after it
// asks nothing.
void killed_program_comes_back(const Paths& paths) {
    const std::wstring folder = folder_for(paths, L"recovery");
    const std::wstring reference = folder + L"\\before.html";
    if (!run_killed_program(paths, folder, reference)) return;
    {
        App app;
        if (!launch(app, paths, folder)) return;
        HWND question = wait_process_dialog(app);
        if (!CHECK_DETAIL(question != nullptr, "no question at start")) return stop(app);
        const std::wstring asked = text(GetDlgItem(question, 0xFFFF));
        const std::wstring start = L"\u4fdd\u5b58\u3055\u308c\u3066\u3044\u306a\u3044\u8a18\u9332\u304c\u3042\u308a\u307e\u3059\uff08\u76f8\u624b: Q \u3055\u3093\u30012\u30bf\u30fc\u30f3\u76ee\u3001";  // 保存されていない記録があります（相手: Q さん、2ターン目、
        CHECK_DETAIL(asked.compare(0, start.size(), start) == 0, "asked " + utf8(asked));
        CHECK(text(question) == from_cp932(text_recovery_caption));
        press_dialog_button(question, IDYES);
        if (!find_main_window(app)) return stop(app);
        CHECK(text(app, 124) == L"\u9014\u4e2d");
        const std::wstring again = folder + L"\\after.html";
        if (save_as(app, 208, again)) {
            std::string before, after;
            read_file(reference, before);
            read_file(again, after);
            CHECK_DETAIL(!before.empty() && before == after, "the restored program saves other bytes");
        }
        stop(app);
    }
    const std::wstring fresh = folder_for(paths, L"recovery-no");
    if (!run_killed_program(paths, fresh, fresh + L"\\before.html")) return;
    {
        App app;
        if (!launch(app, paths, fresh)) return;
        HWND question = wait_process_dialog(app);
        if (!CHECK_DETAIL(question != nullptr, "no question at start")) return stop(app);
        press_dialog_button(question, IDNO);
        if (!find_main_window(app)) return stop(app);
        CHECK(control(app, 200) != nullptr && text(app, 1001).empty());
        CHECK(copies(app) == std::vector<std::wstring>{L"discarded.copy"});
        closes_with_code_0(app);
    }
    App app;
    if (start(app, paths, fresh)) {
        CHECK(control(app, 200) != nullptr);
        closes_with_code_0(app);
    }
}

// What else the copies' folder holds: a folder named like a copy is left alone without a word
// at every start, and a new copy a killed program left a minute ago or more is removed.
void state_folder_leftovers(const Paths& paths) {
    const std::wstring folder = folder_for(paths, L"state-folder");
    const std::wstring copies_folder = folder + L"-state\\battlenote";
    CreateDirectoryW((folder + L"-state").c_str(), nullptr);
    CreateDirectoryW(copies_folder.c_str(), nullptr);
    const std::wstring named_like_a_copy = copies_folder + L"\\6-6-6.copy";
    CreateDirectoryW(named_like_a_copy.c_str(), nullptr);
    const std::wstring stale = copies_folder + L"\\copy-1-0.tmp";
    if (!CHECK(write_file(stale, "newer text"))) return;
    HANDLE file = CreateFileW(stale.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER when{{now.dwLowDateTime, now.dwHighDateTime}};
    when.QuadPart -= 2ull * 60 * 10000000;  // two minutes ago
    const FILETIME before{when.LowPart, when.HighPart};
    CHECK(file != INVALID_HANDLE_VALUE && SetFileTime(file, nullptr, nullptr, &before));
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    for (int run = 0; run < 2; ++run) {
        App app;
        // A notice at start would hold the main window back.
        if (!start(app, paths, folder)) return stop(app);
        closes_with_code_0(app);
    }
    CHECK(GetFileAttributesW(stale.c_str()) == INVALID_FILE_ATTRIBUTES);
    const DWORD attributes = GetFileAttributesW(named_like_a_copy.c_str());
    CHECK(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
}

struct Scenario {
    const char* name;
    void (*run)(const Paths&);
};

const Scenario kScenarios[] = {
    {"main-window", main_window_and_close},
    {"refusal", refusal_with_two_picks},
    {"tab-order", tab_order_and_close},
    {"shortcuts", shortcuts},
    {"player-file", japanese_player_file},
    {"example", example_in_three_formats},
    {"load", load_and_continue},
    {"typed", typed_as_recorded},
    {"cut-log", cut_log},
    {"fit", window_fits_and_scrolls},
    {"utf8-log", utf8_log},
    {"recovery", killed_program_comes_back},
    {"state-folder", state_folder_leftovers},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 4) {
        std::printf("usage: win32_driver PROGRAM FIXTURES WORK [--dpi N] [SCENARIO...]\n");
        return 2;
    }
    // Window places in the system's own pixels, as the DPI-aware program makes them.
    SetProcessDPIAware();
    HDC screen = GetDC(nullptr);
    system_dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    int first = 4;
    if (argc >= 6 && std::wstring(argv[4]) == L"--dpi") {
        CHECK_DETAIL(system_dpi == _wtoi(argv[5]), "the system runs at " + std::to_string(system_dpi) + " DPI");
        first = 6;
    }
    const Paths paths{argv[1], argv[2], argv[3]};
    for (const Scenario& scenario : kScenarios) {
        bool wanted = argc == first;
        for (int i = first; i < argc; ++i) wanted = wanted || utf8(argv[i]) == scenario.name;
        if (!wanted) continue;
        const int failed_before = check_counts().failed;
        const ULONGLONG began = GetTickCount64();
        scenario.run(paths);
        std::printf("%s %s (%.1f s)\n", check_counts().failed == failed_before ? "ok  " : "FAIL", scenario.name,
                    static_cast<double>(GetTickCount64() - began) / 1000.0);
        std::fflush(stdout);
    }
    return check_summary();
}
