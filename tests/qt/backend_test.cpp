// The Qt backend's own operations on real widgets: conversions at its edge, controls
// where they were asked for, texts cut on whole characters, byte ranges, Tab, input guards and the dialogs.
#include "driver.h"

#include "qt/cp932.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cstring>

namespace {

// Test sources write their Japanese as UTF-8 literals, and this turns them into the QString the
// widgets and the conversions compare against.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }
// Gives the code page 932 bytes the toolkit takes and hands back, so expected values for
// `get_text` and `set_text` are built the same way the backend encodes and compare byte for byte.
std::string sjis(const char* utf8) { return to_cp932(u(utf8)); }

// A kind with the flags the program gives it: a one-line edit on the Tab round, the others off it.
struct Made {
    ControlKind kind;
    std::uint32_t flags;
};
constexpr Made kLine{ControlKind::single_line_edit, kControlVisible | kControlTabStop};
constexpr Made kLines{ControlKind::multi_line_edit, kControlVisible};
constexpr Made kButton{ControlKind::push_button, kControlVisible};
constexpr Made kList{ControlKind::drop_down_list, kControlVisible};
// Adds flags and keeps the kind, so a constant such as `kButton | kControlTabStop` can be spelled
// right in a call; being constexpr, it also works at compile time.
constexpr Made operator|(Made made, std::uint32_t flags) { return {made.kind, made.flags | flags}; }

// Creates a control through the toolkit, as the program would, and returns its handle; the id is
// how `s.control(id)`, `s.click(id)` and `focused_id()` find it afterwards.
ControlHandle make(ProgramRun& s, const std::string& caption, Made made, int x, int y, int w, int h,
                   int id) {
    // The request holds `caption.c_str()`, so the caption string must stay alive until
    // `create_control` returns, which it does here because it is a parameter.
    const ControlRequest request{made.kind, made.flags, caption.c_str(), x, y, w, h, id};
    return s.window().toolkit().create_control(request);
}

std::string got_text(ProgramRun& s, ControlHandle c, int capacity) {
    // `capacity` must not exceed these 64 bytes. Filling them with 'z' first means any byte
    // `get_text` did not write shows up in the result, so an exact match proves where the
    // terminator was placed.
    char out[64];
    std::memset(out, 'z', sizeof out);
    s.window().toolkit().get_text(c, out, capacity);
    return std::string(out);
}

}  // namespace

