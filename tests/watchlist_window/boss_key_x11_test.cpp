// The boss key on an X server with a window manager (run-on-x11.sh): the key,
// sent by xdotool through the server as a keyboard would, hides every window
// of the program, holds back a popup that comes up meanwhile, and a second
// press brings them all back where they were.
#include "watchlist_window/boss_key.h"

#include <QProcess>
#include <QWindow>

#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"
#include "ui_common/global_shortcut.h"
#include "ui_common/window_hider.h"

using namespace Qt::Literals::StringLiterals;

namespace {

void PressKey(const QString& key) {
    QCOMPARE(QProcess::execute(u"xdotool"_s, {u"key"_s, key}), 0);
}

bool Shown(QWidget* window) {
    return window->isVisible() && window->windowHandle()->isExposed();
}

}  // namespace

class BossKeyX11Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theKeyHidesEveryWindowAndShowsThemWhereTheyWere() {
        WorkingFolder home;
        home.Write("data/quovix.ini", "[BOSS_KEY]\r\nCtrl+Alt+Z\r\n");
        QWidget main;
        main.setWindowTitle(u"main"_s);
        main.setGeometry(60, 80, 500, 300);
        QWidget detail(nullptr, Qt::FramelessWindowHint);
        detail.setGeometry(620, 100, 300, 160);
        auto* picture = new QWidget(&detail, Qt::Tool | Qt::FramelessWindowHint);
        picture->setGeometry(620, 260, 300, 120);
        const QList<QWidget*> windows{&main, &detail, picture};
        for (QWidget* window : windows) window->show();
        for (QWidget* window : windows) QVERIFY(QTest::qWaitForWindowExposed(window));
        QList<QRect> placed;
        for (QWidget* window : windows) placed << window->geometry();
        // The window in front stays in front.
        detail.activateWindow();
        QTRY_VERIFY(detail.isActiveWindow());

        BossKey boss;
        QCOMPARE(GlobalShortcut::DescribeProgramShortcut(), u"X11 全局热键"_s);
        PressKey(u"ctrl+alt+z"_s);
        for (QWidget* window : windows) QTRY_VERIFY(!window->isVisible());
        QVERIFY(ProgramWindowsHidden());

        QWidget popup;
        popup.setGeometry(300, 300, 200, 80);
        ShowOrHoldBack(&popup);
        QVERIFY(!popup.isVisible());

        // The key without all its modifiers does nothing: had it toggled, the
        // key itself would hide the windows again.
        PressKey(u"ctrl+z"_s);
        PressKey(u"ctrl+alt+z"_s);
        for (QWidget* window : windows) QTRY_VERIFY(Shown(window));
        QTRY_VERIFY(Shown(&popup));
        QVERIFY(!ProgramWindowsHidden());
        for (int i = 0; i < windows.size(); ++i) QTRY_COMPARE(windows[i]->geometry(), placed[i]);
        QTRY_VERIFY(detail.isActiveWindow());

        PressKey(u"alt+z"_s);
        PressKey(u"ctrl+alt+z"_s);
        QTRY_VERIFY(ProgramWindowsHidden());
        QTRY_VERIFY(!main.isVisible());
        PressKey(u"ctrl+alt+z"_s);
        QTRY_VERIFY(Shown(&main));
    }

    // A changed key in the options takes the place of the old one.
    void aNewKeyReplacesTheOld() {
        WorkingFolder home;
        home.Write("data/quovix.ini", "[BOSS_KEY]\r\nCtrl+Alt+Z\r\n");
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        BossKey boss;
        home.Write("data/quovix.ini", "[BOSS_KEY]\r\nMeta+F9\r\n");
        boss.Configure();
        PressKey(u"ctrl+alt+z"_s);
        PressKey(u"super+F9"_s);
        QTRY_VERIFY(!main.isVisible());
        PressKey(u"super+F9"_s);
        QTRY_VERIFY(Shown(&main));
        QVERIFY(!ProgramWindowsHidden());
    }
};

QV_WIDGET_TEST_MAIN(BossKeyX11Test)
#include "boss_key_x11_test.moc"
