// The toolkit seam's operations on Qt widgets, and the set-up of the application.
#include "model/read_limit.h"
#include "model/showable.h"
#include "model/sjis.h"
#include "platform/iconv_text.h"
#include "platform/posix_copy_store.h"
#include "platform/posix_files.h"
#include "program/save_path.h"
#include "program/write_failure.h"
#include "qt/cp932.h"
#include "qt/qt_backend.h"

#include <cerrno>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QSettings>
#include <QPushButton>
#include <QTextCursor>
#include <QTranslator>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace {

// A drop-down list is one line high when closed; the height in the layout covers the list.
constexpr int kClosedComboboxHeight = 24;

// Japanese faces, best first; fontconfig's own choice stands when none is installed.
const char* const kJapaneseFaces[] = {"IPAGothic", "IPAPGothic", "Noto Sans CJK JP",
                                      "VL Gothic", "TakaoGothic"};
constexpr int kFontPixels = 14;

// Keeps what a single-line edit holds to what code page 932 can store: typed, pasted, dropped
// or committed by an input method alike.
class Cp932Validator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        const QString held = cp932_only(input);
        if (held != input) {
            position = static_cast<int>(cp932_only(input.left(position)).size());
            input = held;
        }
        return Acceptable;
    }
};

// Fusion, with drop-down lists that open below their box, as on the window system the layout
// was drawn for, so that an item is where a user of that layout expects it.
class DropDownStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// A closed drop-down list turns its choice with the mouse wheel only while it has the keyboard
// focus, as on the window system the layout was drawn for: a wheel turned over the window by
// chance never changes a value that the next move stores.
class DropDownList final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* event) override {
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        QComboBox::wheelEvent(event);
    }
};

// What assistive technology sees of a drop-down list: Qt's own view of it names a list on
// Linux by its current item (leaving the name to a label relation), so a list would be
// announced as "普通" rather than "天気"; this one names it by its accessible name, gives its
// current item as the value, its list as its child, and opens the list on request.
class DropDownAccessible final : public QAccessibleWidget {
public:
    explicit DropDownAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        const QComboBox* list = static_cast<QComboBox*>(widget());
        if (t == QAccessible::Name && !list->accessibleName().isEmpty()) return list->accessibleName();
        if (t == QAccessible::Name || t == QAccessible::Value) return list->currentText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override {
        if (index != 0) return nullptr;
        return QAccessible::queryAccessibleInterface(static_cast<QComboBox*>(widget())->view());
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == static_cast<QComboBox*>(widget())->view() ? 0 : -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        auto* list = static_cast<QComboBox*>(widget());
        if (action == showMenuAction() || action == pressAction()) {
            list->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

QAccessibleInterface* drop_down_accessible(const QString&, QObject* object) {
    if (auto* list = dynamic_cast<DropDownList*>(object)) return new DropDownAccessible(list);
    return nullptr;
}

QString lines_from_crlf(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The multi-line edit, with the same guard on every way text comes in.
// A push button that Enter presses as Space does (outside a dialog Qt leaves Enter to the
// default button); held down, it presses once.
class PushButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat()) click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

class CommentEdit final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        const QString held = cp932_only(typed);
        if (held != typed) {
            if (!held.isEmpty()) insertPlainText(held);
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString held = cp932_only(event->commitString());
        if (held == event->commitString()) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(held, event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&filtered);
    }

    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) return;
        QMimeData plain;
        plain.setText(cp932_only(lines_from_crlf(source->text())));
        QPlainTextEdit::insertFromMimeData(&plain);
    }
};

// A button shows "&" as the mark of the letter after it; a caption such as a move name from
// player.txt shows as typed when each "&" is doubled, and reads back undoubled.
QString button_caption(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

QString text_of(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) {
        return lines->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) return button->text().replace(QLatin1String("&&"), QLatin1String("&"));
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText();
    return QString();
}

