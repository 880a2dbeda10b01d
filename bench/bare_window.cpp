// The yardstick of the program's start-up: a bare Qt 6 window of the main window's size. With
// BATTLENOTE_EXIT_AFTER_FIRST_PAINT set it ends right after its first frame, as the program does.
//   bare_window          paints nothing
//   bare_window --text   paints one line of Japanese, which needs what any window that shows a
//                        text needs first: the font configuration and a Japanese font
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace {

class BareWindow final : public QWidget {
public:
    bool with_text = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (with_text) {
            QPainter painter(this);
            painter.drawText(10, 30, QStringLiteral(u"\u5bfe\u6226\u8a18\u9332"));
        }
        if (qEnvironmentVariableIsSet("BATTLENOTE_EXIT_AFTER_FIRST_PAINT")) {
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    BareWindow window;
    window.with_text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    window.setFixedSize(800, 700);
    window.show();
    return QApplication::exec();
}
