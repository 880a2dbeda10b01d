// The desktop program's own command line: --help, --version, and the check for a display.
#include "qt/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char usage[] =
    "usage: battlenote [--help | --version]\n"
    "\n"
    "Records one match of a turn-based creature battle game, turn by turn, in a window, and saves\n"
    "it as a text log, wiki table markup or an HTML page; a text log loads back to be looked\n"
    "through and continued. The window reads player.txt (Shift_JIS, 37 lines: your name, then\n"
    "for each of your six creatures its name, held item and four moves) from the folder the\n"
    "program starts in, to fill in your side.\n"
    "\n"
    "It needs a desktop session (X11 or Wayland). Qt's own options, such as -platform NAME, are\n"
    "taken as well. battlenote-convert converts saved text logs without a window.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "  --version      show the version and exit\n";

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

int answer_command_line(int argc, char** argv) {
    bool platform_given = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("battlenote %s\n", BATTLENOTE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "-platform") == 0) platform_given = true;
    }
    // Without any of these the toolkit would stop the program with an abort and a screenful of
    // its own advice.
    if (!platform_given && !is_set("DISPLAY") && !is_set("WAYLAND_DISPLAY") &&
        !is_set("QT_QPA_PLATFORM")) {
        std::fputs("battlenote: no display to open the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set); start it in a desktop session\n",
                   stderr);
        return 1;
    }
    return -1;
}

int refuse_other_arguments(int argc, char** argv) {
    if (argc <= 1) return -1;
    std::fprintf(stderr, "battlenote: unknown argument %s; see battlenote --help\n", argv[1]);
    return 2;
}
