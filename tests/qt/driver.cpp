// The user's hands for the Qt end-to-end tests.
#include "driver.h"

#include "qt/cp932.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <fstream>
#include <iterator>

namespace {

Program& the_program() {
    static Program program;
    return program;
}

}  // namespace

ProgramRun::ProgramRun(bool create, const QString& state_folder) {
    // Each run has its own copies, as a program of another user would: one run's copy is never
    // offered to the next.
    if (state_folder.isEmpty()) {
        state_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", QFile::encodeName(state_->path()));
    } else {
        qputenv("XDG_STATE_HOME", QFile::encodeName(state_folder));
    }
    window_ = std::make_unique<MainWindow>(the_program());
    program_init(the_program(), window_->toolkit(), window_->copies());
    if (create) program_create(the_program());
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowExposed(window_.get())) qWarning("main window not exposed");
    if (!QTest::qWaitForWindowActive(window_.get())) qWarning("main window not active");
}

ProgramRun::~ProgramRun() {
    window_->close();
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Program& ProgramRun::program() { return the_program(); }

int ProgramRun::focused_id() const {
    const QWidget* focus = QApplication::focusWidget();
    for (const QtControl& c : window_->controls()) {
        if (focus && (c.widget == focus || c.widget->isAncestorOf(focus))) return c.id;
    }
    return -1;
}

int ProgramRun::focused_nth() const {
    const QWidget* focus = QApplication::focusWidget();
    int nth = 0;
    for (const QtControl& c : window_->controls()) {
        if (c.id != focused_id()) continue;
        if (c.widget == focus || c.widget->isAncestorOf(focus)) return nth;
        ++nth;
    }
    return -1;
}

void ProgramRun::click(int id, int nth) {
    QWidget* w = control(id, nth);
    if (!w) {
        qWarning("no control %d (%d)", id, nth);
        return;
    }
    // A click on a window makes it the active one again (after a dialog, say).
    if (!window_->isActiveWindow()) {
        window_->activateWindow();
        if (!QTest::qWaitForWindowActive(window_.get())) qWarning("main window not active");
    }
    // Scrolled into view first, as a user scrolls a window smaller than its client area; then
    // through the window, so the click lands on whatever stands at that point.
    window_->bring_into_view(w);
    QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      w->mapTo(window_.get(), w->rect().center()));
}

void ProgramRun::press(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

void ProgramRun::commit(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    QInputMethodEvent composing(text, {});
    QCoreApplication::sendEvent(focus, &composing);
    QInputMethodEvent done;
    done.setCommitString(text);
    QCoreApplication::sendEvent(focus, &done);
}

void ProgramRun::key_text(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(focus, &down);
    QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QCoreApplication::sendEvent(focus, &up);
}

void ProgramRun::type(int id, const QString& text) {
    click(id);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Delete);
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty()) commit(run);
        run.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            flush();
            press(Qt::Key_Return);
        } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            flush();
            QTest::keyClick(window_->windowHandle(), c.toLatin1());
        } else {
            run += c;
        }
    }
    flush();
}

void ProgramRun::choose(int id, int index) {
    auto* list = qobject_cast<QComboBox*>(control(id));
    if (!list) {
        qWarning("no combobox %d", id);
        return;
    }
    click(id);
    QAbstractItemView* view = list->view();
    if (!QTest::qWaitForWindowExposed(view->window())) qWarning("list of %d did not open", id);
    // The list ignores a release that comes right after the click that opened it.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    const QRect item = view->visualRect(view->model()->index(index, 0));
    const QPoint at(view->viewport()->width() / 2, item.center().y());
    // The pointer moves onto the item first: the list follows the pointer.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (list->currentIndex() != index) qWarning("combobox %d shows item %d, not %d", id, list->currentIndex(), index);
}

QString ProgramRun::text(int id, int nth) const {
    QWidget* w = control(id, nth);
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) return lines->toPlainText();
    if (auto* button = qobject_cast<QPushButton*>(w)) return button->text();
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText();
    return QStringLiteral("<no control>");
}