class BackendTest : public QObject {
    Q_OBJECT

private slots:
    // A character code page 932 cannot hold is dropped, as with the emoji and the character
    // outside JIS. The wave dash and the minus sign become the full-width forms that code page
    // has, and the NEC specials are kept.
    void texts_convert_at_the_edge_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("held");
        QTest::newRow("ascii") << u("abc 123") << u("abc 123");
        QTest::newRow("japanese") << u("勝負開始ｱｲ") << u("勝負開始ｱｲ");
        QTest::newRow("emoji") << u("A😀B") << u("AB");
        QTest::newRow("outside JIS") << u("𠮷野家") << u("野家");
        QTest::newRow("wave dash") << u("〜") << u("～");
        QTest::newRow("minus sign") << u("−5") << u("－5");
        QTest::newRow("NEC specials") << u("①Ⅰ髙") << u("①Ⅰ髙");
    }
    void texts_convert_at_the_edge() {
        QFETCH(QString, typed);
        QFETCH(QString, held);
        // The first check filters; the round trip then proves that what was kept encodes and
        // decodes back to itself.
        QCOMPARE(cp932_only(typed), held);
        const std::string bytes = to_cp932(held);
        QCOMPARE(from_cp932(bytes.data(), static_cast<int>(bytes.size())), held);
    }

    void bytes_decode_as_code_page_932() {
        QCOMPARE(to_cp932(u("交換→")), std::string("\x8c\xf0\x8a\xb7\x81\xa8"));
        QCOMPARE(from_cp932("\x8f\x9f\x95\x89"), u("勝負"));
        // A lone lead byte at the end shows as a replacement character, not as nothing.
        QCOMPARE(from_cp932("a\x81", 2), u("a\uFFFD"));
        // Byte 0x5C comes back as a backslash, so paths and text that use it survive the decode.
        QCOMPARE(from_cp932("\x5c"), u("\\"));
    }

    // Offsets are code page 932 bytes; positions are QString characters. Each of 交, 換 and → takes
    // two bytes, so 6 bytes give position 3 and 7 give 4. An offset inside 交 lands after it, at 1.
    // Half-width ｱ takes one byte, so 2 bytes cover ｱ and b. An offset past the end stops at the
    // length. With `crlf`, each line break counts two bytes, so 3 bytes cover "a", CR and LF,
    // giving position 2.
    void byte_offsets_become_positions_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<int>("position");
        QTest::newRow("after the arrow") << u("交換→abc") << 6 << false << 3;
        QTest::newRow("ascii after it") << u("交換→abc") << 7 << false << 4;
        QTest::newRow("inside a character") << u("交換") << 1 << false << 1;
        QTest::newRow("half-width kana") << u("ｱbc") << 2 << false << 2;
        QTest::newRow("past the end") << u("ab") << 9 << false << 2;
        QTest::newRow("CR LF counts two") << u("a\nb") << 3 << true << 2;
        QTest::newRow("start") << u("あ") << 0 << false << 0;
    }
    void byte_offsets_become_positions() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(bool, crlf);
        QFETCH(int, position);
        QCOMPARE(cp932_position(text, bytes, crlf), position);
    }

    void window_has_its_title_and_japanese_font() {
        ProgramRun s(false);
        QCOMPARE(s.window().windowTitle(), u("たいせんき ver0.05"));
        // Checks the family the font actually resolved to, not the one asked for, so a missing
        // font fails here.
        QCOMPARE(QFontInfo(s.window().font()).family(), u("IPAGothic"));
        // Qt's own dialogs and buttons speak Japanese.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u("キャンセル"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), u("ファイル名(&N):"));
        const QImage shot = s.window().grab().toImage();
        // Samples one pixel of a real render of the window, so the background is tested as drawn,
        // not as set.
        QCOMPARE(shot.pixelColor(400, 690), QColor(Qt::white));
    }

    void controls_stand_where_they_were_asked_to() {
        ProgramRun s(false);
        // A one-line edit asked for with a tab stop must get `Qt::StrongFocus`; kinds without one
        // must get `Qt::ClickFocus`, as checked below.
        make(s, sjis("名前"), kLine, 55, 40, 120, 22, 1000);
        make(s, sjis("勝負開始"), kButton | kControlTabStop, 20, 400, 100, 22, 200);
        make(s, "", kList | kControlTabStop, 70, 239, 200, 350, 300);
        make(s, sjis("一行目\r\n二行目"), kLines, 15, 280, 600, 100, 124);
        make(s, sjis("控"), kButton, 5, 70, 20, 20, 1100);

        auto* name = qobject_cast<QLineEdit*>(s.control(1000));
        QVERIFY(name);
        QCOMPARE(name->geometry(), QRect(55, 40, 120, 22));
        QCOMPARE(name->text(), u("名前"));
        QCOMPARE(name->focusPolicy(), Qt::StrongFocus);
        auto* start = qobject_cast<QPushButton*>(s.control(200));
        QVERIFY(start);
        QCOMPARE(start->geometry(), QRect(20, 400, 100, 22));
        QCOMPARE(start->text(), u("勝負開始"));
        auto* list = qobject_cast<QComboBox*>(s.control(300));
        QVERIFY(list);
        QVERIFY(!list->isEditable());
        // Closed, the list is one line high; 350 also counts the dropped list.
        QCOMPARE(list->geometry(), QRect(70, 239, 200, 24));
        auto* comment = qobject_cast<QPlainTextEdit*>(s.control(124));
        QVERIFY(comment);
        QCOMPARE(comment->geometry(), QRect(15, 280, 600, 100));
        // The CR LF pairs in the caption are stored as single `\n` breaks in the widget.
        QCOMPARE(comment->toPlainText(), u("一行目\n二行目"));
        QCOMPARE(comment->focusPolicy(), Qt::ClickFocus);
        auto* pick = qobject_cast<QPushButton*>(s.control(1100));
        QVERIFY(pick);
        QCOMPARE(pick->focusPolicy(), Qt::ClickFocus);
        QVERIFY(pick->isVisible());
        // What the window system would find at each control's centre is that control.
        for (const QtControl& c : s.window().controls()) {
            // `childAt` may return an inner widget such as an editor's viewport, so a hit on a
            // descendant of the control also counts.
            const QWidget* hit = s.window().childAt(c.widget->mapTo(&s.window(), c.widget->rect().center()));
            QVERIFY(hit == c.widget || c.widget->isAncestorOf(hit));
        }
    }

    // Capacity includes the terminator. "あいう" is 6 bytes, so 7 holds all of it. With 6, only 5
    // bytes fit, so the cut falls back to the last whole character, which gives "あい" (4 bytes).
    // With 2 or 1, no whole character fits and the result is empty.
    void get_text_cuts_on_whole_characters() {
        ProgramRun s(false);
        ControlHandle edit = make(s, sjis("あいう"), kLine, 0, 0, 100, 22, 1);
        QCOMPARE(got_text(s, edit, 7), sjis("あいう"));
        QCOMPARE(got_text(s, edit, 6), sjis("あい"));
        QCOMPARE(got_text(s, edit, 2), std::string());
        QCOMPARE(got_text(s, edit, 1), std::string());

        ControlHandle lines = make(s, "", kLines, 0, 30, 100, 60, 2);
        // CR LF is stored as `\n` in the widget and comes back as CR LF from `get_text`, including
        // the empty line between two breaks.
        s.window().toolkit().set_text(lines, "x\r\n\r\ny\r\n");
        QCOMPARE(qobject_cast<QPlainTextEdit*>(s.control(2))->toPlainText(), u("x\n\ny\n"));
        QCOMPARE(got_text(s, lines, 64), std::string("x\r\n\r\ny\r\n"));

        ControlHandle button = make(s, sjis("自分"), kButton, 0, 100, 60, 22, 201);
        s.window().toolkit().set_text(button, sjis("相手").c_str());
        QCOMPARE(got_text(s, button, 64), sjis("相手"));
    }

    // A null handle is accepted by every operation. Reads give -1 or an empty string, and no
    // control is created or removed.
    void no_control_takes_every_operation_as_nothing() {
        ProgramRun s(false);
        Toolkit& kit = s.window().toolkit();
        kit.set_text(nullptr, "x");
        kit.set_focus(nullptr);
        kit.select_range(nullptr, 0, 1);
        kit.add_item(nullptr, "x");
        kit.choose_item(nullptr, 0);
        QCOMPARE(kit.read_choice(nullptr), -1);
        QCOMPARE(got_text(s, nullptr, 8), std::string());
        kit.destroy_control(nullptr);
        QVERIFY(s.window().controls().empty());
    }

    void combobox_items_and_choice() {
        ProgramRun s(false);
        Toolkit& kit = s.window().toolkit();
        ControlHandle list = make(s, "", kList, 80, 60, 60, 350, 304);
        // An empty list has no choice and reads -1.
        QCOMPARE(kit.read_choice(list), -1);
        for (const char* name : {"普通", "晴れ", "雨", "霰", "砂嵐"}) kit.add_item(list, sjis(name).c_str());
        kit.choose_item(list, 2);
        QCOMPARE(kit.read_choice(list), 2);
        QCOMPARE(got_text(s, list, 64), sjis("雨"));
        // Item 9 is past the five items; the list is left with no choice rather than keeping item
        // 2.
        kit.choose_item(list, 9);
        QCOMPARE(kit.read_choice(list), -1);
        // The list opens below its box.
        auto* box = qobject_cast<QComboBox*>(s.control(304));
        s.click(304);
        QVERIFY(QTest::qWaitForWindowExposed(box->view()->window()));
        // The popup's top may sit one pixel above the box's bottom edge and still count as below
        // it.
        QVERIFY(box->view()->window()->geometry().top() >= box->mapToGlobal(QPoint(0, box->height())).y() - 1);
        QTest::keyClick(box->view(), Qt::Key_Escape);
        // The popup may hide after the key is handled, so the check retries until it is true.
        QTRY_VERIFY(!box->view()->window()->isVisible());
        // A user's choice reads back the same way.
        s.choose(304, 4);
        QCOMPARE(kit.read_choice(list), 4);
        QCOMPARE(s.text(304), u("砂嵐"));
    }

    void the_wheel_turns_a_list_only_while_it_has_the_focus() {
        ProgramRun s(false);
        Toolkit& kit = s.window().toolkit();
        ControlHandle list = make(s, "", kList | kControlTabStop, 80, 60, 60, 350, 304);
        for (const char* name : {"普通", "眠り", "毒"}) kit.add_item(list, sjis(name).c_str());
        kit.choose_item(list, 0);
        make(s, "", kLine, 200, 60, 100, 22, 1000);
        auto* box = qobject_cast<QComboBox*>(s.control(304));
        // Sends one wheel notch downward (an angle delta of -120) straight to the box's centre,
        // without going through the window.
        auto turn_down = [box] {
            const QPointF at(box->width() / 2, box->height() / 2);
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        };
        s.click(1000);
        QCOMPARE(s.focused_id(), 1000);
        // The wheel over a list without the focus neither changes its item nor takes the focus
        // from the edit.
        turn_down();
        QCOMPARE(kit.read_choice(list), 0);
        QCOMPARE(s.focused_id(), 1000);
        kit.set_focus(list);
        QCOMPARE(s.focused_id(), 304);
        turn_down();
        // With the focus, the same notch moves the choice from item 0 to item 1.
        QCOMPARE(kit.read_choice(list), 1);
    }

    void select_range_takes_byte_offsets() {
        ProgramRun s(false);
        Toolkit& kit = s.window().toolkit();
        ControlHandle edit = make(s, sjis("交換→"), kLine, 0, 0, 200, 22, 120);
        auto* line = qobject_cast<QLineEdit*>(s.control(120));
        kit.set_focus(edit);
        // Byte offset 6 is just after the arrow, so the cursor goes to character 3; equal ends
        // leave no selection.
        kit.select_range(edit, 6, 6);
        QCOMPARE(line->cursorPosition(), 3);
        QVERIFY(!line->hasSelectedText());
        kit.set_text(edit, sjis("交換→abc").c_str());
        kit.select_range(edit, 0, 6);
        QCOMPARE(line->selectedText(), u("交換→"));
        // What the user types next goes after the arrow.
        kit.select_range(edit, 6, 6);
        // Text committed through the input method replaces the empty selection at the cursor.
        s.commit(u("ピカ"));
        QCOMPARE(line->text(), u("交換→ピカabc"));

        ControlHandle lines = make(s, sjis("あ\r\nい"), kLines, 0, 30, 200, 60, 124);
        // あ takes bytes 0 to 2 and CR LF bytes 2 to 4, so bytes 4 to 6 are い.
        kit.select_range(lines, 4, 6);
        QCOMPARE(qobject_cast<QPlainTextEdit*>(s.control(124))->textCursor().selectedText(), u("い"));
    }

    // The tab stops are 9001, 9003, 9005 and 9007 (a one-line edit, or a control given
    // `kControlTabStop`). 9002, 9004 and 9006 have none, so Tab skips them.
    void tab_follows_creation_order_through_tab_stops() {
        ProgramRun s(false);
        // Created in an order unlike their places on the window.
        make(s, "", kLine, 300, 300, 100, 22, 9001);
        make(s, "b", kButton, 10, 10, 60, 22, 9002);
        make(s, "", kLine, 10, 40, 100, 22, 9003);
        make(s, "", kLines, 10, 70, 200, 60, 9004);
        make(s, "", kList | kControlTabStop, 500, 10, 60, 350, 9005);
        make(s, "", kList, 500, 100, 60, 350, 9006);
        make(s, "go", kButton | kControlTabStop, 600, 600, 60, 22, 9007);

        s.click(9001);
        QCOMPARE(s.focused_id(), 9001);
        // The last tab stop wraps around to the first, so the round visits 9001 and 9003 again.
        const int forward[] = {9003, 9005, 9007, 9001, 9003};
        for (int id : forward) {
            s.press(Qt::Key_Tab);
            QCOMPARE(s.focused_id(), id);
        }
        s.press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(s.focused_id(), 9001);
        // Backtab also moves backwards, from 9001 around to the last tab stop, 9007.
        s.press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(s.focused_id(), 9007);

        // Controls without a tab stop take the focus by click; Tab goes on from them.
        s.click(9002);
        QCOMPARE(s.focused_id(), 9002);
        // Tab from a control that took the focus by click goes to the next tab stop after it in
        // creation order: 9003 after 9002, and 9007 after 9006.
        s.press(Qt::Key_Tab);
        QCOMPARE(s.focused_id(), 9003);
        s.click(9006);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // closes the list again
        QCOMPARE(s.focused_id(), 9006);
        s.press(Qt::Key_Tab);
        QCOMPARE(s.focused_id(), 9007);

        // Tab in the multi-line edit leaves it and types nothing.
        s.click(9004);
        QCOMPARE(s.focused_id(), 9004);
        // Tab in the multi-line edit leaves it for 9005 and inserts no tab character, so its text
        // stays empty.
        s.press(Qt::Key_Tab);
        QCOMPARE(s.focused_id(), 9005);
        QCOMPARE(s.text(9004), QString());
    }

    void a_destroyed_control_gives_the_focus_back_to_the_window() {
        ProgramRun s(false);
        ControlHandle first = make(s, "", kLine, 10, 10, 100, 22, 1);
        make(s, "", kLine, 10, 40, 100, 22, 2);
        s.click(1);
        QPointer<QWidget> gone = s.control(1);
        // Destroying the focused control leaves the focus on the window itself, which
        // `focused_id()` reports as -1, and the id no longer finds a control.
        s.window().toolkit().destroy_control(first);
        QCOMPARE(s.focused_id(), -1);
        QVERIFY(!s.control(1));
        // The widget is deleted only when the deferred deletions run, after which the guarded
        // pointer is null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
        // From the window itself Tab starts at the first tab stop.
        s.press(Qt::Key_Tab);
        QCOMPARE(s.focused_id(), 2);
    }

    // Three ways in are checked: input method commit, typed keys and paste. From "A😀𠮷〜B" only
    // "A～B" is kept, the typed emoji is dropped, "C" is kept, and "x🎉y" pastes as "xy".
    void edits_refuse_characters_code_page_932_cannot_hold() {
        ProgramRun s(false);
        ControlHandle line = make(s, "", kLine, 10, 10, 300, 22, 1);
        ControlHandle lines = make(s, "", kLines, 10, 40, 300, 100, 2);
        for (int id : {1, 2}) {
            ControlHandle c = id == 1 ? line : lines;
            s.click(id);
            s.commit(u("A😀𠮷〜B"));
            s.key_text(u("😀"));
            s.key_text(u("C"));
            QGuiApplication::clipboard()->setText(u("x🎉y"));
            s.press(Qt::Key_V, Qt::ControlModifier);
            // What shows is what is stored.
            QCOMPARE(s.text(id), u("A～BCxy"));
            QCOMPARE(got_text(s, c, 64), sjis("A～BCxy"));
        }
        // A pasted CR LF is one line break, not two.
        QGuiApplication::clipboard()->setText(u("1\r\n2"));
        s.press(Qt::Key_V, Qt::ControlModifier);
        // The pasted CR LF becomes one break in the widget, which `get_text` gives back as one CR
        // LF.
        QCOMPARE(got_text(s, lines, 64), sjis("A～BCxy1\r\n2"));
    }

    void message_box_shows_the_notice_with_ok() {
        ProgramRun s(false);
        // The answer is set up before the call that opens the box. Its `seen()` lists the title,
        // the text and the button: here an empty title, the notice and OK.
        DialogAnswer answer = DialogAnswer::message();
        s.window().toolkit().show_message(sjis("3匹選出されていません").c_str(), "");
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen(), QStringList({u(""), u("3匹選出されていません"), u("OK")}));
    }

    // Qt would guess rich text from the markup: every notice and question shows it as typed.
    void message_boxes_show_markup_as_typed() {
        ProgramRun s(false);
        const QString markup = u("<b>Bold</b> & <i>it</i> <a href=\"x\">a</a><img src=\"y\">");
        {
            DialogAnswer answer = DialogAnswer::message();
            // The same markup is passed as both text and title; element 1 of `seen()` is the shown
            // text.
            s.window().toolkit().show_message(to_cp932(markup).c_str(), to_cp932(markup).c_str());
            QVERIFY(answer.answered());
            QCOMPARE(answer.seen().value(1), markup);
        }
        for (const bool yes : {true, false}) {
            DialogAnswer answer = DialogAnswer::question(yes);
            // `ask_yes_no` returns the button the answer pressed, for Yes and for No.
            QCOMPARE(s.window().toolkit().ask_yes_no(to_cp932(markup).c_str(), to_cp932(markup).c_str()), yes);
            QVERIFY(answer.answered());
            QCOMPARE(answer.seen().value(1), markup);
        }
    }

    void save_dialog_returns_native_path_and_title() {
        ProgramRun s(false);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir::setCurrent(dir.path()));
        const std::string title = sjis("保存");
        const std::string description = sjis("html形式ログ(*.htm)");
        const FileDialogRequest save{title.c_str(), description.c_str(), "*.htm;*.html", "html", false};
        // These buffers must keep their earlier contents whenever a dialog is refused or
        // cancelled, as the checks after each block show.
        char path[kDialogTextBytes] = "";
        char name[kDialogTextBytes] = "";
        {
            DialogAnswer answer = DialogAnswer::file(dir.filePath(u("対戦")));
            QVERIFY(s.window().toolkit().file_dialog(save, path, sizeof path, name, sizeof name));
            QVERIFY(answer.answered());
            // A save's name comes back as typed: the program adds the extension.
            QCOMPARE(answer.seen().mid(0, 5),
                     QStringList({u("保存"), u("html形式ログ(*.htm)"), QString(), u("save"), u("any")}));
            QCOMPARE(answer.seen().at(5), QString());  // the first dialog opens empty
        }
        // The path comes back in the file system's encoding, and `name` holds only the file name.
        QCOMPARE(QByteArray(path), QFile::encodeName(dir.filePath(u("対戦"))));
        QCOMPARE(QByteArray(name), QFile::encodeName(u("対戦")));

        // Before replacing a file the dialog asks, about the file the program writes: the name as
        // typed, or with the log's extension when typed without one. No keeps the dialog open.
        QFile existing(dir.filePath(u("対戦.html")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        // Both the name without an extension and the full existing name make the question about
        // 対戦.html. With No, `file_dialog` returns false and `path` keeps 対戦.
        for (const QString& typed : {dir.filePath(u("対戦")), existing.fileName()}) {
            DialogAnswer answer = DialogAnswer::file(typed);
            DialogAnswer question = DialogAnswer::question(false, true);
            QVERIFY(!s.window().toolkit().file_dialog(save, path, sizeof path, name, sizeof name));
            QVERIFY(answer.answered());
            QVERIFY(question.answered());
            QCOMPARE(answer.seen().at(5), u("対戦"));  // opened on what the last dialog chose
            QCOMPARE(answer.seen().at(6), dir.path());
            QCOMPARE(question.seen().at(0), u("保存"));
            QVERIFY2(question.seen().at(1).startsWith(u("対戦.html")), qPrintable(question.seen().at(1)));
            QCOMPARE(question.seen().at(2), u("No first"));
        }
        QCOMPARE(QByteArray(path), QFile::encodeName(dir.filePath(u("対戦"))));
        // Yes takes the name.
        {
            DialogAnswer answer = DialogAnswer::file(existing.fileName());
            DialogAnswer question = DialogAnswer::question(true);
            QVERIFY(s.window().toolkit().file_dialog(save, path, sizeof path, name, sizeof name));
            QVERIFY(question.answered());
        }
        // With Yes, the existing file's full name is taken as typed.
        QCOMPARE(QByteArray(path), QFile::encodeName(dir.filePath(u("対戦.html"))));
        // A name whose file is not there yet is taken without a question.
        {
            DialogAnswer answer = DialogAnswer::file(dir.filePath(u("新しい")));
            DialogAnswer question = DialogAnswer::question(true);
            QVERIFY(s.window().toolkit().file_dialog(save, path, sizeof path, name, sizeof name));
            QVERIFY(answer.answered());
            QVERIFY(!question.answered());
            // The dialog opens on the name the previous dialog chose, 対戦.html.
            QCOMPARE(answer.seen().at(5), u("対戦.html"));
        }
        QCOMPARE(QByteArray(path), QFile::encodeName(dir.filePath(u("新しい"))));

        // Cancelling reports it and leaves the texts as they were.
        {
            // A cancel leaves `path` as the last accepted choice, 新しい.
            DialogAnswer answer = DialogAnswer::file(QString(), true);
            QVERIFY(!s.window().toolkit().file_dialog(save, path, sizeof path, name, sizeof name));
            QVERIFY(answer.answered());
        }
        QCOMPARE(QByteArray(path), QFile::encodeName(dir.filePath(u("新しい"))));
    }

    void load_dialog_takes_only_existing_files() {
        ProgramRun s(false);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(u("log.txt"));
        // `write_file` reports success as `WriteFailure::none`; the file gives the load dialog
        // something that exists.
        QVERIFY(s.window().toolkit().write_file(QFile::encodeName(log).constData(), "abc\r\n") == WriteFailure::none);
        const std::string title = sjis("開く");
        const std::string description = sjis("txt形式ログ(*.txt)");
        const FileDialogRequest load{title.c_str(), description.c_str(), "*.txt", "txt", true};
        char path[kDialogTextBytes] = "";
        char name[kDialogTextBytes] = "";
        DialogAnswer answer = DialogAnswer::file(log);
        QVERIFY(s.window().toolkit().file_dialog(load, path, sizeof path, name, sizeof name));
        QVERIFY(answer.answered());
        QCOMPARE(answer.seen().mid(0, 5),
                 QStringList({u("開く"), u("txt形式ログ(*.txt)"), u("txt"), u("open"), u("existing")}));
        QCOMPARE(QByteArray(path), QFile::encodeName(log));
        std::string bytes;
        QVERIFY(s.window().toolkit().read_file(path, bytes));
        QCOMPARE(bytes, std::string("abc\r\n"));
        // `read_file` returns false for a name with no file.
        QVERIFY(!s.window().toolkit().read_file(QFile::encodeName(dir.filePath(u("none"))).constData(), bytes));
    }
};

BATTLENOTE_QT_TEST_MAIN(BackendTest)
#include "backend_test.moc"
