// The ticker "小窗" with a quote manager of its own: the stocks the user
// chooses, their prices as they arrive, a click that opens a stock, cycling,
// click-through, and its file (stocks, place, ways) across a restart.
#include "watchlist_window/ticker_window.h"

#include <QImage>
#include <filesystem>

#include "base/gbk_text.h"
#include "detail_window/detail_opener.h"
#include "quotes/quote_manager.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for the detail windows: it records the key of each stock opened, in order, and ignores
// requests for a K-line window.
struct Opened : DetailWindowService {
    void OpenDetailWindow(const std::string& key, DetailOpener*) override { keys << key; }
    void OpenKlineWindow(const std::string&, DetailOpener*) override {}
    QList<std::string> keys;
};

// Makes the quote by parsing a quote line, so its fields are filled by the parser and not set by
// hand.
StockQuote Quote(const std::string& code, double price) {
    StockQuote quote;
    quote.ParseQuoteLine(QuoteLine(code, "10:00:00", price));
    return quote;
}

// How many pixels of the picture have this colour.
int Pixels(const QImage& image, QColor colour) {
    int count = 0;
    // The match is exact, so the blended pixels at the edges of smoothed text are not counted. The
    // tests therefore ask for more than zero and not for a fixed number.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
    return count;
}

}  // namespace

class TickerWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // Each test gets a new working folder, so the ticker file one test leaves cannot open or
        // fill the ticker of the next. The data folder has to be there for that file.
        home_ = std::make_unique<WorkingFolder>();
        std::filesystem::create_directory(*home_ / "data");
    }
    void cleanup() { home_.reset(); }

    void showsTheChosenStocksAndOpensTheOneClicked() {
        QuoteManager quotes;
        // The manager receives this price before the ticker exists, so the ticker can get it only
        // by asking the manager when the stock is chosen.
        quotes.Follow("sh600000", nullptr);
        quotes.Dispatch(QuoteLine("sh600000", "10:00:00", 10.5) + "\n");
        Opened opened;
        TickerWindow ticker(quotes, opened);
        // With no stocks and no file the ticker starts hidden; choosing the first stock opens it.
        QVERIFY(!ticker.isVisible());
        ticker.ToggleCode("sh600000");  // known already: its price at once
        ticker.ToggleCode("sz000001");
        QVERIFY(ticker.isVisible() && ticker.IsOpen());
        // One line for each chosen stock, plus 4 pixels that do not depend on their number.
        QCOMPARE(ticker.height(), 2 * TickerWindow::kLineHeight + 4);
        ticker.ApplyQuote("sz000001", Quote("sz000001", 9.5));
        ticker.ApplyQuote("sh600036", Quote("sh600036", 12));  // not chosen
        QVERIFY(QTest::qWaitForWindowExposed(&ticker));
        const QImage picture = ticker.grab().toImage();
        SaveGrab(ticker, u"ticker"_s);
        QVERIFY(Pixels(picture, QColor(255, 0, 0)) > 0);  // the rise
        QVERIFY(Pixels(picture, QColor(0, 128, 0)) > 0);  // the fall

        // The second row is clicked first, so the order of the keys proves that the height of the
        // click picks the stock. This point lies 5 pixels into the second row, below a 2-pixel
        // margin and one full line; the next, at 8, lies in the first.
        QTest::mouseClick(&ticker, Qt::LeftButton, {},
                          QPoint(30, 2 + TickerWindow::kLineHeight + 5));
        QTest::mouseClick(&ticker, Qt::LeftButton, {}, QPoint(30, 8));
        // Both keys carry the same name because it comes from the quotes, which the same helper
        // made, and not from a directory.
        QCOMPARE(opened.keys, (QList<std::string>{"sz000001#" + Gbk("浦发银行"),
                                                  "sh600000#" + Gbk("浦发银行")}));
        // Toggling a chosen stock again takes it out.
        ticker.ToggleCode("sh600000");
        QCOMPARE(ticker.ShownCodes(), std::vector<std::string>{"sz000001"});
    }

    void cyclesThroughTheStocksOneAtATime() {
        QuoteManager quotes;
        Opened opened;
        // A step of 20 milliseconds lets the test see a full round quickly.
        TickerWindow ticker(quotes, opened, {std::chrono::milliseconds(20)});
        for (const char* code : {"sh600000", "sz000001", "sh600036"}) ticker.ToggleCode(code);
        ticker.SetCycling(true);
        // While cycling, the window is one line high although three stocks are chosen, and it
        // begins with the first one chosen.
        QCOMPARE(ticker.height(), TickerWindow::kLineHeight + 4);
        QCOMPARE(ticker.ShownCodes(), std::vector<std::string>{"sh600000"});
        // Each check waits for the next stock in the order of choosing. After sh600036 the round
        // starts again at sh600000.
        QTRY_COMPARE(ticker.ShownCodes(), std::vector<std::string>{"sz000001"});
        QTRY_COMPARE(ticker.ShownCodes(), std::vector<std::string>{"sh600036"});
        QTRY_COMPARE(ticker.ShownCodes(), std::vector<std::string>{"sh600000"});
        QTRY_COMPARE(ticker.ShownCodes(), std::vector<std::string>{"sz000001"});
        // The key's count is checked but not its stock, since the cycle may move on before the
        // click arrives.
        QTest::mouseClick(&ticker, Qt::LeftButton, {}, QPoint(30, 8));
        QCOMPARE(opened.keys.size(), 1);
    }

    // Clicks go through to the window below; the stocks a deleted row took
    // out of the poll list leave; all of it, place and size too, is there
    // at the next start.
    void keepsItsWaysAcrossARestart() {
        QuoteManager quotes;
        // Only this stock is polled, so KeepPolledCodes below has to drop sz000001.
        quotes.AppendToPollList("sh600000");
        Opened opened;
        {
            TickerWindow ticker(quotes, opened,
                                {std::chrono::milliseconds(4000), std::chrono::milliseconds(10)});
            ticker.ToggleCode("sh600000");
            ticker.ToggleCode("sz000001");
            ticker.KeepPolledCodes();
            QCOMPARE(ticker.ShownCodes(), std::vector<std::string>{"sh600000"});
            ticker.SetClickThrough(true);
            // Qt hides a window when its flags change, so the ticker must show itself again after
            // switching click-through on.
            QVERIFY(ticker.isVisible());
            QVERIFY(ticker.windowFlags() & Qt::WindowTransparentForInput);
            ticker.setGeometry(321, 123, 260, 40);
            // The file holds left, top, right and bottom: 321 + 260 = 581 and 123 + 40 = 163. The
            // check polls because the write may come a moment after the move.
            QTRY_VERIFY(home_->Read("data/ticker.ini").find("321,123,581,163") !=
                        std::string::npos);
        }
        // The first ticker is gone by now, so this one can know its state only from the file in
        // the shared working folder.
        TickerWindow ticker(quotes, opened);
        QVERIFY(ticker.isVisible());
        QCOMPARE(ticker.geometry(), QRect(321, 123, 260, 40));
        QVERIFY(ticker.ClickThrough());
        QVERIFY(ticker.windowFlags() & Qt::WindowTransparentForInput);
        QCOMPARE(ticker.ShownCodes(), std::vector<std::string>{"sh600000"});
        ticker.SetOpen(false);
        QVERIFY(!ticker.isVisible());
        // The ticker above is still alive, so its closed state must already be in the file without
        // waiting for its destructor. The chosen stock alone does not open the new one.
        TickerWindow closed(quotes, opened);
        QVERIFY(!closed.isVisible());
    }

private:
    // Held by pointer so that init and cleanup can replace the folder around each test.
    std::unique_ptr<WorkingFolder> home_;
};

QV_WIDGET_TEST_MAIN(TickerWindowTest)
#include "ticker_window_test.moc"
