// The recovery copy of the Qt program: a program killed (SIGKILL) in the middle of a turn comes
// back at the next start on Yes and saves the bytes it would have saved; on No the start shows a
// fresh entry screen, and the start after it asks nothing.
#include "driver.h"

#include "qt/cp932.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

bool save(ProgramRun& s, int command, const QString& path) {
    DialogAnswer answer = DialogAnswer::file(path);
    s.click(command);
    return answer.answered();
}

// The killed program's part, in a process of its own: a match to the middle of turn 2, a copy
// given time to be written, an HTML log saved as the reference, and then SIGKILL.
int killed_run(const QString& state_folder, const QString& reference) {
    ProgramRun s(true, state_folder);
    s.type(1000, u("P"));
    s.type(1001, u("Q"));
    for (int k = 0; k < 3; ++k) {
        s.type(100 + k, u("A") + QString::number(k));
        s.type(112 + k, u("B") + QString::number(k));
    }
    s.click(1101);
    s.click(1100);
    s.click(1102);
    s.click(200);
    s.type(120, u("M1"));
    s.type(126, u("60"));
    s.click(203);
    s.type(120, u("M2 交換→"));
    s.type(124, u("途中"));
    // The copy follows a change within about a second.
    QTest::qWait(1600);
    const QStringList copies = QDir(state_folder + u("/battlenote")).entryList({u("*.copy")});
    if (copies.size() != 1) {
        std::fprintf(stderr, "no recovery copy after 1.6 s: %d copies\n", static_cast<int>(copies.size()));
        return 2;
    }
    if (!save(s, 208, reference)) return 3;
    std::raise(SIGKILL);
    return 4;
}

// Runs killed_run in a new process of this program; true once it has died of SIGKILL.
bool run_killed_program(const QString& state_folder, const QString& reference) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {u("--killed-run"), state_folder, reference});
    if (!child.waitForFinished(120000)) return false;
    return child.exitStatus() == QProcess::CrashExit;
}

}  // namespace

class RestartTest : public QObject {
    Q_OBJECT

private slots:
    void a_killed_program_comes_back_on_yes_and_saves_the_same_bytes() {
        QTemporaryDir state;
        QTemporaryDir work;
        const QString reference = work.filePath(u("before-kill.html"));
        QVERIFY(run_killed_program(state.path(), reference));
        QVERIFY(QFile::exists(reference));

        DialogAnswer yes = DialogAnswer::question(true);
        ProgramRun s(true, state.path());
        QVERIFY(yes.answered());
        QCOMPARE(yes.seen().value(0), u("復元"));
        QVERIFY2(yes.seen().value(1).startsWith(u("保存されていない記録があります（相手: Q さん、2ターン目、")),
                 qPrintable(yes.seen().value(1)));
        QCOMPARE(s.program().state.current_turn, 2);
        QCOMPARE(s.text(120), u("M2 交換→"));
        QCOMPARE(s.text(124), u("途中"));
        const QString again = work.filePath(u("after-restart.html"));
        QVERIFY(save(s, 208, again));
        const std::string got = read_bytes(again);
        const std::string expected = read_bytes(reference);
        QVERIFY2(got == expected, qPrintable(first_difference(got, expected)));
    }

    void answering_no_starts_afresh_and_asks_no_more() {
        QTemporaryDir state;
        QTemporaryDir work;
        QVERIFY(run_killed_program(state.path(), work.filePath(u("reference.html"))));
        {
            DialogAnswer no = DialogAnswer::question(false);
            ProgramRun s(true, state.path());
            QVERIFY(no.answered());
            QCOMPARE(s.program().state.current_turn, 0);
            QCOMPARE(s.text(1001), QString());
            QVERIFY(s.control(200) != nullptr);
        }
        QCOMPARE(QDir(state.filePath(u("battlenote"))).entryList({u("*.copy")}), QStringList{u("discarded.copy")});
        DialogAnswer none = DialogAnswer::question(true);
        ProgramRun s(true, state.path());
        QVERIFY(!none.answered());
        QCOMPARE(s.program().state.current_turn, 0);
    }
};

int main(int argc, char* argv[]) {
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    set_up_application(app);
    if (argc == 4 && QByteArray(argv[1]) == "--killed-run")
        return killed_run(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    RestartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "restart_test.moc"
