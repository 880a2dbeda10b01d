// The program end to end through its real Qt widgets: a match typed in from the entry screen,
// saved through the real file dialog in all three formats, loaded back and continued; Tab on
// both screens, the refusal to start, the marks and preset moves; screenshots of both screens.
#include "driver.h"

#include "qt/cp932.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The texts of one match: the example match's placeholders and what the user types for them.
using Names = std::map<QString, QString>;

Names literal_names() {
    Names n;
    for (const char* key : {"P", "Q", "X", "Y", "Z"}) n[u(key)] = u(key);
    for (int k = 0; k < 6; ++k) {
        for (const char* side : {"A", "I", "B"}) n[u(side) + QString::number(k)] = u(side) + QString::number(k);
    }
    for (int m = 1; m <= 4; ++m) n[QStringLiteral("M%1").arg(m)] = QStringLiteral("M%1").arg(m);
    return n;
}

Names japanese_names() {
    Names n;
    n[u("P")] = u("たろう");
    n[u("Q")] = u("ジロー");
    n[u("X")] = u("雨パで行く\n様子見から");
    n[u("Y")] = u("読み勝ち！\n次は交代");
    n[u("Z")] = u("こんらん");
    const char* own[] = {"いぬ", "ねこ", "とり", "さかな", "うま", "くま"};
    const char* items[] = {"木の実", "お守り", "", "石", "羽根", "角"};
    const char* theirs[] = {"きつね", "たぬき", "さる", "しか", "へび", "かめ"};
    for (int k = 0; k < 6; ++k) {
        n[QStringLiteral("A%1").arg(k)] = u(own[k]);
        n[QStringLiteral("I%1").arg(k)] = u(items[k]);
        n[QStringLiteral("B%1").arg(k)] = u(theirs[k]);
    }
    n[u("M1")] = u("たいあたり");
    n[u("M2")] = u("ひっかく");
    n[u("M3")] = u("かみつく");
    n[u("M4")] = u("まもる");
    return n;
}

// The expected text log of the stored example with its placeholders replaced by names; the
// log holds ASCII letters only in the placeholders.
std::string expected_with(const std::string& example, const Names& names) {
    QString text = decode_cp932(example);
    static const QRegularExpression token(QStringLiteral("(?<![A-Za-z0-9])([A-Z][0-9]?)(?![A-Za-z0-9])"));
    QString out;
    qsizetype at = 0;
    for (auto m = token.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch hit = m.next();
        out += text.mid(at, hit.capturedStart() - at);
        QString name = names.at(hit.captured(1));
        out += name.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        at = hit.capturedEnd();
    }
    out += text.mid(at);
    return to_cp932(out);
}

std::string fixture(const char* name) {
    return read_bytes(QStringLiteral(BATTLENOTE_FIXTURES "/") + QLatin1String(name));
}

void enter_example_teams(ProgramRun& s, const Names& n) {
    s.type(1000, n.at(u("P")));
    s.type(1001, n.at(u("Q")));
    for (int k = 0; k < 6; ++k) {
        s.type(100 + k, n.at(QStringLiteral("A%1").arg(k)));
        s.type(106 + k, n.at(QStringLiteral("I%1").arg(k)));
        s.type(112 + k, n.at(QStringLiteral("B%1").arg(k)));
    }
    s.type(124, n.at(u("X")));
    s.click(1104);
    s.click(1100);
    s.click(1102);
    s.click(1303);
}

// Turn 1 with the user first, its end state (A4 at 60 poisoned, B3 at 75 with Z), on to turn 2;
// turn 2 in rain with the opponent first and a comment, left on screen.
void play_example_turns(ProgramRun& s, const Names& n) {
    s.type(120, n.at(u("M1")));
    s.type(121, n.at(u("M2")));
    s.choose(302, 2);
    s.type(126, u("60"));
    s.type(127, u("75"));
    s.type(123, n.at(u("Z")));
    s.click(203);
    s.choose(304, 2);
    s.click(201);
    s.type(120, n.at(u("M3")));
    s.type(121, n.at(u("M4")));
    s.type(124, n.at(u("Y")));
}

// Saves through the button and the real dialog, typing name into the file name field.
bool save(ProgramRun& s, int id, const QString& name) {
    DialogAnswer answer = DialogAnswer::file(name);
    s.click(id);
    return answer.answered();
}

