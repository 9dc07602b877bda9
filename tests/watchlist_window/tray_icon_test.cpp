// The tray icon's buttons: a left click opens the main window, a right click
// brings it to the front before the menu.
#include "watchlist_window/tray_icon.h"

#include <QSignalSpy>

#include "tests/support/widget_test_main.h"

class TrayIconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachButtonAsksForItsOwn() {
        TrayIcon tray;
        auto* icon = tray.findChild<QSystemTrayIcon*>();
        QVERIFY(icon != nullptr);
        QSignalSpy opened(&tray, &TrayIcon::OpenRequested);
        QSignalSpy front(&tray, &TrayIcon::FrontRequested);
        Q_EMIT icon->activated(QSystemTrayIcon::Context);
        QCOMPARE(front.count(), 1);
        QCOMPARE(opened.count(), 0);
        Q_EMIT icon->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(front.count(), 1);
    }
};

QV_WIDGET_TEST_MAIN(TrayIconTest)
#include "tray_icon_test.moc"
