// What a screen reader gets from the Qt window: every control's accessible name and role, on
// both screens and after the picks and the first mover change, checked against the program's
// own names as the headless backend records them for the same clicks; and the status panel's
// lines as the main window's description.
#include "driver.h"
#include "headless/headless.h"

#include <QAccessible>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

QAccessible::Role expected_role(QWidget* w) {
    if (qobject_cast<QPushButton*>(w)) return QAccessible::Button;
    if (qobject_cast<QComboBox*>(w)) return QAccessible::ComboBox;
    return QAccessible::EditableText;
}

// Both runs got the same clicks; every live control must carry the headless name and its role.
void compare_names(ProgramRun& run, HeadlessApp& headless) {
    const auto expected = headless.live_controls();
    const auto& controls = run.window().controls();
    QCOMPARE(controls.size(), expected.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i].widget;
        QCOMPARE(controls[i].id, expected[i]->id);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        QVERIFY(face);
        const QString name = decode_cp932(expected[i]->accessible_name);
        QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("control %1").arg(controls[i].id)));
        QCOMPARE(face->text(QAccessible::Name), name);
        QCOMPARE(face->role(), expected_role(w));
        // A list still tells its current item.
        if (auto* list = qobject_cast<QComboBox*>(w)) QCOMPARE(face->text(QAccessible::Value), list->currentText());
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&run.window());
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Description), decode_cp932(headless.toolkit().window_description));
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void every_control_is_named_on_both_screens() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        {
            // The lead's preset moves name its buttons.
            std::ofstream player(QFile::encodeName(dir.filePath(u("player.txt"))).constData(), std::ios::binary);
            player << "P\n";
            for (int k = 0; k < 6; ++k) player << "A" << k << "\nI" << k << "\nW" << k << "a\nW" << k << "b\n\nW" << k << "d\n";
        }
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));

        ProgramRun run;
        HeadlessApp headless;
        headless.create();
        compare_names(run, headless);
        QCOMPARE(run.window().control(1000)->accessibleName(), u("自分の名前"));

        for (int id : {1104, 1101, 1105, 1303, 1104, 1100}) {
            run.click(id);
            headless.click(id);
        }
        compare_names(run, headless);
        QCOMPARE(QAccessible::queryAccessibleInterface(run.control(1105))->text(QAccessible::Name),
                 u("自分の6匹目を選出: 2番目"));

        run.click(200);
        headless.click(200);
        compare_names(run, headless);
        QCOMPARE(QAccessible::queryAccessibleInterface(run.control(1200))->text(QAccessible::Name), u("技: W1a"));

        // The rows' order flips: so do the names of both rows.
        run.click(201, 1);
        headless.click(201, 1);
        compare_names(run, headless);
        QCOMPARE(QAccessible::queryAccessibleInterface(run.control(120))->text(QAccessible::Name),
                 u("先攻の行動 (相手)"));

        run.click(203);
        headless.click(203);
        compare_names(run, headless);
        QVERIFY(run.window().accessibleDescription().startsWith(u("2ターン目\n行動前\n自分:A1＠I1 100％")));
        QVERIFY(QDir::setCurrent(previous));
    }
};

BATTLENOTE_QT_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
