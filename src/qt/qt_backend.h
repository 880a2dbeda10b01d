// The Qt 6 Widgets backend of the toolkit seam: the main window and its controls on Linux.
//
// Implements every operation of Toolkit and Painter:
//   - single-line edit -> QLineEdit; multi-line edit -> QPlainTextEdit, handing out and taking
//     in CR LF line ends; push button -> QPushButton reporting its identifier on click;
//     drop-down list -> a non-editable QComboBox, 24 pixels high closed (the height
//     given also covers the dropped list, as the window system it mirrors counts it), whose
//     list opens below the box and whose choice the mouse wheel turns only while it has the
//     keyboard focus;
//   - Tab and Shift+Tab move only through the controls created on the Tab round, in creation
//     order, wrapping around; other controls take the focus by click only, and Tab in the
//     multi-line edit leaves it; Space and Enter press the focused button;
//   - Ctrl+S, Ctrl+O and Ctrl+Enter go to the program as its shortcuts wherever the focus is in
//     the window; a number's edit (the HP edits) asks the input method for digits;
//   - texts are code page 932 at the seam, converted with iconv here; edits refuse characters
//     code page 932 cannot hold, so what they show is what the program stores;
//   - painting: the rectangle and texts of the status panel behind the controls, each text
//     with its top-left corner at the given point on an opaque white background;
//   - the message box, the file dialog (native bytes for paths), whole-file read and replace;
//   - UTF-8 and UTF-16 files brought to code page 932 with iconv;
//   - accessible names on the controls (QWidget::setAccessibleName) and the status panel's
//     lines as the main window's accessible description, which Qt gives AT-SPI;
//   - the recovery copies in $XDG_STATE_HOME/battlenote (platform/posix_copy_store), a
//     one-second timer for the copy after a change of any edit or list, the copy kept at once
//     when the window closes, and the Yes/No question of the start;
//   - a main window the user can resize and maximise, opening with an 800 x 700 client area
//     where the screen has room and as large as the screen's free area allows elsewhere; the
//     controls stand at their client positions on a client area of at least 780 x 620, where
//     they end, which scrolls when the window is smaller, so that every control can be reached.
// Lacks: edits do not stop taking text once it fills their width (the text scrolls).
#pragma once

#include "program/program.h"
#include "platform/posix_copy_store.h"
#include "program/toolkit.h"

#include <QTimer>
#include <QWidget>

#include <vector>

class QApplication;
class QScrollArea;

// Japanese look and texts for the whole program: a Japanese face when one is installed, Qt's
// own dialogs and buttons in Japanese, and the same widget style on every desktop.
void set_up_application(QApplication& app);

// One control of the main window, in creation order.
struct QtControl {
    QWidget* widget;
    int id;
    bool tab_stop;
};

class MainWindow;

class QtToolkit final : public Toolkit {
public:
    explicit QtToolkit(MainWindow& window) : window_(window) {}

    // The seam's operations.
#include "program/toolkit_overrides.inc"

    // The live controls in creation order.
    const std::vector<QtControl>& controls() const { return controls_; }

private:
    MainWindow& window_;
    std::vector<QtControl> controls_;
};

// The main window: a scrolling client area that holds the controls and paints the status panel
// behind them; reports button clicks to the program and keeps Tab to the creation order.
class MainWindow final : public QWidget {
public:
    explicit MainWindow(Program& program);
    ~MainWindow() override;

    Toolkit& toolkit() { return toolkit_; }
    // The recovery copies; the window's end gives up the program's slot among them.
    CopyStore& copies() { return copies_; }
    const std::vector<QtControl>& controls() const { return toolkit_.controls(); }
    // The nth live control (in creation order) with identifier id, or nullptr.
    QWidget* control(int id, int nth = 0) const;
    // The client area: the controls' parent, whose coordinates are their positions.
    QWidget* client() const { return client_; }
    QScrollArea* scroll_area() const { return scroll_; }
    // Scrolls the client area until the control (or any widget on it) is in view.
    void bring_into_view(QWidget* w);

    void report_click(int id);
    // The user chose an item of a list (activated; never the program's own choice).
    void report_choice(int id);
    // An edit's text or a list's choice changed.
    void report_change();
    void start_copy_timer();

    // For timing start-up from outside: the process ends as soon as the first frame is out.
    void end_after_first_frame() { end_after_first_frame_ = true; }

protected:
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fit_to_screen();

    Program& program_;
    QtToolkit toolkit_;
    PosixCopyStore copies_;
    bool end_after_first_frame_ = false;
    QScrollArea* scroll_;
    QWidget* client_;
    // The size the window was last given to fit the screen; once the user changes it, it stays.
    QSize fitted_;
    QTimer copy_timer_;
};
