// The Linux desktop program: the one program record and its main window on Qt 6 Widgets.
#include "platform/posix_files.h"
#include "program/program.h"
#include "qt/command_line.h"
#include "qt/qt_backend.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    // A save past the file-size limit fails with the save notice; the match stays.
    keep_running_past_file_size_limit();
    if (const int status = answer_command_line(argc, argv); status >= 0) return status;
    static Program program;
    QApplication app(argc, argv);
    if (const int status = refuse_other_arguments(argc, argv); status >= 0) return status;
    QApplication::setApplicationVersion(QStringLiteral(BATTLENOTE_VERSION));
    // Desktops find the launcher, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(BATTLENOTE_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(BATTLENOTE_APP_ID)));
    set_up_application(app);
    MainWindow window(program);
    program_init(program, window.toolkit(), window.copies());
    program_create(program);
#ifdef BATTLENOTE_STARTUP_PROBE
    // The start-up benchmark's build of this program: the same window, timed to its first frame.
    window.end_after_first_frame();
#endif
    window.show();
    // Closing the window ends the loop with 0; nothing is saved.
    return QApplication::exec();
}
