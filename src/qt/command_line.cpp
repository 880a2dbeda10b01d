// The desktop program's own command line: --help, --version, and the check for a display.
#include "qt/command_line.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char usage[] =
    "usage: battlenote [--help | --version]\n"
    "\n"
    "Records one match of a turn-based creature battle game, turn by turn, in a window, and saves\n"
    "it as a text log, wiki table markup or an HTML page; a text log loads back to be looked\n"
    "through and continued. The window reads player.txt (Shift_JIS, UTF-8 or UTF-16; 37 lines:\n"
    "your name, then for each of your six creatures its name, held item and four moves) from the\n"
    "folder the program starts in, to fill in your side.\n"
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

// Whether an X server answers at display (as DISPLAY names it), asked through the X library the
// toolkit itself would load; true when that library is missing, so the toolkit says what it says.
bool x_display_answers(const char* display) {
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (xcb == nullptr) return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto has_error = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect != nullptr && has_error != nullptr && disconnect != nullptr) {
        void* connection = connect(display, nullptr);
        answers = connection != nullptr && has_error(connection) == 0;
        // A failed connection is an object of its own that must be given back as well.
        if (connection != nullptr) disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}

// Whether a Wayland compositor listens at the socket WAYLAND_DISPLAY names: a path, or a name in
// XDG_RUNTIME_DIR.
bool wayland_display_answers(const char* display) {
    std::string path = display;
    if (path[0] != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return false;
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

// The toolkit tries a Wayland display first, then an X display, and aborts with a screenful of
// its own when none answers; a platform named by -platform or QT_QPA_PLATFORM is tried alone.
// Returns false, having said which display did not answer, when the window cannot open.
bool display_answers(const char* platform) {
    const char* x = is_set("DISPLAY") ? std::getenv("DISPLAY") : nullptr;
    const char* wayland = is_set("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : nullptr;
    if (platform != nullptr) {
        const std::string name = platform;
        if (name.rfind("xcb", 0) == 0) wayland = nullptr;
        else if (name.rfind("wayland", 0) == 0) x = nullptr;
        else return true;  // offscreen, a VNC server, ...: nothing to ask beforehand
    }
    if ((wayland != nullptr && wayland_display_answers(wayland)) || (x != nullptr && x_display_answers(x))) {
        return true;
    }
    std::string tried;
    if (wayland != nullptr) tried = std::string("the Wayland display ") + wayland + " (WAYLAND_DISPLAY)";
    if (x != nullptr) tried += (tried.empty() ? "the X display " : " nor the X display ") + std::string(x) + " (DISPLAY)";
    if (tried.empty()) tried = std::string("a display for the platform ") + platform;
    std::fprintf(stderr, "battlenote: cannot reach %s; start it in a desktop session\n", tried.c_str());
    return false;
}

}  // namespace

int answer_command_line(int argc, char** argv) {
    bool platform_given = false;
    const char* platform = is_set("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("battlenote %s\n", BATTLENOTE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "-platform") == 0) {
            platform_given = true;
            if (i + 1 < argc) platform = argv[i + 1];
        }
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
    if (!display_answers(platform)) return 1;
    return -1;
}

int refuse_other_arguments(int argc, char** argv) {
    if (argc <= 1) return -1;
    std::fprintf(stderr, "battlenote: unknown argument %s; see battlenote --help\n", argv[1]);
    return 2;
}