// Asks, as Qt's own file dialog asks, before a save replaces a file. The file asked about is the
// one the program writes: the chosen path with the log's extension when it was typed without one.
// True when nothing is to be replaced or the user said Yes.
bool may_replace(QWidget* parent, const QString& title, const QString& chosen, const char* extension) {
    const QString target =
        QFile::decodeName(QByteArray::fromStdString(save_path(QFile::encodeName(chosen).constData(), extension)));
    const QFileInfo info(target);
    if (!info.exists() || info.isDir()) return true;
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?").arg(info.fileName());
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    // A file name is shown as it is named, never read as markup.
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

// A save dialog that asks before replacing the file the program will write, and stays open when
// the answer is No. Qt's own question would ask about the name as typed, which may lack the
// extension the program adds.
class SaveDialog final : public QFileDialog {
public:
    SaveDialog(QWidget* parent, const QString& title, const char* extension)
        : QFileDialog(parent, title), extension_(extension) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setOption(QFileDialog::DontConfirmOverwrite);
    }

    // Whether the user was asked (or nothing was to be replaced) before the dialog closed. A
    // dialog of the desktop's own closes before the program can ask.
    bool asked() const { return asked_; }

    void accept() override {
        asked_ = false;
        // Qt's own dialog: its name field is there to ask from while the dialog stays open.
        if (findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) != nullptr) {
            const QStringList files = selectedFiles();
            if (!files.isEmpty() && !QFileInfo(files.first()).isDir()) {
                if (!may_replace(this, windowTitle(), files.first(), extension_)) return;
                asked_ = true;
            }
        }
        QFileDialog::accept();
    }

private:
    const char* extension_;
    bool asked_ = false;
};

bool copy_native(const QByteArray& bytes, char* out, int capacity) {
    if (bytes.size() >= capacity) return false;
    std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()));
    out[bytes.size()] = '\0';
    return true;
}

}  // namespace

void set_up_application(QApplication& app) {
    // The program keeps no settings, but Qt's file dialog would keep its last folder, view and
    // history in ~/.config/QtProject.conf: Qt's settings are pointed at a path under which no
    // file can be made, so the dialog reads nothing there and writes nowhere.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
        }
    }
    QApplication::setStyle(new DropDownStyle(QStringLiteral("Fusion")));
    QAccessible::installFactory(drop_down_accessible);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(translator);
    }
    QFont font = QApplication::font();
    const QStringList installed = QFontDatabase::families();
    for (const char* face : kJapaneseFaces) {
        if (installed.contains(QLatin1String(face))) {
            font = QFont(QLatin1String(face));
            break;
        }
    }
    font.setPixelSize(kFontPixels);
    QApplication::setFont(font);
}

ControlHandle QtToolkit::create_control(const ControlRequest& request) {
    const QString caption = from_cp932(request.caption ? request.caption : "");
    QWidget* w = nullptr;
    int height = request.height;
    switch (request.kind) {
    case ControlKind::multi_line_edit: {
        auto* edit = new CommentEdit(window_.client());
        edit->setTabChangesFocus(true);
        edit->setPlainText(lines_from_crlf(caption));
        QObject::connect(edit, &QPlainTextEdit::textChanged, &window_, [this] { window_.report_change(); });
        w = edit;
        break;
    }
    case ControlKind::single_line_edit: {
        auto* edit = new QLineEdit(window_.client());
        edit->setValidator(new Cp932Validator(edit));
        // A number's edit asks the input method for digits (a keypad, or the input method off);
        // the validator still takes whatever comes, full-width digits too.
        if (request.flags & kControlDigits) edit->setInputMethodHints(Qt::ImhDigitsOnly);
        edit->setText(caption);
        QObject::connect(edit, &QLineEdit::textChanged, &window_, [this] { window_.report_change(); });
        w = edit;
        break;
    }
    case ControlKind::push_button: {
        auto* button = new PushButton(button_caption(caption), window_.client());
        button->setAutoDefault(false);
        const int id = request.id;
        MainWindow* window = &window_;
        QObject::connect(button, &QPushButton::clicked, window, [window, id] { window->report_click(id); });
        w = button;
        break;
    }
    case ControlKind::drop_down_list: {
        auto* list = new DropDownList(window_.client());
        list->setEditable(false);
        height = std::min(height, kClosedComboboxHeight);
        QObject::connect(list, &QComboBox::currentIndexChanged, &window_, [this] { window_.report_change(); });
        const int id = request.id;
        QObject::connect(list, &QComboBox::activated, &window_, [this, id] { window_.report_choice(id); });
        w = list;
        break;
    }
    }
    if (w == nullptr) return nullptr;
    const bool tab_stop = (request.flags & kControlTabStop) != 0;
    w->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
    w->setGeometry(request.x, request.y, request.width, height);
    if (request.flags & kControlVisible) w->show();
    controls_.push_back(QtControl{w, request.id, tab_stop});
    return w;
}

