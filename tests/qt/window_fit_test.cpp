// The main window on the screen it opens on: the size it opens with, resizing and maximising,
// and, on a screen too small for it, every control within reach by scrolling, Tab and clicks.
// The screen is the offscreen platform's, set from outside (tests/qt/CMakeLists.txt): each test
// function states the kind of screen it needs and fails on another.
#include "driver.h"

#include <QDir>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

const QSize kClientSize(800, 700);

QRect free_area(ProgramRun& s) { return s.window().windowHandle()->screen()->availableGeometry(); }
QMargins frame(ProgramRun& s) { return s.window().windowHandle()->frameMargins(); }

// The size the window should open with: 800 x 700, or what the free area leaves of it.
QSize fitting_size(ProgramRun& s) { return kClientSize.boundedTo(free_area(s).size().shrunkBy(frame(s))); }

bool scroll_bars_shown(ProgramRun& s) {
    const QScrollArea* area = s.window().scroll_area();
    return area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible();
}

// As much of the control is in view as the visible part of the client area can hold (all of
// it, unless it is larger), and a click there reaches it.
bool in_view(ProgramRun& s, QWidget* w) {
    const QWidget* viewport = s.window().scroll_area()->viewport();
    const QRect shown = QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()) & viewport->rect();
    if (shown.width() != std::min(w->width(), viewport->width()) ||
        shown.height() != std::min(w->height(), viewport->height())) {
        return false;
    }
    const QWidget* hit = s.window().childAt(viewport->mapTo(&s.window(), shown.center()));
    return hit == w || w->isAncestorOf(hit);
}

// Every control of the screen on show can be scrolled into view, where it stands at the same
// client position as before.
void every_control_comes_into_view(ProgramRun& s) {
    for (const QtControl& c : s.window().controls()) {
        const QRect at = c.widget->geometry();
        s.window().bring_into_view(c.widget);
        QVERIFY2(in_view(s, c.widget), qPrintable(QStringLiteral("control %1").arg(c.id)));
        QCOMPARE(c.widget->geometry(), at);
    }
}

}  // namespace

class WindowFitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QVERIFY(QDir::setCurrent(folder_->path()));
    }
    void cleanup() {
        QDir::setCurrent(QDir::tempPath());
        folder_.reset();
    }

    // On a screen with room for it.
    void opens_at_800_by_700_and_resizes_and_maximises() {
        ProgramRun s;
        QVERIFY2(fitting_size(s) == kClientSize, "this test needs a screen larger than 800 x 700");
        // Also after the moment some window managers take to tell the frame.
        QTest::qWait(600);
        QCOMPARE(s.window().size(), kClientSize);
        QCOMPARE(s.window().client()->size(), kClientSize);
        QVERIFY(!scroll_bars_shown(s));
        QCOMPARE(s.control(200)->geometry(), QRect(20, 400, 100, 22));

        // Smaller than the controls need: the client area keeps its size and scrolls.
        s.window().resize(500, 400);
        QTRY_COMPARE(s.window().size(), QSize(500, 400));
        QTRY_VERIFY(scroll_bars_shown(s));
        QCOMPARE(s.window().client()->size(), QSize(780, 620));
        every_control_comes_into_view(s);
        if (QTest::currentTestFailed()) return;

        // Maximised, it fills the screen's free area, and the client area with it.
        s.window().showMaximized();
        const QSize whole = free_area(s).size().shrunkBy(frame(s));
        QTRY_COMPARE(s.window().size(), whole);
        QTRY_COMPARE(s.window().client()->size(), whole);
        QTRY_VERIFY(!scroll_bars_shown(s));
    }

    // On a screen too small for 800 x 700 (with its scale factor, as on a laptop at 150 %).
    void fills_a_small_screen_and_every_control_can_be_reached() {
        ProgramRun s;
        const QSize fits = fitting_size(s);
        QVERIFY2(fits != kClientSize, "this test needs a screen smaller than 800 x 700");
        QTest::qWait(600);
        QCOMPARE(s.window().size(), fits);
        QVERIFY(free_area(s).contains(s.window().frameGeometry()));
        QVERIFY(scroll_bars_shown(s));
        every_control_comes_into_view(s);
        if (QTest::currentTestFailed()) return;

        // Tab brings each control it reaches into view.
        s.click(1000);
        for (int i = 0; i < 30; ++i) {
            s.press(Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY2(in_view(s, focus), qPrintable(QStringLiteral("Tab %1").arg(i)));
        }

        // The turn screen, loaded from a log, and its save buttons, scrolled to by their bar.
        {
            DialogAnswer answer = DialogAnswer::file(QStringLiteral(BATTLENOTE_FIXTURES "/example.txt"));
            s.click(207);
            QVERIFY(answer.answered());
        }
        QVERIFY(s.control(208));
        // For a look: the turn screen on this screen, scrolled to its save buttons.
        s.window().bring_into_view(s.control(208));
        const QString shot = QStringLiteral(BATTLENOTE_OUTPUT "/turn_screen_on_%1.png")
                                 .arg(s.window().windowHandle()->screen()->name());
        if (!s.window().grab().save(shot)) qWarning("could not write %s", qPrintable(shot));
        every_control_comes_into_view(s);
        if (QTest::currentTestFailed()) return;
        for (const int id : {204, 206, 208}) {
            const QString saved = QDir::current().filePath(QStringLiteral("saved-%1.txt").arg(id));
            DialogAnswer answer = DialogAnswer::file(saved);
            s.click(id);
            QVERIFY(answer.answered());
            QVERIFY2(!read_bytes(saved).empty(), qPrintable(saved));
        }
    }
};

BATTLENOTE_QT_TEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
