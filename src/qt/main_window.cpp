// The main window of the Qt backend: its size, the status panel painting, button clicks and
// Tab in creation order.
#include "qt/cp932.h"
#include "qt/qt_backend.h"
#include "program/ui_texts.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

// The window's outer size, frame and title bar included, as the layout was drawn for it.
constexpr int kOuterWidth = 800;
constexpr int kOuterHeight = 700;
// The controls reach x 780 and y 620: the client area never gets smaller than that.
constexpr int kLeastClientWidth = 780;
constexpr int kLeastClientHeight = 620;

class QtPainter final : public Painter {
public:
    explicit QtPainter(QPainter& painter) : painter_(painter) {
        painter_.setBackgroundMode(Qt::OpaqueMode);
        painter_.setBackground(Qt::white);
    }

    void rectangle(int left, int top, int right, int bottom) override {
        painter_.setPen(QPen(Qt::black, 0));
        painter_.setBrush(Qt::white);
        // drawRect outlines width + 1 pixels; the rectangle excludes its right and bottom edge.
        painter_.drawRect(left, top, right - left - 1, bottom - top - 1);
    }

    void text(int x, int y, const char* text, int length) override {
        painter_.setPen(Qt::black);
        painter_.drawText(QPoint(x, y + painter_.fontMetrics().ascent()), from_cp932(text, length));
    }

private:
    QPainter& painter_;
};

}  // namespace

MainWindow::MainWindow(Program& program) : program_(program), toolkit_(*this) {
    setWindowTitle(from_cp932(text_window_title));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // Until the window manager tells its frame, the client area takes the whole outer size.
    setFixedSize(kOuterWidth, kOuterHeight);
}

QWidget* MainWindow::control(int id, int nth) const {
    for (const QtControl& c : controls()) {
        if (c.id == id && nth-- == 0) return c.widget;
    }
    return nullptr;
}

void MainWindow::report_click(int id) { program_command(program_, id); }

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QtPainter panel(painter);
    program_paint(program_, panel);
    if (end_after_first_frame_) QTimer::singleShot(0, [] { std::_Exit(0); });
}

bool MainWindow::focusNextPrevChild(bool next) {
    const std::vector<QtControl>& list = controls();
    const int n = static_cast<int>(list.size());
    const QWidget* focus = QApplication::focusWidget();
    int current = -1;
    for (int i = 0; i < n; ++i) {
        if (focus && (list[i].widget == focus || list[i].widget->isAncestorOf(focus))) current = i;
    }
    for (int step = 1; step <= n; ++step) {
        int i;
        if (current < 0) {
            i = next ? step - 1 : n - step;
        } else {
            i = ((current + (next ? step : -step)) % n + n) % n;
        }
        QWidget* w = list[i].widget;
        if (list[i].tab_stop && w->isVisible() && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show:
            // Some window managers tell the frame's size a moment after the window shows.
            QTimer::singleShot(500, this, [this] { fit_outer_size(); });
            fit_outer_size();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            fit_outer_size();
            break;
        default:
            break;
    }
    return handled;
}

// The frame is known only once the window manager has put one around the window; from then
// on the client area is what leaves the outer size at 800 x 700, or what fits on a smaller
// screen, but never less than the controls need.
void MainWindow::fit_outer_size() {
    const QWindow* handle = windowHandle();
    if (!handle) return;
    const QMargins frame = handle->frameMargins();
    int width = kOuterWidth;
    int height = kOuterHeight;
    if (const QScreen* screen = handle->screen()) {
        width = std::min(width, screen->availableGeometry().width());
        height = std::min(height, screen->availableGeometry().height());
    }
    const QSize client(std::max(kLeastClientWidth, width - frame.left() - frame.right()),
                       std::max(kLeastClientHeight, height - frame.top() - frame.bottom()));
    if (client != size() || minimumSize() != client) setFixedSize(client);
}