DialogAnswer::DialogAnswer(std::function<bool(QWidget*)> act)
    : answered_(std::make_shared<bool>(false)),
      seen_(std::make_shared<QStringList>()),
      stop_(std::make_shared<bool>(false)) {
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(500);
    auto answered = answered_;
    auto stop = stop_;
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        if (*stop || --*tries < 0) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && act(dialog)) {
            *answered = true;
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

DialogAnswer::~DialogAnswer() {
    if (stop_) *stop_ = true;
}

DialogAnswer DialogAnswer::file(const QString& path, bool cancel) {
    auto seen = std::make_shared<QStringList>();
    DialogAnswer answer([=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) return false;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return false;
        // As a user would: in the dialog once it is the active window, its name field focused.
        if (!dialog->isActiveWindow()) {
            dialog->activateWindow();
            return false;
        }
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (seen->isEmpty()) *seen << dialog->windowTitle() << (types ? types->currentText() : QString())
              << dialog->defaultSuffix()
              << (dialog->acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("save")
                                                                   : QStringLiteral("open"))
              << (dialog->fileMode() == QFileDialog::ExistingFile ? QStringLiteral("existing")
                                                                   : QStringLiteral("any"))
              << name->text() << dialog->directory().absolutePath();
        if (cancel) {
            dialog->reject();
            return true;
        }
        name->setFocus();
        // The typed path replaces the name in one edit: an empty field in between would have the
        // dialog select its folder, and a folder chosen that way opens instead of saving.
        name->selectAll();
        name->insert(path);
        // The dialog fills in the file it was opened on while its folder loads; type again
        // if that came in between.
        if (name->text() != path) return false;
        QTest::keyClick(name, Qt::Key_Return);
        return true;
    });
    answer.seen_ = seen;
    return answer;
}

namespace {

// A message box's text as the user sees it: marked when it may be read as markup, as every
// text carrying a user's words must not be.
QString shown_text(const QMessageBox* box) {
    return box->textFormat() == Qt::PlainText ? box->text() : QStringLiteral("(markup) ") + box->text();
}

}  // namespace

DialogAnswer DialogAnswer::message() {
    auto seen = std::make_shared<QStringList>();
    DialogAnswer answer([=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->button(QMessageBox::Ok)) return false;
        *seen << box->windowTitle() << shown_text(box) << box->button(QMessageBox::Ok)->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        return true;
    });
    answer.seen_ = seen;
    return answer;
}

DialogAnswer DialogAnswer::question(bool yes, bool then_cancel) {
    auto seen = std::make_shared<QStringList>();
    DialogAnswer answer([=](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->button(QMessageBox::Yes) || !box->button(QMessageBox::No)) return false;
        *seen << box->windowTitle() << shown_text(box)
              << (box->defaultButton() == box->button(QMessageBox::No) ? QStringLiteral("No first")
                                                                       : QStringLiteral("Yes first"));
        // The file dialog the question came from, to cancel once it is back.
        QPointer<QFileDialog> dialog = qobject_cast<QFileDialog*>(box->parentWidget());
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
        if (then_cancel && dialog) {
            QTimer::singleShot(50, dialog, [dialog] {
                if (dialog && dialog->isVisible()) dialog->reject();
            });
        }
        return true;
    });
    answer.seen_ = seen;
    return answer;
}

QString decode_cp932(const std::string& bytes) {
    return from_cp932(bytes.data(), static_cast<int>(bytes.size()));
}

std::string read_bytes(const QString& path) {
    std::ifstream in(QFile::encodeName(path).constData(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

QString first_difference(const std::string& got, const std::string& expected) {
    if (got == expected) return QString();
    const QStringList a = decode_cp932(got).split(QStringLiteral("\r\n"));
    const QStringList b = decode_cp932(expected).split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("<end>");
        const QString y = i < b.size() ? b[i] : QStringLiteral("<end>");
        if (x != y) {
            return QStringLiteral("line %1: got \"%2\", expected \"%3\"").arg(i + 1).arg(x, y);
        }
    }
    return QStringLiteral("same lines, different bytes (line ends?)");
}
