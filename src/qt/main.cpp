// The Linux desktop program: the one program record and its main window on Qt 6 Widgets.
#include "program/program.h"
#include "qt/qt_backend.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    static Program program;
    QApplication app(argc, argv);
    set_up_application(app);
    MainWindow window(program);
    program_init(program, window.toolkit());
    program_create(program);
#ifdef BATTLENOTE_STARTUP_PROBE
    // The start-up benchmark's build of this program: the same window, timed to its first frame.
    window.end_after_first_frame();
#endif
    window.show();
    // Closing the window ends the loop with 0; nothing is saved.
    return QApplication::exec();
}