// Writes a file of the test's own, whole; false when it could not.
bool put_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Loads a log through "ファイルから読み込み" and the real dialog; with notice, the one notice
// that follows is answered and its text kept there.
bool load(ProgramRun& s, const QString& path, QString* notice = nullptr) {
    DialogAnswer answer = DialogAnswer::file(path);
    std::unique_ptr<DialogAnswer> shown;
    if (notice) shown = std::make_unique<DialogAnswer>(DialogAnswer::message());
    s.click(207);
    if (!answer.answered() || (shown && !shown->answered())) return false;
    if (shown) *notice = shown->seen().at(1);
    return true;
}

// True when the window shows text painted with its top-left corner at (x, y) and nothing
// else right after it: the same text drawn alone gives the same pixels.
bool shows_text(ProgramRun& s, int x, int y, const QString& text) {
    const QImage shot = s.window().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QFontMetrics metrics(s.window().font());
    const QRect area(x, y, metrics.horizontalAdvance(text) + 2, metrics.height());
    QImage expected(area.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter painter(&expected);
    painter.setFont(s.window().font());
    painter.setPen(Qt::black);
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.end();
    return shot.copy(area) == expected;
}

void save_screenshot(ProgramRun& s, const char* name) {
    const QString path = QStringLiteral(BATTLENOTE_OUTPUT "/") + QLatin1String(name);
    if (!s.window().grab().save(path)) qWarning("could not write %s", name);
}

// Every character of the texts has a glyph in the face in use, and two different kanji do not
// come out as the same box.
bool draws_japanese(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    for (const QString& text : texts) {
        for (const char32_t c : text.toUcs4()) {
            if (c > 0x7F && !metrics.inFontUcs4(c)) {
                qWarning() << "no glyph for" << QString::fromUcs4(&c, 1) << "in" << QFontInfo(font).family();
                return false;
            }
        }
    }
    const auto draw = [&](const QString& text) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(QPoint(4, 30), text);
        return image;
    };
    return draw(u("勝")) != draw(u("負"));
}

std::string player_file() {
    QString lines = u("たろう\n");
    const char* own[] = {"いぬ", "ねこ", "とり", "さかな", "うま", "くま"};
    for (int k = 0; k < 6; ++k) {
        lines += u(own[k]) + u("\n持ち物") + QString::number(k) + u("\n");
        for (int j = 1; j <= 4; ++j) lines += u(own[k]) + u("の技") + QString::number(j) + u("\r\n");
        // A move with the ampersand a button would take for the mark of its next letter.
        if (k == 4) lines.replace(u("うまの技4"), u("R&D"));
    }
    return to_cp932(lines);
}

}  // namespace

class MatchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;

