// The main window of the Qt backend: its size on the screen, the scrolling client area, the
// status panel painting, button clicks, Tab in creation order and the shortcuts.
#include "qt/cp932.h"
#include "qt/qt_backend.h"
#include "program/ui_texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace {

// The client area the window opens with where the screen has room.
constexpr QSize kClientSize(800, 700);
// The controls reach x 780 and y 620: below that the client area scrolls instead of shrinking.
constexpr QSize kControlsExtent(780, 620);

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

// The client area: the controls' parent, with the status panel painted behind them.
class ClientArea final : public QWidget {
public:
    ClientArea(Program& program, const bool& end_after_first_frame)
        : program_(program), end_after_first_frame_(end_after_first_frame) {
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        setAutoFillBackground(true);
        setMinimumSize(kControlsExtent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QtPainter panel(painter);
        program_paint(program_, panel);
        if (end_after_first_frame_) QTimer::singleShot(0, [] { std::_Exit(0); });
    }

private:
    Program& program_;
    const bool& end_after_first_frame_;
};

// Moves one scroll bar the least that shows the span [start, start + length) in a view of the
// given length.
void scroll_within(QScrollBar* bar, int start, int length, int view) {
    constexpr int kMargin = 8;
    const int margin = std::clamp((view - length) / 2, 0, kMargin);
    if (length > view || start - margin < bar->value()) {
        bar->setValue(start - margin);
    } else if (start + length + margin > bar->value() + view) {
        bar->setValue(start + length + margin - view);
    }
}

}  // namespace

MainWindow::MainWindow(Program& program)
    : program_(program), toolkit_(*this), scroll_(new QScrollArea), client_(new ClientArea(program, end_after_first_frame_)) {
    setWindowTitle(from_cp932(text_window_title));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The client area grows with the window and scrolls once the window is smaller than it.
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(client_);
    // Tab and clicks go to the controls, never to the scrolling frame around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The scrolling makes any size usable: no least or greatest size for the window manager.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(scroll_);
    resize(kClientSize);
    // Wherever the focus goes, by Tab, a click or the program, the control comes into view.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && client_->isAncestorOf(now)) bring_into_view(now);
    });
    // The program's shortcuts, wherever the focus is in the window (Qt reads Ctrl as Command on
    // a Mac); a held key acts once.
    const struct {
        QKeyCombination keys;
        Shortcut shortcut;
    } shortcuts[] = {
        {QKeyCombination(Qt::ControlModifier, Qt::Key_S), Shortcut::save_text_log},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_O), Shortcut::load_text_log},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Return), Shortcut::next_turn},
        {QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter), Shortcut::next_turn},
    };
    for (const auto& entry : shortcuts) {
        auto* key = new QShortcut(QKeySequence(entry.keys), this);
        key->setContext(Qt::WindowShortcut);
        key->setAutoRepeat(false);
        const Shortcut shortcut = entry.shortcut;
        QObject::connect(key, &QShortcut::activated, this, [this, shortcut] { program_shortcut(program_, shortcut); });
    }
    copy_timer_.setSingleShot(true);
    copy_timer_.setInterval(1000);
    QObject::connect(&copy_timer_, &QTimer::timeout, this, [this] { program_keep_copy(program_); });
}

MainWindow::~MainWindow() = default;

void MainWindow::report_change() { program_changed(program_); }

// Started by the first change and not moved by the ones after it, so that a user who types on
// and on still has a copy at most about a second old.
void MainWindow::start_copy_timer() {
    if (!copy_timer_.isActive()) copy_timer_.start();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    copy_timer_.stop();
    program_keep_copy(program_);
    QWidget::closeEvent(event);
}

// The whole control, not only an edit's text cursor as the scroll area's own way would show,
// with a little room around it; of a control larger than the view, its start.
void MainWindow::bring_into_view(QWidget* w) {
    const QRect area(w->mapTo(client_, QPoint(0, 0)), w->size());
    const QSize view = scroll_->viewport()->size();
    scroll_within(scroll_->horizontalScrollBar(), area.left(), area.width(), view.width());
    scroll_within(scroll_->verticalScrollBar(), area.top(), area.height(), view.height());
}

QWidget* MainWindow::control(int id, int nth) const {
    for (const QtControl& c : controls()) {
        if (c.id == id && nth-- == 0) return c.widget;
    }
    return nullptr;
}

void MainWindow::report_click(int id) { program_command(program_, id); }

void MainWindow::report_choice(int id) { program_choice(program_, id); }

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
    if (event->type() == QEvent::Show && fitted_.isEmpty()) {
        fit_to_screen();
        // Some window managers tell the frame's size only a moment after the window shows.
        QTimer::singleShot(500, this, [this] {
            if (size() == fitted_ && windowState() == Qt::WindowNoState) fit_to_screen();
        });
    }
    return handled;
}

// An 800 x 700 client area where the screen's free area has room for it and its frame, else
// as much of it as fits, with the frame kept on the screen.
void MainWindow::fit_to_screen() {
    const QWindow* handle = windowHandle();
    const QScreen* screen = handle ? handle->screen() : nullptr;
    if (!screen) return;
    const QMargins frame = handle->frameMargins();
    const QRect room = screen->availableGeometry();
    const QSize client = kClientSize.boundedTo(
        QSize(room.width() - frame.left() - frame.right(), room.height() - frame.top() - frame.bottom()));
    resize(client);
    fitted_ = client;
    // Placing is the window manager's, except where the window fills the free area.
    if (client != kClientSize) {
        const QRect outer(frameGeometry().topLeft(), client.grownBy(frame));
        if (!room.contains(outer)) {
            move(std::clamp(outer.left(), room.left(), room.right() + 1 - outer.width()),
                 std::clamp(outer.top(), room.top(), room.bottom() + 1 - outer.height()));
        }
    }
}
