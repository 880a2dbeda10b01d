// Works the real battlenote.exe from outside its process, as a user would at the window: finds
// the main window, types into edits, presses buttons, chooses list items, answers the message
// box and the file dialog, reads controls and files back, and closes the window.
//
//   win32_driver.exe PROGRAM FIXTURES WORK [SCENARIO...]
// PROGRAM is battlenote.exe, FIXTURES the folder of the expected logs, WORK an empty folder for
// the program's working folders and saved files. Prints one line per failed check and ends with
// "N passed, N failed".
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "check.h"
#include "driver_support.h"

namespace {

// The main window as the program registers and creates it, and an exit code of 0 on closing.
void main_window_and_close(const Paths& paths) {
    App app;
    const std::wstring folder = folder_for(paths, L"main-window");
    if (!start(app, paths, folder)) return;
    wchar_t class_name[64] = {};
    GetClassNameW(app.main, class_name, 64);
    CHECK(std::wstring(class_name) == L"battlenote");
    CHECK(text(app.main) == L"\u305f\u3044\u305b\u3093\u304d ver0.05");  // たいせんき ver0.05
    RECT outer;
    GetWindowRect(app.main, &outer);
    CHECK(outer.right - outer.left == 800 && outer.bottom - outer.top == 700);
    const LONG style = GetWindowLongW(app.main, GWL_STYLE);
    CHECK((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW);
    // The system adds the edge of every overlapped window; the program asks for no other.
    CHECK((GetWindowLongW(app.main, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE) == 0);
    CHECK(GetClassLongPtrW(app.main, GCL_STYLE) == (CS_HREDRAW | CS_VREDRAW));
    CHECK(GetClassLongPtrW(app.main, GCL_CBWNDEXTRA) == 30);
    CHECK(GetClassLongPtrW(app.main, GCL_CBCLSEXTRA) == 0);
    CHECK(GetMenu(app.main) == nullptr);

    close_window(app);
    DWORD code = 1;
    if (finish(app, code)) CHECK(code == 0);
    CHECK(folder_listing(folder).empty());
}

struct Scenario {
    const char* name;
    void (*run)(const Paths&);
};

const Scenario kScenarios[] = {
    {"main-window", main_window_and_close},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 4) {
        std::printf("usage: win32_driver PROGRAM FIXTURES WORK [SCENARIO...]\n");
        return 2;
    }
    const Paths paths{argv[1], argv[2], argv[3]};
    for (const Scenario& scenario : kScenarios) {
        bool wanted = argc == 4;
        for (int i = 4; i < argc; ++i) wanted = wanted || utf8(argv[i]) == scenario.name;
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