void QtToolkit::destroy_control(ControlHandle control) {
    auto* w = static_cast<QWidget*>(control);
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [w](const QtControl& c) { return c.widget == w; });
    if (found == controls_.end()) return;
    controls_.erase(found);
    // As the window system does: the focus of a control that goes returns to its window.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == w || w->isAncestorOf(focus))) window_.setFocus(Qt::OtherFocusReason);
    w->hide();
    // A button may be going away from inside its own click.
    w->deleteLater();
}

void QtToolkit::set_text(ControlHandle control, const char* text) {
    auto* w = static_cast<QWidget*>(control);
    const QString value = from_cp932(text);
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(value);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) {
        lines->setPlainText(lines_from_crlf(value));
    } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        button->setText(button_caption(value));
    }
}

void QtToolkit::get_text(ControlHandle control, char* out, int capacity) {
    if (capacity <= 0) return;
    auto* w = static_cast<QWidget*>(control);
    const std::string bytes = to_cp932(text_of(w));
    // A paste may bring control characters, which the program does not hold.
    copy_held_text(out, static_cast<std::size_t>(capacity), bytes.data(), bytes.size(),
                   qobject_cast<QPlainTextEdit*>(w) != nullptr);
}

void QtToolkit::set_focus(ControlHandle control) {
    if (control) static_cast<QWidget*>(control)->setFocus(Qt::OtherFocusReason);
}

void QtToolkit::select_range(ControlHandle control, int start, int end) {
    auto* w = static_cast<QWidget*>(control);
    if (end < 0) end = INT_MAX;
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        if (start < 0) {
            line->deselect();
            return;
        }
        const int from = cp932_position(line->text(), start, false);
        const int to = cp932_position(line->text(), end, false);
        if (from == to) {
            line->setCursorPosition(to);
        } else {
            line->setSelection(from, to - from);
        }
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor cursor = lines->textCursor();
        if (start >= 0) {
            const QString text = lines->toPlainText();
            cursor.setPosition(cp932_position(text, start, true));
            cursor.setPosition(cp932_position(text, end, true), QTextCursor::KeepAnchor);
        } else {
            cursor.clearSelection();
        }
        lines->setTextCursor(cursor);
    }
}

void QtToolkit::add_item(ControlHandle combobox, const char* text) {
    if (auto* list = qobject_cast<QComboBox*>(static_cast<QWidget*>(combobox))) {
        list->addItem(from_cp932(text));
    }
}

void QtToolkit::choose_item(ControlHandle combobox, int index) {
    if (auto* list = qobject_cast<QComboBox*>(static_cast<QWidget*>(combobox))) {
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    }
}

int QtToolkit::read_choice(ControlHandle combobox) {
    if (auto* list = qobject_cast<QComboBox*>(static_cast<QWidget*>(combobox))) {
        return list->currentIndex();
    }
    return -1;
}