private slots:
    // Each test runs the program in a folder of its own, as its working directory.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QVERIFY(QDir::setCurrent(folder_->path()));
    }
    void cleanup() {
        QDir::setCurrent(QDir::tempPath());
        folder_.reset();
    }

    void entry_screen_tabs_in_order_and_refuses_two_picks() {
        ProgramRun s;
        s.click(1000);
        std::vector<int> order;
        for (int k = 0; k < 6; ++k) order.insert(order.end(), {100 + k, 106 + k, 1100 + k, 1300 + k});
        order.insert(order.end(), {1001, 112, 113, 114, 115, 116, 117, 200, 207, 124, 1000});
        for (int id : order) {
            s.press(Qt::Key_Tab);
            QCOMPARE(s.focused_id(), id);
        }
        s.type(100, u("いぬ"));
        s.click(1104);
        s.click(1100);
        QCOMPARE(s.text(1104), u("１"));
        QCOMPARE(s.text(1100), u("２"));
        {
            DialogAnswer answer = DialogAnswer::message();
            s.click(200);
            QVERIFY(answer.answered());
            QCOMPARE(answer.seen(), QStringList({QString(), u("3匹選出されていません"), u("OK")}));
        }
        // Still the entry screen, with what was typed.
        QCOMPARE(s.text(100), u("いぬ"));
        QVERIFY(s.control(200));
        QVERIFY(!s.control(120));
        QVERIFY(shows_text(s, 10, 10, u("0ターン目")));
        // The third pick lets it start.
        s.click(1102);
        s.click(200);
        QVERIFY(!s.control(200));
        QVERIFY(!s.control(1000));
        QVERIFY(s.control(120));
        QVERIFY(shows_text(s, 10, 10, u("1ターン目")));
    }

    // Choosing another creature in play shows its own latest state; what the user typed stays;
    // the program's own choice, on a move back, shows the stored turn.
    void values_follow_the_chosen_creature() {
        ProgramRun s;
        const Names n = literal_names();
        enter_example_teams(s, n);
        s.click(200);
        s.type(127, u("40"));
        s.choose(303, 1);
        s.type(123, u("Z"));
        s.click(203);
        auto* status = qobject_cast<QComboBox*>(s.control(303));
        QVERIFY(status);
        s.choose(301, 5);  // B3 faints, B5 comes in: never in play
        QCOMPARE(s.text(127), u("100"));
        QCOMPARE(status->currentIndex(), 0);
        QCOMPARE(s.text(123), QString());
        s.choose(301, 3);  // back to B3, as it began turn 2
        QCOMPARE(s.text(127), u("40"));
        QCOMPARE(status->currentIndex(), 1);
        QCOMPARE(s.text(123), u("Z"));
        s.type(127, u("15"));
        s.choose(301, 4);
        QCOMPARE(s.text(127), u("15"));  // typed: the user's
        QCOMPARE(status->currentIndex(), 0);
        QCOMPARE(s.text(123), QString());
        s.click(203);
        QCOMPARE(s.program().state.opponent_team[4].hp_percent[2], 15);
        s.click(205);  // turn 2 again: the stored end state, B4 at 15
        QCOMPARE(qobject_cast<QComboBox*>(s.control(301))->currentIndex(), 4);
        QCOMPARE(s.text(127), u("15"));
        s.choose(301, 3);
        QCOMPARE(s.text(127), u("40"));
    }

    void turn_screen_tabs_marks_and_preset_moves() {
        const std::string bytes = player_file();
        QVERIFY(put_file(QStringLiteral("player.txt"), QByteArray::fromStdString(bytes)));
        ProgramRun s;
        // player.txt in the working folder has filled the user's side.
        QCOMPARE(s.text(1000), u("たろう"));
        QCOMPARE(s.text(104), u("うま"));
        QCOMPARE(s.text(110), u("持ち物4"));
        s.click(1104);
        s.click(1100);
        s.click(1102);
        s.click(200);
        QCOMPARE(s.text(1200), u("うまの技1"));
        // The move with "&" shows as typed ("&&" is Qt's way to show one) and gives the button no
        // Alt shortcut; a click enters it as typed.
        QCOMPARE(s.text(1203), u("R&&D"));
        QVERIFY(qobject_cast<QPushButton*>(s.control(1203))->shortcut().isEmpty());
        s.click(1203);
        QCOMPARE(s.text(120), u("R&D"));

        s.click(120);
        const int order[] = {201, 121, 300, 302, 122, 126, 301, 303, 123, 127, 124, 203, 205, 204,
                             206, 208, 1200, 1201, 1202, 1203, 1400, 1401, 1402, 1403, 304, 201, 120};
        for (int id : order) {
            s.press(Qt::Key_Tab);
            QCOMPARE(s.focused_id(), id);
        }
        s.press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(s.focused_id(), 201);  // the first row's, made just before 120
        QCOMPARE(s.focused_nth(), 0);

        // The user's side acts first: a preset move fills the first row and moves on.
        s.click(1201);
        QCOMPARE(s.text(120), u("うまの技2"));
        QCOMPARE(s.focused_id(), 121);
        // Either 201 button swaps the sides; then the second row is the user's.
        s.click(201, 0);
        QCOMPARE(s.text(201, 0), u("相手"));
        QCOMPARE(s.text(201, 1), u("自分"));
        s.click(1202);
        QCOMPARE(s.text(121), u("うまの技3"));
        QCOMPARE(s.focused_id(), 120);
        s.click(201, 1);
        QCOMPARE(s.text(201, 0), u("自分"));
        QCOMPARE(s.text(201, 1), u("相手"));

        // A switch mark replaces the row and leaves the caret after the arrow.
        s.click(1400);
        QCOMPARE(s.focused_id(), 120);
        s.commit(u("さかな"));
        QCOMPARE(s.text(120), u("交換→さかな"));
        // A failure mark appends and moves to the other row.
        s.click(1403);
        QCOMPARE(s.text(121), u("うまの技3→失敗"));
        QCOMPARE(s.focused_id(), 120);
        s.click(1402);
        s.click(1402);
        QCOMPARE(s.text(120), u("交換→さかな→失敗→失敗"));
        QCOMPARE(s.focused_id(), 121);
        s.click(1401);
        QCOMPARE(s.text(121), u("交換→"));
    }

    void example_match_saves_as_text_wiki_and_html_logs() {
        ProgramRun s;
        const Names names = literal_names();
        enter_example_teams(s, names);
        s.click(200);
        play_example_turns(s, names);
        // Three saves in a row: each stores turn 2 and stays on it, every control as it was. A
        // name typed without extension gets the format's own.
        QVERIFY(save(s, 204, QDir::current().filePath(u("example.txt"))));
        QVERIFY(shows_text(s, 10, 10, u("2ターン目")));
        QCOMPARE(s.text(120), u("M3"));
        QCOMPARE(s.text(124), u("Y"));
        QCOMPARE(s.text(201, 0), u("相手"));
        QVERIFY(save(s, 206, QDir::current().filePath(u("example-wiki"))));
        // The next dialog opens on the name as it was typed.
        QCOMPARE(QByteArray(s.program().dialog_path), QFile::encodeName(QDir::current().filePath(u("example-wiki"))));
        QVERIFY(save(s, 208, QDir::current().filePath(u("example"))));
        QVERIFY(shows_text(s, 10, 10, u("2ターン目")));
        QCOMPARE(s.program().state.current_turn, 2);
        QCOMPARE(s.text(121), u("M4"));
        QCOMPARE(s.text(126), u("60"));
        QCOMPARE(QDir::current().entryList(QDir::Files),
                 QStringList({u("example-wiki.txt"), u("example.html"), u("example.txt")}));

        const struct {
            const char* written;
            const char* expected;
        } logs[] = {{"example.txt", "example.txt"},
                    {"example-wiki.txt", "example.wiki.txt"},
                    {"example.html", "example.html"}};
        for (const auto& log : logs) {
            const std::string expected = fixture(log.expected);
            QVERIFY2(!expected.empty(), log.expected);
            const std::string got = read_bytes(QLatin1String(log.written));
            QVERIFY2(got == expected, qPrintable(QLatin1String(log.written) + QLatin1String(": ") +
                                                 first_difference(got, expected)));
        }
    }

    // A save onto an existing log asks first: No keeps the file byte for byte and changes
    // nothing, Yes replaces it. A name typed without an extension is asked about as the file the
    // program writes, the name with the extension.
    void saving_onto_an_existing_log_asks_first() {
        ProgramRun s;
        const Names names = literal_names();
        enter_example_teams(s, names);
        s.click(200);
        play_example_turns(s, names);
        const QString log = QDir::current().filePath(u("example.txt"));
        QVERIFY(save(s, 204, log));
        const std::string first = read_bytes(log);
        QVERIFY2(first == fixture("example.txt"), qPrintable(first_difference(first, fixture("example.txt"))));

        s.type(120, u("M3 again"));
        for (const auto& [id, typed] : {std::pair{204, log}, std::pair{206, QDir::current().filePath(u("example"))}}) {
            DialogAnswer answer = DialogAnswer::file(typed);
            DialogAnswer question = DialogAnswer::question(false, true);
            s.click(id);
            QVERIFY(answer.answered());
            QVERIFY(question.answered());
            QVERIFY2(question.seen().at(1).startsWith(u("example.txt")), qPrintable(question.seen().at(1)));
            QVERIFY(read_bytes(log) == first);
            QCOMPARE(QByteArray(s.program().state.turns[1].first_action), QByteArray("M3"));
        }
        QCOMPARE(QDir::current().entryList(QDir::Files), QStringList({u("example.txt")}));

        DialogAnswer answer = DialogAnswer::file(QDir::current().filePath(u("example")));
        DialogAnswer question = DialogAnswer::question(true);
        s.click(204);
        QVERIFY(question.answered());
        std::string expected = fixture("example.txt");
        expected.replace(expected.find("M3\r\n"), 2, "M3 again");
        const std::string replaced = read_bytes(log);
        QVERIFY2(replaced == expected, qPrintable(first_difference(replaced, expected)));
        QCOMPARE(QDir::current().entryList(QDir::Files), QStringList({u("example.txt")}));
    }

    // A save that fails says which file and why, in the user's language, and keeps the file.
    void a_failed_save_names_the_file_and_why() {
        ProgramRun s;
        enter_example_teams(s, literal_names());
        s.click(200);
        const QString log = QDir::current().filePath(u("読み取り専用.txt"));
        QVERIFY(put_file(log, "kept"));
        QVERIFY(QFile::setPermissions(log, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        DialogAnswer answer = DialogAnswer::file(log);
        DialogAnswer question = DialogAnswer::question(true);
        DialogAnswer notice = DialogAnswer::message();
        s.click(204);
        QVERIFY(answer.answered());
        QVERIFY(question.answered());
        QVERIFY(notice.answered());
        QCOMPARE(notice.seen().at(1), log + u("に書き込めません: 書き込みが許可されていません"));
        QCOMPARE(read_bytes(log), std::string("kept"));
    }

    void japanese_match_saves_loads_back_and_goes_on() {
        const Names names = japanese_names();
        const QString log = QDir::current().filePath(u("対戦記録.txt"));
        {
            ProgramRun s;
            enter_example_teams(s, names);
            QVERIFY(shows_text(s, 10, 250, u("選出コメント")));
            QVERIFY(shows_text(s, 134, 190, u("＠")));
            save_screenshot(s, "entry_screen.png");
            QVERIFY(QFontInfo(s.window().font()).family() == u("IPAGothic"));
            QVERIFY(draws_japanese(s.window().font(),
                                   {u("0ターン目自分相手＠選出コメント控勝負開始ファイルから読み込み先発"),
                                    u("行動前天気:先攻後攻行動後状態:その他の状態:コメント:HP:"),
                                    u("ターンを進める戻すファイルに出力wiki形式でhtml交換→失敗普通晴れ雨霰砂嵐眠り毒麻痺火傷凍り毒々１２３")}));
            s.click(200);
            QVERIFY(shows_text(s, 30, 85, u("自分:うま＠羽根 100％ 普通 ")));
            QVERIFY(shows_text(s, 30, 105, u("相手:しか 100％ 普通 ")));
            play_example_turns(s, names);
            save_screenshot(s, "turn_screen.png");
            QVERIFY(save(s, 204, log));
            const std::string expected = expected_with(fixture("example.txt"), names);
            const std::string got = read_bytes(log);
            QVERIFY2(got == expected, qPrintable(first_difference(got, expected)));
        }
        // A new run loads it: loaded turn 1 on screen, its start state in the panel.
        ProgramRun s;
        QVERIFY(load(s, log));
        QVERIFY(!s.control(207));
        QVERIFY(shows_text(s, 10, 10, u("1ターン目")));
        QVERIFY(shows_text(s, 30, 85, u("自分:うま＠羽根 100％ 普通 ")));
        QVERIFY(shows_text(s, 30, 105, u("相手:しか 100％ 普通 ")));
        QCOMPARE(s.text(120), u("たいあたり"));
        QCOMPARE(s.text(121), u("ひっかく"));
        QCOMPARE(s.text(201, 0), u("自分"));
        QCOMPARE(s.text(304), u("普通"));
        // Turn 1's end state is turn 2's start.
        QCOMPARE(s.text(300), u("うま＠羽根"));
        QCOMPARE(s.text(302), u("毒"));
        QCOMPARE(s.text(126), u("60"));
        QCOMPARE(s.text(127), u("75"));
        QCOMPARE(s.text(123), u("こんらん"));
        s.click(203);
        QVERIFY(shows_text(s, 30, 85, u("自分:うま＠羽根 60％ 毒 ")));
        QVERIFY(shows_text(s, 30, 105, u("相手:しか 75％ 普通 こんらん")));
        QCOMPARE(s.text(201, 0), u("相手"));
        QCOMPARE(s.text(124), u("読み勝ち！\n次は交代"));
        // And goes on: a third turn, saved over the same file once the user says Yes.
        s.click(203);
        s.type(120, u("でんき"));
        {
            DialogAnswer replace = DialogAnswer::question(true);
            QVERIFY(save(s, 204, log));
            QVERIFY(replace.answered());
        }
        const std::string before = expected_with(fixture("example.txt"), names);
        const std::string after = read_bytes(log);
        QVERIFY(after.compare(0, before.size(), before) == 0);
        QVERIFY2(decode_cp932(after.substr(before.size())).startsWith(u("\r\n【3ターン目(雨)】\r\n")),
                 qPrintable(decode_cp932(after.substr(before.size()))));
        // The opponent still acts first, as on turn 2.
        QVERIFY2(decode_cp932(after).endsWith(u("相手＞でんき\r\n自分＞\r\n")),
                 qPrintable(decode_cp932(after.substr(before.size()))));
    }

    // A log as Windows Notepad saves one, UTF-16 with a byte-order mark, holding a character code
    // page 932 lacks: it loads, one notice says a character became ？, and a save writes ？.
    void a_log_in_utf16_loads_with_a_notice_of_replaced_characters() {
        const Names names = japanese_names();
        QString text = decode_cp932(expected_with(fixture("example.txt"), names));
        text.replace(u("様子見から"), u("様子見から한"));
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar c : text) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        const QString log = QDir::current().filePath(u("notepad.txt"));
        QVERIFY(put_file(log, bytes));

        ProgramRun s;
        QString notice;
        QVERIFY(load(s, log, &notice));
        QCOMPARE(notice, u("一部の文字は変換できないため「？」に置き換えました"));
        QVERIFY(shows_text(s, 10, 10, u("1ターン目")));
        QVERIFY(shows_text(s, 30, 85, u("自分:うま＠羽根 100％ 普通 ")));
        QCOMPARE(s.text(120), u("たいあたり"));
        QVERIFY(save(s, 204, QDir::current().filePath(u("again.txt"))));
        std::string expected = expected_with(fixture("example.txt"), names);
        const std::string line = to_cp932(u("様子見から"));
        expected.insert(expected.find(line) + line.size(), to_cp932(u("？")));
        const std::string got = read_bytes(QDir::current().filePath(u("again.txt")));
        QVERIFY2(got == expected, qPrintable(first_difference(got, expected)));
    }

    // A log re-saved in UTF-8 without a mark by an editor that cut its last character, with a
    // selection comment line that begins like a turn heading and holds 、y (whose UTF-8 form
    // holds the code page 932 bytes of 【): every line stays where it was, the cut character
    // becomes ？ with the notice, and a save writes the log as it was.
    void a_utf8_log_with_a_note_like_a_heading_and_a_cut_character_loads_whole() {
        const Names names = japanese_names();
        QString text = decode_cp932(expected_with(fixture("example.txt"), names));
        text.replace(u("様子見から"), u("様子見から\r\n【2ターン目の反省】、y"));
        QByteArray bytes = text.toUtf8();
        bytes.append("\xE3\x81", 2);
        const QString log = QDir::current().filePath(u("utf8.txt"));
        QVERIFY(put_file(log, bytes));

        ProgramRun s;
        QString notice;
        QVERIFY(load(s, log, &notice));
        QCOMPARE(notice, u("一部の文字は変換できないため「？」に置き換えました"));
        QVERIFY(shows_text(s, 10, 10, u("1ターン目")));
        QCOMPARE(s.text(304), u("普通"));
        s.click(203);
        QVERIFY(shows_text(s, 30, 85, u("自分:うま＠羽根 60％ 毒 ")));
        QCOMPARE(s.text(124), u("読み勝ち！\n次は交代\n？"));
        QVERIFY(save(s, 204, QDir::current().filePath(u("again.txt"))));
        const std::string expected = to_cp932(text + u("？\r\n"));
        const std::string got = read_bytes(QDir::current().filePath(u("again.txt")));
        QVERIFY2(got == expected, qPrintable(first_difference(got, expected)));
    }

    // The example log with a last comment of a line cut after the lead byte of み and the file
    // cut after a lead byte: each half character shows as "・" and is saved as one, as on every
    // backend.
    void a_log_cut_after_a_lead_byte_loads_and_saves_with_middle_dots() {
        std::string cut = fixture("example.txt");
        QVERIFY(cut.size() > 3 && cut.compare(cut.size() - 3, 3, "Y\r\n") == 0);
        cut.replace(cut.size() - 3, 3, to_cp932(u("読")) + "\x82\r\nY\x82");
        const QString log = QDir::current().filePath(u("cut.txt"));
        QVERIFY(put_file(log, QByteArray::fromStdString(cut)));

        ProgramRun s;
        QVERIFY(load(s, log));
        s.click(203);
        QCOMPARE(s.text(124), u("読・\nY・"));
        const QString saved = QDir::current().filePath(u("saved.txt"));
        QVERIFY(save(s, 204, saved));
        std::string expected = fixture("example.txt");
        expected.replace(expected.size() - 3, 3, to_cp932(u("読・\r\nY・\r\n")));
        const std::string got = read_bytes(saved);
        QVERIFY2(got == expected, qPrintable(first_difference(got, expected)));
    }

    // HP typed with the input method on comes as full-width digits and is stored as its number;
    // the title names the text log once it is saved, with "*" after a change.
    void hp_in_full_width_digits_and_the_title() {
        ProgramRun s;
        const QString name = u("たいせんき ver0.05");
        QCOMPARE(s.window().windowTitle(), name);
        enter_example_teams(s, literal_names());
        s.click(200);
        s.type(126, u("６０"));
        s.type(127, u("1０0"));
        s.click(203);
        QVERIFY(shows_text(s, 30, 85, u("自分:A4＠I4 60％ 普通 ")));
        QVERIFY(shows_text(s, 30, 105, u("相手:B3 100％ 普通 ")));
        QCOMPARE(s.window().windowTitle(), name);
        QVERIFY(save(s, 204, QDir::current().filePath(u("試合1"))));
        const QString log = decode_cp932(read_bytes(QDir::current().filePath(u("試合1.txt"))));
        QVERIFY2(log.contains(u("【2ターン目(普通)】\r\n自分:A4＠I4 60％ 普通 \r\n相手:B3 100％ 普通 \r\n")),
                 qPrintable(log));
        QCOMPARE(s.window().windowTitle(), u("試合1.txt - ") + name);
        s.type(120, u("M1"));
        QCOMPARE(s.window().windowTitle(), u("*試合1.txt - ") + name);
    }

    // The keyboard alone picks and starts (Enter and Space press the focused button); Ctrl+O,
    // Ctrl+Enter and Ctrl+S act wherever the focus is, the comment taking no line break from
    // Ctrl+Enter; the HP edits ask the input method for digits.
    void keyboard_picks_starts_and_takes_the_shortcuts() {
        ProgramRun s;
        s.click(1000);
        for (int i = 0; i < 3; ++i) s.press(Qt::Key_Tab);
        QCOMPARE(s.focused_id(), 1100);
        s.press(Qt::Key_Return);
        for (int i = 0; i < 4; ++i) s.press(Qt::Key_Tab);
        QCOMPARE(s.focused_id(), 1101);
        s.press(Qt::Key_Space);
        for (int i = 0; i < 4; ++i) s.press(Qt::Key_Tab);
        QCOMPARE(s.focused_id(), 1102);
        s.press(Qt::Key_Enter, Qt::KeypadModifier);
        s.press(Qt::Key_Tab);
        QCOMPARE(s.focused_id(), 1302);
        s.press(Qt::Key_Return);
        QCOMPARE(s.text(1100) + s.text(1101) + s.text(1102), u("１２３"));
        QCOMPARE(s.text(1302), u("先発"));
        {
            DialogAnswer answer = DialogAnswer::file(QString(), true);
            s.press(Qt::Key_O, Qt::ControlModifier);
            QVERIFY(answer.answered());
            QCOMPARE(answer.seen().value(3), QStringLiteral("open"));
        }
        s.click(117);
        s.press(Qt::Key_Tab);
        QCOMPARE(s.focused_id(), 200);
        s.press(Qt::Key_Return);
        QVERIFY(s.control(203));
        QCOMPARE(s.program().state.turns[0].opponent_active, 2);

        for (int id : {126, 127}) {
            QVERIFY(qobject_cast<QLineEdit*>(s.control(id))->inputMethodHints() & Qt::ImhDigitsOnly);
        }
        QCOMPARE(qobject_cast<QLineEdit*>(s.control(122))->inputMethodHints(), Qt::ImhNone);

        s.type(124, QStringLiteral("C"));
        s.press(Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(s.program().state.current_turn, 2);
        QCOMPARE(s.text(124), QString());
        s.type(120, QStringLiteral("M2"));
        const QString path = QDir::current().filePath(QStringLiteral("keys"));
        {
            DialogAnswer answer = DialogAnswer::file(path);
            s.press(Qt::Key_S, Qt::ControlModifier);
            QVERIFY(answer.answered());
            QCOMPARE(answer.seen().value(3), QStringLiteral("save"));
        }
        const QString log = decode_cp932(read_bytes(path + QStringLiteral(".txt")));
        QVERIFY2(log.contains(u("\r\nC\r\n\r\n【2ターン目")) && log.contains(u("＞M2\r\n")), qPrintable(log));
        // On the turn screen Ctrl+O has nothing to load with.
        {
            DialogAnswer answer = DialogAnswer::file(QString(), true);
            s.press(Qt::Key_O, Qt::ControlModifier);
            QVERIFY(!answer.answered());
        }
    }

    // "|" and "ポ|ケ" typed into every text of the match: every row of the wiki log's table keeps
    // its three cells, each showing the text as typed.
    void wiki_log_keeps_every_bar_inside_its_cell() {
        ProgramRun s;
        Names names = literal_names();
        for (auto& [key, text] : names) text += u("|ポ|ケ");
        enter_example_teams(s, names);
        s.click(200);
        play_example_turns(s, names);
        QVERIFY(save(s, 206, QDir::current().filePath(u("bars.txt"))));
        const QStringList lines = decode_cp932(read_bytes(QDir::current().filePath(u("bars.txt")))).split(u("\r\n"));
        QCOMPARE(lines.value(2), u("-A4|ポ|ケ＠I4|ポ|ケ"));
        QCOMPARE(lines.value(17), u("X|ポ|ケ"));
        const QString self = u("A4|ポ|ケ＠I4|ポ|ケ");
        const QString opponent = u("B3|ポ|ケ");
        const QList<QStringList> rows = {
            {u(">"), u(">"), u("&color(blue){") + self + u("} 100％ 普通 &br()&color(red){") + opponent + u("} 100％ 普通 ")},
            {u("1ターン目(普通)"), u("BGCOLOR(#aaf):") + self, u("M1|ポ|ケ")},
            {u("~"), u("BGCOLOR(#faa):") + opponent, u("M2|ポ|ケ")},
            {u(">"), u(">"), u("&color(blue){") + self + u("} 60％ 毒 &br()&color(red){") + opponent + u("} 75％ 普通 Z|ポ|ケ")},
            {u("2ターン目(雨)"), u("BGCOLOR(#faa):") + opponent, u("M3|ポ|ケ")},
            {u("~"), u("BGCOLOR(#aaf):") + self, u("M4|ポ|ケ")},
            {u(">"), u(">"), u("Y|ポ|ケ")},
        };
        QCOMPARE(lines.size(), 26);
        for (int r = 0; r < rows.size(); ++r) {
            // The row as the wiki reads it: decoded, split at its "|", "&#124;" shown as "|".
            const QString row = lines[18 + r];
            QVERIFY2(row.startsWith(u("|")) && row.endsWith(u("|")), qPrintable(row));
            QStringList cells = row.mid(1, row.size() - 2).split(u("|"));
            for (QString& cell : cells) cell.replace(u("&#124;"), u("|"));
            QCOMPARE(cells, rows[r]);
        }
    }

    // A log loaded with player.txt in another order: the moves follow the creatures by name, and
    // the turn after the last one read starts as that turn started.
    void loaded_log_goes_on_with_its_moves_and_end_state() {
        QString player = u("P\n");
        for (int k = 5; k >= 0; --k) {
            player += QStringLiteral("A%1\nI%1\n").arg(k);
            for (int j = 1; j <= 4; ++j) player += QStringLiteral("A%1").arg(k) + u("の技") + QString::number(j) + u("\n");
        }
        QFile file(QDir::current().filePath(u("player.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(to_cp932(player)));
        file.close();
        QFile::copy(QStringLiteral(BATTLENOTE_FIXTURES "/example.txt"), QDir::current().filePath(u("example.txt")));

        ProgramRun s;
        {
            DialogAnswer answer = DialogAnswer::file(QDir::current().filePath(u("example.txt")));
            s.click(207);
            QVERIFY(answer.answered());
        }
        QCOMPARE(s.window().windowTitle(), u("example.txt - たいせんき ver0.05"));
        QCOMPARE(s.text(1200), u("A4の技1"));
        QCOMPARE(s.text(1203), u("A4の技4"));
        s.click(203);
        QVERIFY(shows_text(s, 10, 10, u("2ターン目")));
        QCOMPARE(s.text(300), u("A4＠I4"));
        QCOMPARE(s.text(302), u("毒"));
        QCOMPARE(s.text(126), u("60"));
        QCOMPARE(s.text(301), u("B3"));
        QCOMPARE(s.text(127), u("75"));
        QCOMPARE(s.text(123), u("Z"));
        s.choose(300, 1);
        s.click(203);
        QVERIFY(shows_text(s, 10, 10, u("3ターン目")));
        QCOMPARE(s.text(1200), u("A0の技1"));
    }

    // Saved, closed and loaded again on the same machine: the state typed after the last turn
    // comes back, kept beside the recovery copies.
    void saved_log_comes_back_with_its_end_state() {
        QTemporaryDir state;
        const QString log = QDir::current().filePath(u("match.txt"));
        {
            ProgramRun s(true, state.path());
            enter_example_teams(s, literal_names());
            s.click(200);
            play_example_turns(s, literal_names());
            s.type(126, u("45"));
            s.type(127, u("30"));
            s.type(123, u("ねむけ"));
            QVERIFY(save(s, 204, log));
        }
        QVERIFY(QFile::exists(state.path() + u("/battlenote/end-states.record")));
        ProgramRun s(true, state.path());
        {
            DialogAnswer answer = DialogAnswer::file(log);
            s.click(207);
            QVERIFY(answer.answered());
        }
        s.click(203);
        QVERIFY(shows_text(s, 10, 10, u("2ターン目")));
        QCOMPARE(s.text(126), u("45"));
        QCOMPARE(s.text(127), u("30"));
        QCOMPARE(s.text(123), u("ねむけ"));
    }

    // Last: it runs the application's own loop to its end, as main() does.
    void closing_the_window_ends_with_zero_and_writes_nothing() {
        ProgramRun s;
        enter_example_teams(s, literal_names());
        s.click(200);
        s.type(120, u("M1"));
        QTimer::singleShot(0, &s.window(), [&s] { s.window().close(); });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

BATTLENOTE_QT_TEST_MAIN(MatchTest)
#include "match_test.moc"
