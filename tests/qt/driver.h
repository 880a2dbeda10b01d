// Drives the real main window the way a user does: clicks at control positions, typing,
// input method commits, combobox choices, Tab, and answers to the dialogs.
#pragma once

#include "program/program.h"
#include "qt/qt_backend.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// One run of the program's main window, as main() sets it up.
class ProgramRun {
public:
    // create: also builds the entry screen (program_create), as the program does at start.
    // The program keeps its recovery copies in state_folder, by default a fresh folder of its own.
    explicit ProgramRun(bool create = true, const QString& state_folder = QString());
    ~ProgramRun();

    Program& program();
    MainWindow& window() { return *window_; }
    QWidget* control(int id, int nth = 0) const { return window_->control(id, nth); }
    // The identifier of the focused control, -1 when no control has the focus.
    int focused_id() const;
    // Which of the controls with that identifier has the focus (for the two 201 buttons).
    int focused_nth() const;

    // Left click at the centre of the control, through the window system, once it is in view.
    void click(int id, int nth = 0);
    // Click into an edit, clear it and type: ASCII as key presses, the rest as an input
    // method commits it.
    void type(int id, const QString& text);
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void commit(const QString& text);
    void key_text(const QString& text);
    // Opens the drop-down list by a click and clicks its item.
    void choose(int id, int index);
    QString text(int id, int nth = 0) const;

private:
    std::unique_ptr<QTemporaryDir> state_;
    std::unique_ptr<MainWindow> window_;
};

// Answers the next modal dialog while a command runs: polls every 20 ms for at most 10 s for
// QApplication::activeModalWidget() and acts on it once. If no dialog came, failed() says so.
class DialogAnswer {
public:
    // Save or load dialog: types path into the file name field and presses Return. When
    // cancel is set the dialog is cancelled instead.
    static DialogAnswer file(const QString& path, bool cancel = false);
    // Message box: presses its OK button.
    static DialogAnswer message();
    // Yes/No question: presses Yes or No. With then_cancel, the file dialog it asked from is
    // cancelled once it is back.
    static DialogAnswer question(bool yes, bool then_cancel = false);

    DialogAnswer(DialogAnswer&&) = default;
    ~DialogAnswer();
    bool answered() const { return *answered_; }
    // What the dialog showed: window title, then the message text or the file filters.
    const QStringList& seen() const { return *seen_; }

private:
    explicit DialogAnswer(std::function<bool(QWidget*)> act);
    std::shared_ptr<bool> answered_;
    std::shared_ptr<QStringList> seen_;
    std::shared_ptr<bool> stop_;
};

// The test program's main: the application set up as the program sets it up, with Qt's own
// file dialog so that tests can answer it.
#define BATTLENOTE_QT_TEST_MAIN(TestClass)                      \
    int main(int argc, char* argv[]) {                          \
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs); \
        QApplication app(argc, argv);                           \
        set_up_application(app);                                \
        TestClass test;                                         \
        return QTest::qExec(&test, argc, argv);                 \
    }

// Texts of code page 932 files, for messages.
QString decode_cp932(const std::string& bytes);
std::string read_bytes(const QString& path);
// The first line where two code page 932 texts differ, decoded, or empty when they are equal.
QString first_difference(const std::string& got, const std::string& expected);
