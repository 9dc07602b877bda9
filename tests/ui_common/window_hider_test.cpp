// Every window out of sight and back where it was: windows of their own and
// child windows, one that was hidden before (it stays hidden), one that comes
// up while they are hidden (held back), and a modal dialog (cancelled).
#include "ui_common/window_hider.h"

#include <QDialog>
#include <QTimer>

#include "tests/support/widget_test_main.h"

class WindowHiderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hidesEveryWindowAndBringsThemBackInPlace() {
        QWidget main;
        main.setGeometry(100, 80, 400, 300);
        QWidget detail;
        detail.setGeometry(600, 120, 300, 200);
        auto* picture = new QWidget(&detail, Qt::Tool);
        picture->setGeometry(600, 330, 200, 100);
        QWidget closed;
        for (QWidget* window : {&main, &detail, picture}) window->show();
        QVERIFY(QTest::qWaitForWindowExposed(picture));

        HideProgramWindows();
        QVERIFY(ProgramWindowsHidden());
        for (QWidget* window : {&main, &detail, picture}) QVERIFY(!window->isVisible());
        QWidget popup;
        popup.setGeometry(300, 300, 120, 60);
        ShowOrHoldBack(&popup);
        QVERIFY(!popup.isVisible());
        // Moved meanwhile (the window manager, say): back where it was seen.
        detail.move(0, 0);

        RestoreProgramWindows();
        QVERIFY(!ProgramWindowsHidden());
        for (QWidget* window : {&main, &detail, picture, &popup}) QVERIFY(window->isVisible());
        QVERIFY(!closed.isVisible());
        QCOMPARE(main.geometry(), QRect(100, 80, 400, 300));
        QCOMPARE(detail.geometry(), QRect(600, 120, 300, 200));
        QCOMPARE(picture->geometry(), QRect(600, 330, 200, 100));
        QCOMPARE(popup.geometry(), QRect(300, 300, 120, 60));
        ShowOrHoldBack(&closed);
        QVERIFY(closed.isVisible());
    }

    void aModalDialogIsCancelledAndStaysAway() {
        QWidget main;
        main.show();
        QDialog dialog(&main);
        QTimer::singleShot(0, [] { HideProgramWindows(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        RestoreProgramWindows();
        QVERIFY(main.isVisible());
        QVERIFY(!dialog.isVisible());
    }
};

QV_WIDGET_TEST_MAIN(WindowHiderTest)
#include "window_hider_test.moc"