void QtToolkit::repaint() { window_.client()->update(); }

void QtToolkit::show_message(const char* text, const char* caption) {
    QMessageBox box(QMessageBox::NoIcon, from_cp932(caption), from_cp932(text), QMessageBox::Ok,
                    &window_);
    // The user's texts a notice carries are shown as typed, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtToolkit::file_dialog(const FileDialogRequest& request, char* path, int path_capacity,
                            char* title, int title_capacity) {
    const QString dialog_title = from_cp932(request.title);
    const QString patterns = QString::fromLatin1(request.filter_patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString filter = from_cp932(request.filter_description) + QLatin1String(" (") + patterns + QLatin1Char(')');
    QString initial = QFile::decodeName(path);
    QString chosen;
    for (;;) {
        std::unique_ptr<QFileDialog> dialog;
        SaveDialog* save = nullptr;
        if (request.must_exist) {
            dialog = std::make_unique<QFileDialog>(&window_, dialog_title);
            // Only a load's name gets the extension here; a save's comes back as typed, and the
            // program adds it to the file it writes.
            dialog->setDefaultSuffix(QString::fromLatin1(request.default_extension));
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(QFileDialog::ExistingFile);
        } else {
            auto made = std::make_unique<SaveDialog>(&window_, dialog_title, request.default_extension);
            save = made.get();
            dialog = std::move(made);
        }
        // The description already names its pattern; the patterns only choose the files listed.
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setNameFilter(filter);
        if (!initial.isEmpty()) dialog->selectFile(initial);
        if (dialog->exec() != QDialog::Accepted) return false;
        const QStringList files = dialog->selectedFiles();
        if (files.isEmpty()) return false;
        chosen = files.first();
        // The desktop's own dialog has closed without the question: ask now, and on No open the
        // dialog again on the name as it was typed.
        if (save == nullptr || save->asked() ||
            may_replace(&window_, dialog_title, chosen, request.default_extension)) {
            break;
        }
        initial = chosen;
    }
    const QByteArray native = QFile::encodeName(chosen);
    const QByteArray name = QFile::encodeName(QFileInfo(chosen).fileName());
    if (native.size() >= path_capacity || name.size() >= title_capacity) return false;
    return copy_native(native, path, path_capacity) && copy_native(name, title, title_capacity);
}

bool QtToolkit::read_file(const char* path, std::string& bytes) {
    return read_regular_file(path, kLargestFileRead, bytes) == FileRead::read;
}

WriteFailure QtToolkit::write_file(const char* path, const std::string& bytes) {
    return replace_file(path, bytes) ? WriteFailure::none : write_failure_of_errno(errno);
}

void QtToolkit::set_accessible_name(ControlHandle control, const char* name) {
    if (!control) return;
    auto* w = static_cast<QWidget*>(control);
    const QString text = from_cp932(name);
    // Telling a screen reader of a change only when there is one.
    if (w->accessibleName() != text) w->setAccessibleName(text);
}

void QtToolkit::set_window_title(const char* before, const char* file_name, const char* after) {
    window_.setWindowTitle(from_cp932(before) + QFile::decodeName(file_name) + from_cp932(after));
}

void QtToolkit::set_window_description(const char* text) {
    window_.setAccessibleDescription(from_cp932(text));
}

bool QtToolkit::to_code_page_932(TextEncoding from, std::string_view text, std::string& out) {
    return iconv_convert(encoding_name(from), "CP932", text, out, converted_replacement) != 0;
}

void QtToolkit::start_copy_timer() { window_.start_copy_timer(); }

bool QtToolkit::ask_yes_no(const char* text, const char* caption) {
    QMessageBox box(QMessageBox::Question, from_cp932(caption), from_cp932(text),
                    QMessageBox::Yes | QMessageBox::No, &window_);
    box.setDefaultButton(QMessageBox::Yes);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}
