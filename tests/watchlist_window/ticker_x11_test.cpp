// The ticker "小窗" on an X server with a window manager (run-on-x11.sh): it
// stays above a window opened and raised after it and shows the prices as
// they come, as the screen shows them; xdotool's pointer clicks it open,
// drags it, and with click-through on reaches the window below.
#include <QProcess>
#include <QScreen>
#include <functional>

#include "detail_window/detail_opener.h"
#include "quotes/quote_manager.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"
#include "watchlist_window/ticker_window.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct Opened : DetailWindowService {
    void OpenDetailWindow(const std::string& key, DetailOpener*) override { keys << key; }
    void OpenKlineWindow(const std::string&, DetailOpener*) override {}
    QList<std::string> keys;
};

// A plain window below the ticker that counts the clicks it gets.
class Below : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Counts the pointer's moves over a window as the window gets them.
class MouseMoves : public QObject {
public:
    explicit MouseMoves(QWidget* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) ++count;
        return false;
    }
};

StockQuote Quote(double price) {
    StockQuote quote;
    quote.ParseQuoteLine(QuoteLine("sh600000", "10:00:00", price));
    return quote;
}

// Pixels of the screen inside area, as the X server has them, whose colour is
// near enough: text is drawn smoothed.
int ScreenPixels(const QRect& area, const std::function<bool(QColor)>& near) {
    // The whole screen, then the area: a grab of a part of the root window
    // comes back black at times.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area);
    int count = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) count += near(screen.pixelColor(x, y));
    return count;
}

bool Reddish(QColor c) {
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

bool Greenish(QColor c) {
    return c.green() > 70 && c.red() < 60 && c.blue() < 60;
}

void Pointer(const QStringList& arguments) {
    QCOMPARE(QProcess::execute(u"xdotool"_s, arguments), 0);
}

QStringList At(QPoint point) {
    return {u"mousemove"_s, QString::number(point.x()), QString::number(point.y())};
}

}  // namespace

class TickerX11Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void staysOnTopWithLivePricesAndTakesThePointer() {
        WorkingFolder home;
        home.Write("data/ticker.ini",
                   "[CODES]\r\nsh600000\r\n[RECT]\r\n200,200,440,222\r\n[OPEN]\r\n1\r\n");
        QuoteManager quotes;
        Opened opened;
        TickerWindow ticker(quotes, opened);
        QVERIFY(QTest::qWaitForWindowExposed(&ticker));

        Below below;
        below.setPalette(QPalette(QColor(20, 40, 120)));
        below.setAutoFillBackground(true);
        below.setGeometry(100, 100, 600, 400);
        below.show();
        QVERIFY(QTest::qWaitForWindowExposed(&below));
        below.raise();
        below.activateWindow();
        QTRY_VERIFY(below.isActiveWindow());

        ticker.ApplyQuote("sh600000", Quote(10.5));
        QTRY_VERIFY(ScreenPixels(ticker.geometry(), Reddish) > 0);
        ticker.ApplyQuote("sh600000", Quote(9.5));
        QTRY_VERIFY(ScreenPixels(ticker.geometry(), Greenish) > 0);
        QCOMPARE(ScreenPixels(ticker.geometry(), Reddish), 0);

        const QPoint line = ticker.geometry().topLeft() + QPoint(60, 10);
        Pointer(At(line) << u"click"_s << u"1"_s);
        QTRY_COMPARE(opened.keys.size(), 1);
        QCOMPARE(below.presses, 0);

        // Dragged by its body: once the pointer has travelled, the window
        // manager moves the window with it.
        const QPoint start = ticker.pos();
        MouseMoves moves(&ticker);
        Pointer({u"mousedown"_s, u"1"_s, u"mousemove_relative"_s, u"--"_s, u"20"_s, u"15"_s});
        QTRY_VERIFY(moves.count > 0);
        Pointer({u"mousemove_relative"_s, u"--"_s, u"60"_s, u"45"_s, u"mouseup"_s, u"1"_s});
        QTRY_COMPARE(ticker.pos(), start + QPoint(60, 45));
        QCOMPARE(opened.keys.size(), 1);

        ticker.SetClickThrough(true);
        QVERIFY(QTest::qWaitForWindowExposed(&ticker));
        Pointer(At(ticker.geometry().topLeft() + QPoint(60, 10)) << u"click"_s << u"1"_s);
        QTRY_COMPARE(below.presses, 1);
        QCOMPARE(opened.keys.size(), 1);
    }
};

QV_WIDGET_TEST_MAIN(TickerX11Test)
#include "ticker_x11_test.moc"
