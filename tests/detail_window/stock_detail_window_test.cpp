// Detail windows against the market simulator in a temporary working folder:
// sizes and modes, the caption before and after data, the service that
// raises an open window top-most, the wheel and the quote slots it gives
// back, a full quote manager, closing with the picture window, the picture
// itself and the picture window's size, a close while the simulator stalls,
// and the public services standing in for a settings page without templates.
#include "detail_window/stock_detail_window.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <cmath>
#include <filesystem>
#include <memory>

#include "base/gbk_text.h"
#include "common/http_downloader.h"
#include "detail_window/chart_image_window.h"
#include "detail_window/detail_windows.h"
#include "detail_window/kline_view.h"
#include "detail_window/kline_window.h"
#include "detail_window/picture_view.h"
#include "quotes/quote_manager.h"
#include "tests/support/coloured_pixels.h"
#include "tests/support/discreet_look.h"
#include "tests/support/market_process.h"
#include "tests/support/message_recorder.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/stop_timing.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_test_main.h"
#include "ui_common/owner_draw_button.h"

using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

namespace {

// The simulator's market stands still at 14:20, so the day has data up to there.
constexpr const char* kMarketTime = "2026-12-16 14:20:00";

// An opener that moves through a fixed list.
class ListOpener : public DetailOpener {
public:
    // The list starts at its first entry, so a test has to open that entry for the wheel and the
    // window to be in step.
    explicit ListOpener(std::vector<std::string> entries, bool alwaysNew = false)
        : entries_(std::move(entries)), alwaysNew_(alwaysNew) {}
    std::string MoveInList(int wheel) override {
        // A positive wheel goes back in the list; anything else goes forward.
        const int next = position_ + (wheel > 0 ? -1 : 1);
        // Past either end the answer is empty and position_ stays, so a later turn the other way
        // starts from the entry still shown.
        if (next < 0 || next >= static_cast<int>(entries_.size())) return {};
        position_ = next;
        return entries_[static_cast<std::size_t>(next)];
    }
    // When true, a stock that is already open gets a second window instead of being raised.
    bool AlwaysOpensNewWindow() const override { return alwaysNew_; }

private:
    std::vector<std::string> entries_;
    bool alwaysNew_;
    int position_ = 0;
};

// Halves are rounded down, which keeps the point inside any rectangle that has an area.
QPoint Centre(const PixelRect& r) {
    return {r.left + r.Width() / 2, r.top + r.Height() / 2};
}

}  // namespace

// One simulator and one downloaded settings page serve all tests. Before each test init writes the
// files anew and builds a fresh quote manager and fresh windows; cleanup takes them down and ends
// any fault. Tests that need another worker build their own DetailWindows on the shared quotes_,
// and these go at the end of the test, before quotes_ does.
class StockDetailWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Kept so that cleanupTestCase can leave the temporary folder again before home_ goes.
        previous_ = fs::current_path();
        fs::current_path(home_.Path());
        qputenv("QUOVIX_HOME", QByteArray::fromStdString(home_.Path()));
        // The simulator logs its requests into the temporary folder, where LogHas looks them up.
        market_ = std::make_unique<MarketProcess>(
            std::vector<std::string>{"--time", kMarketTime, "--log", home_ / "requests.log"});
        QVERIFY(market_->Started());
        std::string page;
        HttpDownloader downloader;
        // Fetched once and kept as text, because tests overwrite the copy on disk and init has to
        // restore it.
        QCOMPARE(downloader.FetchText(market_->Base() + "/qvstart/main.asp?Ver=1", page), 0);
        settingsPage_ = page;
    }
    void cleanupTestCase() {
        market_.reset();
        fs::current_path(previous_);
    }
    void init() {
        // All three files are rewritten before every test, so what one test puts into them does
        // not reach the next.
        home_.Write("data/main.htm", settingsPage_);
        home_.Write("data/config.ini", Config(market_->Base()));
        home_.Write("data/opt.ini", "[SHOW]\r\n\r\n");
        // Bars cached by an earlier test would answer in place of the service and hide a fault set
        // for it.
        fs::remove_all(home_ / "data/kline");
        quotes_ = std::make_unique<QuoteManager>();
        added_.clear();
        // The history services' pace and rests are this test's own.
        KlineLoaderSettings kline;
        // No gap between turns, so tests do not wait for the pace. A new gate each time also
        // forgets the refusals of the test before.
        ServiceGateSettings pace;
        pace.gap = std::chrono::milliseconds(0);
        kline.history.gate = std::make_shared<ServiceGate>(pace);
        // The callback collects the codes sent by the add button, and added_ was emptied just
        // above.
        windows_ = std::make_unique<DetailWindows>(
            *quotes_, [this](const std::string& code) { added_.push_back(code); },
            DetailWorkerSettings{}, kline);
    }
    void cleanup() {
        // The windows work on *quotes_, so they have to go first.
        windows_.reset();
        quotes_.reset();
        // Faults set without a count stay on until they are lifted, and several tests leave one
        // behind.
        Control("kind=none");
    }

    void sizesFollowTheModeAndTheIndexRule() {
        StockDetailWindow* stock = Open("sh600000");
        QCOMPARE(stock->size(), QSize(638, 309));
        // Standard comes last, so the way back from a smaller mode is tried as well.
        const std::pair<DisplayMode, QSize> modes[] = {{DisplayMode::Compact, {518, 169}},
                                                       {DisplayMode::Minimal, {268, 72}},
                                                       {DisplayMode::Standard, {638, 309}}};
        for (const auto& [mode, size] : modes) {
            stock->SetDisplayMode(mode);
            QCOMPARE(stock->size(), size);
            // The button keeps to the top right corner: at a width of 518 it starts at x = 496.
            QCOMPARE(stock->findChild<OwnerDrawButton*>(u"closeButton"_s)->geometry(),
                     QRect(size.width() - 22, 0, 22, 22));
        }
        // An index window has the standard height but is 145 pixels narrower.
        QCOMPARE(Open("sh000001")->size(), QSize(493, 309));
    }

    void displayOptionsAndTheMenusCheckMarks() {
        // Written before Open, because the window takes its mode and its top-most state from the
        // options as it opens.
        home_.Write("data/opt.ini", "[SHOW]\r\nshow_min|show_top|\r\n");
        StockDetailWindow* window = Open("sz000001");
        QCOMPARE(window->Mode(), DisplayMode::Compact);
        QCOMPARE(window->size(), QSize(518, 169));
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window->TopMost(), StockDetailWindow::TopMostFlag::Top);
        QVERIFY(window->isVisible());
        QCOMPARE(CheckedEntries(window->findChild<QMenu*>(u"showMenu"_s)),
                 QStringList{u"紧凑模式"_s});
        QCOMPARE(CheckedEntries(window->findChild<QMenu*>(u"topMenu"_s)),
                 QStringList{u"窗口置顶"_s});
        // Qt hides a widget when its window flags change, so the window has to show itself again
        // and must come back in the same place.
        const QRect geometry = window->geometry();
        window->findChild<QMenu*>(u"topMenu"_s)->actions().at(1)->trigger();  // "取消置顶"
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), geometry);
        QCOMPARE(CheckedEntries(window->findChild<QMenu*>(u"topMenu"_s)),
                 QStringList{u"取消置顶"_s});
    }

    void doubleClicksCycleTheModes() {
        // Starting in Compact makes three double clicks a full round: Standard, Minimal and
        // Compact again.
        home_.Write("data/opt.ini", "[SHOW]\r\nshow_min|\r\n");
        StockDetailWindow* window = Open("sh600000");
        std::vector<DisplayMode> seen;
        for (int i = 0; i < 3; ++i) {
            QTest::mouseDClick(window, Qt::LeftButton, {}, QPoint(100, 30));
            seen.push_back(window->Mode());
        }
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // argument.
        QVERIFY(seen == (std::vector<DisplayMode>{DisplayMode::Standard, DisplayMode::Minimal,
                                                  DisplayMode::Compact}));
    }

    void captionBeforeAndAfterData() {
        // With a quiet worker, nothing but the Dispatch below can fill the window, so the caption
        // before data can be checked without a race.
        DetailWindows windows(*quotes_, {}, Quiet());
        windows.OpenDetailWindow("sz000001#" + Gbk("打开股票"), nullptr);
        StockDetailWindow* window = windows.OpenWindows().at(0);
        // The name comes from the key the window was opened with, and the star shows that no quote
        // has arrived yet.
        QCOMPARE(window->CaptionText(), QStringLiteral("打开股票(sz000001)*"));
        SaveGrab(*window, u"detail_before_data"_s);
        // One quote from the poll reaches the window through the manager.
        quotes_->Dispatch(QuoteLine("sz000001", "10:00:00", 10.5) + "\n");
        // The quote's own name replaces the one from the key, and the star goes.
        QTRY_COMPARE(window->CaptionText(), QStringLiteral("浦发银行(sz000001)"));
        QCOMPARE(window->windowTitle(), QStringLiteral("浦发银行(sz000001)"));
        // Slots count minutes from 09:30, so 10:00 is slot 30.
        QCOMPARE(window->State().LatestIndex(), 30);
    }

    void liveDataFromTheSimulator() {
        StockDetailWindow* window = Open("sh600000#x");
        // 14:20 is slot 201: 121 slots from 09:30 to 11:30, then 13:00 as slot 121 and 80 minutes
        // more. Being above 200 means the history has arrived up to the simulator's clock.
        QTRY_VERIFY(window->State().LatestIndex() > 200);
        QVERIFY(!window->CaptionText().endsWith(u'*'));
        QTRY_VERIFY(MainNet(window->State().Flow()) != 0);
        // A copy, so later changes of mode that lay the slots out again do not touch it.
        const PixelRect slot = window->State().Slots()[60].rect;
        MovePointer(window, Centre(slot));
        QCOMPARE(window->HoverSlot(), 60);
        for (const auto& [mode, name] : {std::pair{DisplayMode::Standard, "detail_standard"},
                                         std::pair{DisplayMode::Compact, "detail_compact"},
                                         std::pair{DisplayMode::Minimal, "detail_minimal"}}) {
            window->SetDisplayMode(mode);
            SaveGrab(*window, QString::fromLatin1(name));
        }
        window->SetDisplayMode(DisplayMode::Standard);
        // Right of the chart there is no slot, so the hover has to end instead of staying on the
        // last one.
        MovePointer(window, QPoint(window->width() - 60, 150));
        QCOMPARE(window->HoverSlot(), -1);
        StockDetailWindow* index = Open("sh000001");
        QTRY_VERIFY(index->State().LatestIndex() > 200);
        SaveGrab(*index, u"detail_index"_s);
        // Neither key may close the window, as they would close an ordinary dialog.
        QTest::keyClick(index, Qt::Key_Escape);
        QTest::keyClick(index, Qt::Key_Return);
        QVERIFY(index->isVisible());
    }

    // Without an update server the settings page names no services: the
    // public ones, here the simulator, give the day so far and the money flow.
    void thePublicServicesFillAWindowWithoutTheSettingsPage() {
        // The page has its end mark but no templates, so the worker has to turn to the public
        // services.
        home_.Write("data/main.htm", "<html>\r\n[HTML_END]\r\n");
        // The four keys at the simulator, or Sina's without a service.
        const auto config = [this](const std::string& sina) {
            std::string text = "[QUOTE_SERVICE]\r\n" + market_->Base() + "\r\n";
            for (const char* key : {"[MINUTE_SERVICE]", "[MINUTE_FALLBACK]", "[MONEY_FLOW_SOURCE]"})
                text += std::string(key) + "\r\n" + market_->Base() + "\r\n";
            return text + "[MONEY_FLOW_FALLBACK]\r\n" + sina + "\r\n";
        };
        home_.Write("data/config.ini", config(market_->Base()));
        DetailWorkerSettings settings;
        // The gate is this test's own and is shared by the workers of all three windows opened
        // below.
        settings.gate = std::make_shared<ServiceGate>();
        DetailWindows windows(*quotes_, {}, settings);

        windows.OpenDetailWindow("sh600000", nullptr);
        StockDetailWindow* window = windows.OpenWindows().at(0);
        // 14:20 is slot 201; the whole day up to it comes in one answer.
        QTRY_COMPARE(window->State().LatestIndex(), 201);
        // Every slot is checked, not just the last, because a gap such as 13:00 would leave
        // LatestIndex unchanged.
        for (int i = 0; i <= 201; ++i)
            QVERIFY2(window->State().Slots()[static_cast<std::size_t>(i)].HoldsData(),
                     window->State().Slots()[static_cast<std::size_t>(i)].label.c_str());
        QVERIFY(!window->CaptionText().endsWith(u'*'));
        QTRY_VERIFY(MainNet(window->State().Flow()) != 0);
        // East Money is the first choice, so its figures carry no label.
        QCOMPARE(window->CaptionNote(), QString());
        // The request log shows that the day really came from the public minute service.
        QVERIFY(LogHas("/appstock/app/minute/query?code=sh600000"));
        SaveGrab(*window, u"detail_public"_s);

        // East Money refuses: Sina's figures, labelled in the caption bar.
        Control("kind=500&path=/api/qt/stock/get");
        // Another stock, so that its figures have to be asked for while the fault is on.
        windows.OpenDetailWindow("sz000001", nullptr);
        StockDetailWindow* sina = windows.OpenWindows().at(1);
        QTRY_COMPARE(sina->CaptionNote(), QStringLiteral("资金流:新浪口径"));
        QVERIFY(MainNet(sina->State().Flow()) != 0);
        SaveGrab(*sina, u"detail_public_sina"_s);

        // Without the fallback nothing answers: the window says so.
        home_.Write("data/config.ini", config(""));
        // The window is opened after the file has changed, and East Money's fault is still on, so
        // neither money-flow service can answer.
        windows.OpenDetailWindow("sz300750", nullptr);
        StockDetailWindow* none = windows.OpenWindows().at(2);
        QTRY_COMPARE(none->CaptionNote(), QStringLiteral("资金流数据暂不可用"));
        // The minute services are not affected: the chart fills even though the money flow is
        // missing.
        QVERIFY(none->State().LatestIndex() > 200);
        none->SetDisplayMode(DisplayMode::Compact);
        SaveGrab(*none, u"detail_public_unavailable"_s);
    }

    // Raised means top-most (where the platform lets a window stay on top),
    // in place and at its size.
    void anOpenStockIsRaisedNotOpenedAgain() {
        StockDetailWindow* first = Open("sh600000#" + Gbk("浦发银行") + "#9.50#11.00#");
        first->move(120, 80);
        const QRect geometry = first->geometry();
        QVERIFY(!first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The key differs in its name, but the code is the same, and it is the code that finds the
        // open window.
        windows_->OpenDetailWindow("sh600000#" + Gbk("打开股票"), nullptr);
        QVERIFY(first->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(first->TopMost(), StockDetailWindow::TopMostFlag::Top);
        QVERIFY(first->isVisible());
        QCOMPARE(first->geometry(), geometry);
        // This opener leaves AlwaysOpensNewWindow at false, so the window already open serves it
        // too.
        ListOpener hall({"sh600000"});
        windows_->OpenDetailWindow("sh600000", &hall);
        QCOMPARE(windows_->OpenWindows().size(), std::size_t{1});
        QCOMPARE(windows_->OpenWindows().at(0), first);
        // Only an opener that insists gets a second window for the same stock.
        ListOpener analysis({"sh600000"}, true);
        windows_->OpenDetailWindow("sh600000", &analysis);
        QCOMPARE(windows_->OpenWindows().size(), std::size_t{2});
        // The button passes on the bare code, without the name and prices of the key.
        first->findChild<OwnerDrawButton*>(u"addButton"_s)->click();
        QCOMPARE(added_, std::vector<std::string>{"sh600000"});
    }

    // A right click offers "记一笔交易..." for the window's stock; an index
    // has no trades.
    void aRightClickRecordsATrade() {
        std::vector<std::string> traded;
        windows_->SetRecordTrade([&](const std::string& code) { traded.push_back(code); });
        for (const char* code : {"sz000001", "sh000001"}) {
            StockDetailWindow* window = Open(code);
            // Queued before the click is sent, because a menu that runs its own event loop would
            // hold sendEvent until it is closed. The timer then fires inside that loop and picks
            // the entry; without an open menu it does nothing.
            QTimer::singleShot(0, [] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    QCOMPARE(menu->actions().at(0)->text(), QString(u"记一笔交易..."_s));
                    menu->actions().at(0)->trigger();
                    menu->close();
                }
            });
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(100, 100),
                                    window->mapToGlobal(QPoint(100, 100)));
            QApplication::sendEvent(window, &click);
        }
        // The index window got the same click but added no entry.
        QCOMPARE(traded, std::vector<std::string>{"sz000001"});
    }

    void theWheelMovesThroughTheOpenersList() {
        DetailWindows windows(*quotes_, {}, Quiet());
        ListOpener hall({"sh600000#a", "sz000001#b"});
        windows.OpenDetailWindow("sh600000#a", &hall);
        StockDetailWindow* window = windows.OpenWindows().at(0);
        WheelDown(window);
        QCOMPARE(window->State().Code(), std::string("sz000001"));
        // The window starts over for the new code: the key's name with a star, as if just opened.
        QCOMPARE(window->CaptionText(), QStringLiteral("b(sz000001)*"));
        // The registration moves with the window: the old code is released and the new one leads
        // to the same listener.
        QVERIFY(quotes_->FindDetailWindow("sh600000") == nullptr);
        QVERIFY(quotes_->FindDetailWindow("sz000001") == window->Listener());
        // The earlier code's quotes no longer reach the window; the new code's do.
        quotes_->Dispatch(QuoteLine("sh600000", "10:00:00", 10.5) + "\n");
        // Gives a wrongly delivered quote the chance to arrive. Without it the check that nothing
        // changed could pass too early.
        QCoreApplication::processEvents();
        QCOMPARE(window->CaptionText(), QStringLiteral("b(sz000001)*"));
        quotes_->Dispatch(QuoteLine("sz000001", "10:01:00", 10.5) + "\n");
        QTRY_COMPARE(window->CaptionText(), QStringLiteral("浦发银行(sz000001)"));
        // 10:01 is slot 31, so the new code's quote has been filed and the caption was not all
        // that changed.
        QCOMPARE(window->State().LatestIndex(), 31);
        WheelDown(window);  // the last entry: nothing changes
        QCOMPARE(window->State().Code(), std::string("sz000001"));
        QCOMPARE(window->State().LatestIndex(), 31);
    }

    // Every code wheeled past gives its quote slot back and leaves the poll
    // list, unless the watchlist has it too: after 150 codes there is room.
    void wheelingThroughManyCodesUsesNoSlots() {
        MessageRecorder messages;
        // The watchlist's hold on sh600000 is independent of any window and must survive the
        // window's leaving.
        quotes_->AppendToPollList("sh600000");  // a watchlist row
        quotes_->Follow("sh600000", nullptr);
        std::vector<std::string> codes{"sh600000"};
        // 150 codes against 100 slots: if each code wheeled past kept its slot, the list could not
        // be walked to its end.
        for (int i = 0; i < 150; ++i) codes.push_back("sz" + std::to_string(300000 + i));
        DetailWindows windows(*quotes_, {}, Quiet());
        ListOpener hall(codes);
        windows.OpenDetailWindow(codes.front(), &hall);
        StockDetailWindow* window = windows.OpenWindows().at(0);
        // Starts at 1, since the first code is already open, which makes 150 turns of the wheel
        // for 150 further codes.
        for (std::size_t i = 1; i < codes.size(); ++i) WheelDown(window);
        QCOMPARE(window->State().Code(), codes.back());
        QVERIFY(quotes_->FindDetailWindow(codes.back()) == window->Listener());

        // Follow succeeds only when a slot is free, so this shows that the slots were given back.
        QVERIFY(quotes_->Follow("sh601988", nullptr));
        QCOMPARE(quotes_->TakePollRequest(), std::vector<std::string>{"sh601988"});
        // The watchlist row, the code now shown and the new one remain; the 149 codes in between
        // are gone.
        QCOMPARE(quotes_->PollList(),
                 (std::vector<std::string>{"sh600000", codes.back(), "sh601988"}));
        // The window opened on this code and left it, yet the watchlist still holds its series.
        QVERIFY(quotes_->SeriesOf("sh600000").has_value());
        QVERIFY(messages.texts.isEmpty());
    }

    // Every slot held by others: the window says so instead of showing "-".
    void aWindowWithoutAQuoteSlotSaysWhy() {
        MessageRecorder messages;
        // These codes take every slot, and sh600000 is not among them, so the window cannot share
        // a slot already in use.
        for (int i = 0; i < QuoteManager::kSlotCount; ++i)
            QVERIFY(quotes_->Follow("sz" + std::to_string(300000 + i), nullptr));
        StockDetailWindow* window = Open("sh600000");
        QCOMPARE(
            messages.texts,
            QStringList{
                u"同时跟踪实时行情的股票已达上限100只,请先关闭一些分时窗口或删除一些自选股"_s});
        // The window opens all the same; it just has no live quotes and is not registered for
        // them.
        QVERIFY(window->isVisible());
        QVERIFY(quotes_->FindDetailWindow("sh600000") == nullptr);
    }

    void theDrawnChartForEveryPeriod() {
        StockDetailWindow* window = Open("sh600000");
        window->move(100, 100);
        window->findChild<OwnerDrawButton*>(u"chartButton"_s)->click();
        KlineWindow* kline = window->findChild<KlineWindow*>();
        QVERIFY(kline && kline->isVisible());
        // Directly below the detail window: 100 plus its height of 309 gives 409.
        QCOMPARE(kline->pos(), QPoint(100, 409));
        KlineView* view = kline->View();
        QTRY_VERIFY(!view->Bars().empty());
        QCOMPARE(kline->Source(), std::optional<KlineSource>(KlineSource::EastMoney));
        // The last bar is today's as the quotes stand.
        const KlineBar& today = view->Bars().back();
        QCOMPARE(today.time, std::string("2026-12-16"));
        // Bars and quotes arrive independently, so a quote has to be there before LatestIndex
        // serves as an index.
        QTRY_VERIFY(window->State().LatestIndex() > 0);
        const StockQuote& latest =
            window->State().Slots()[static_cast<std::size_t>(window->State().LatestIndex())].quote;
        // Half a cent and a little more, as both prices are rounded to two decimals.
        QVERIFY(std::fabs(today.close - latest.price) < 0.0051);
        // The loaded bars are kept on disk under code, period and adjustment.
        QVERIFY(fs::exists(home_ / "data/kline/sh600000_day_qfq.csv"));
        SaveGrab(*kline, u"kline_day"_s);

        // The unfinished week and month carry the latest trading day. Minute bars carry the time
        // at which they end, so the last one says 15:00 although the market stands at 14:20.
        const std::pair<KlinePeriod, const char*> periods[] = {
            {KlinePeriod::Week, "2026-12-16"},
            {KlinePeriod::Month, "2026-12-16"},
            {KlinePeriod::Minutes60, "2026-12-16 15:00"},
            {KlinePeriod::Minutes120, "2026-12-16 15:00"}};
        for (const auto& [period, last] : periods) {
            kline->ChoosePeriod(period);
            QTRY_VERIFY(!view->Bars().empty());
            QCOMPARE(view->Bars().back().time, std::string(last));
            SaveGrab(*kline, QStringLiteral("kline_") + QString::fromLatin1(PeriodName(period)));
        }
        kline->ChoosePeriod(KlinePeriod::Day);
        QTRY_VERIFY(!view->Bars().empty());
        // Each indicator and BOLL; the cross-hair reads the bar under the pointer.
        kline->ChooseIndicator(KlineIndicator::Kdj);
        kline->SetBoll(true);
        const KlineViewport& viewport = view->Viewport();
        // Ten bars before the last visible one, which keeps the pointer clear of the right edge.
        const int bar = viewport.Last() - 10;
        // Bars start 2 pixels in, and half a pitch more hits the middle of the bar. With a pitch
        // of 8, the fiftieth bar after the first lies at 2 + 400 + 4 = 406.
        const QPoint at(2 + (bar - viewport.First()) * viewport.Pitch() + viewport.Pitch() / 2,
                        150);
        // The event goes to the native window, so the point has to be mapped from the view to the
        // whole window.
        QTest::mouseMove(kline->windowHandle(), view->mapTo(kline, at));
        const KlineFigure figure = view->Figure();
        QCOMPARE(figure.selected, bar);
        QVERIFY(!figure.crossHair.empty());
        // The readout starts with the bar's own time, which ties the text to the bar under the
        // pointer.
        QCOMPARE(figure.readout.pieces.front().first,
                 view->Bars()[static_cast<std::size_t>(bar)].time + " ");
        SaveGrab(*kline, u"kline_kdj_boll"_s);
        kline->ChooseIndicator(KlineIndicator::Rsi);
        SaveGrab(*kline, u"kline_rsi"_s);
        kline->ChooseIndicator(KlineIndicator::Macd);
        kline->SetBoll(false);
        // The choice is stored as it is made, so it can be read back while the window is still
        // open.
        QCOMPARE(ReadKlineOptions().indicator, KlineIndicator::Macd);

        // East Money refuses: Tencent's bars.
        Control("kind=500&path=/api/qt/stock/kline");
        // A stock not yet loaded in this test, so no cached bars can answer in place of the
        // refusing service.
        StockDetailWindow* second = Open("sz000001");
        second->ShowKline();
        KlineWindow* fallback = second->findChild<KlineWindow*>();
        QTRY_VERIFY(!fallback->View()->Bars().empty());
        QCOMPARE(fallback->Source(), std::optional<KlineSource>(KlineSource::Tencent));
    }

    void withoutAnyHistoryThePicturesShow() {
        // Only the history services are moved to a port that gives no bars; quotes and pictures
        // stay with the simulator.
        home_.Write("data/config.ini", Config(market_->Base(), "http://127.0.0.1:1"));
        StockDetailWindow* window = Open("sh600000");
        window->ShowKline();
        // The picture window appears only after every history service has failed, so it has to be
        // waited for.
        QTRY_VERIFY(window->findChild<ChartImageWindow*>() != nullptr);
        ChartImageWindow* chart = window->findChild<ChartImageWindow*>();
        QTRY_VERIFY(!chart->Picture()->Picture().isNull());
        // The drawn chart's window still exists as a child, but it gives way to the pictures.
        QVERIFY(!window->findChild<KlineWindow*>()->isVisible());
    }

    void thePictureWindowBelowTheDetailWindow() {
        StockDetailWindow* window = Open("sh600000");
        window->move(100, 100);
        window->findChild<OwnerDrawButton*>(u"chartButton"_s)->click();
        KlineWindow* kline = window->findChild<KlineWindow*>();
        QVERIFY(kline);
        // The chart button opens the drawn chart first; the pictures are reached from there.
        kline->findChild<OwnerDrawButton*>(u"klinePictures"_s)->click();
        QVERIFY(!kline->isVisible());
        // A guarded pointer turns null when the window is deleted, which is checked after the
        // close.
        QPointer<ChartImageWindow> chart = window->findChild<ChartImageWindow*>();
        QVERIFY(chart);
        QCOMPARE(chart->geometry(), QRect(100, 409, 556, 322));
        QTRY_VERIFY(!chart->Picture()->Picture().isNull());
        QCOMPARE(chart->Kind(), ChartKind::Daily);
        QVERIFY(chart->Picture()->Picture().width() > 400);
        SaveGrab(*chart, u"chart_daily"_s);

        chart->KindButton(ChartKind::Monthly)->click();
        QCOMPARE(chart->Kind(), ChartKind::Monthly);
        window->move(150, 120);
        // The picture window follows its detail window: 120 + 309 = 429. The kind chosen before
        // the move stays.
        QCOMPARE(chart->pos(), QPoint(150, 429));
        QCOMPARE(chart->Kind(), ChartKind::Monthly);
        chart->CloseButton()->click();
        // The button only hides the window; the same object is shown again below.
        QVERIFY(!chart->isVisible());
        // "Ｋ" brings the drawn chart back; its "图片" the pictures, daily again.
        window->findChild<OwnerDrawButton*>(u"chartButton"_s)->click();
        QVERIFY(kline->isVisible());
        // The two chart windows take the same place, so only one of them may be visible.
        QVERIFY(!chart->isVisible());
        kline->findChild<OwnerDrawButton*>(u"klinePictures"_s)->click();
        QVERIFY(chart->isVisible());
        QCOMPARE(window->findChild<ChartImageWindow*>(), chart.data());
        // Coming from the drawn chart resets the kind, although Monthly was chosen before.
        QTRY_COMPARE(chart->Kind(), ChartKind::Daily);

        window->findChild<OwnerDrawButton*>(u"closeButton"_s)->click();
        QVERIFY2(window->isVisible(), "closes 100 ms after the click");
        QTRY_VERIFY(windows_->OpenWindows().empty());
        // The picture window goes together with its detail window.
        QVERIFY(!chart);
        QVERIFY(quotes_->FindDetailWindow("sh600000") == nullptr);
    }

    // The frame sizes the picture window (by the window system where it can,
    // here by hand); the picture fills the new room, centred, and the size
    // stays when "Ｋ" shows the window again.
    void thePictureWindowSizesByItsEdges() {
        StockDetailWindow* window = Open("sh600000");
        window->move(100, 100);
        window->ShowChartImage();
        ChartImageWindow* chart = window->findChild<ChartImageWindow*>();
        QTRY_VERIFY(!chart->Picture()->Picture().isNull());
        // The picture leaves 2 pixels on each side and 27 at the top: 556 - 4 = 552 and 322 - 27 =
        // 295.
        QCOMPARE(chart->Picture()->geometry(), QRect(2, 27, 552, 295));

        // A press on the picture far from the edges neither drags nor sizes.
        Drag(chart, QPoint(300, 150), QPoint(340, 190));
        QCOMPARE(chart->geometry(), QRect(100, 409, 556, 322));
        // The pointer moves by 144 and 105, so the size grows from 556 x 322 to 700 x 427 while
        // the top left corner stays.
        Drag(chart, QPoint(553, 319), QPoint(697, 424));  // the bottom-right corner
        QCOMPARE(chart->geometry(), QRect(100, 409, 700, 427));
        QCOMPARE(chart->Picture()->geometry(), QRect(2, 27, 696, 400));
        const QSize picture = chart->Picture()->Picture().size();
        const QRect shown = chart->Picture()->PictureRect();
        // The picture keeps its proportions, so it fills the room in at least one direction.
        QVERIFY(shown.width() == 696 || shown.height() == 400);
        // Comparing cross products avoids a division. Rounding a side by less than a pixel shifts
        // a product by less than one side of the picture, hence the bound.
        QVERIFY(std::abs(shown.width() * picture.height() - shown.height() * picture.width()) <
                std::max(picture.width(), picture.height()));
        QCOMPARE(shown.center(), QRect(0, 0, 696, 400).center());
        SaveGrab(*chart, u"chart_resized"_s);

        Drag(chart, QPoint(2, 200), QPoint(600, 200));  // the left edge, to the least width
        // The right edge stays at 100 + 700 = 800. The pointer's way would leave 102 pixels, so
        // the width stops at 200 and the left edge at 600.
        QCOMPARE(chart->geometry(), QRect(600, 409, 200, 427));
        window->ShowChartImage();
        // Showing it again puts the window back under the detail window but keeps the size set by
        // hand.
        QCOMPARE(chart->geometry(), QRect(100, 409, 200, 427));
    }

    // The discreet look: the window, its drawn chart and the service's
    // picture without one red or green pixel.
    void theDiscreetLookShowsNoRedOrGreen() {
        // Has to exist before the window opens and lives to the end of the test, so everything
        // below is drawn in this look.
        const DiscreetLookOn discreet;
        StockDetailWindow* window = Open("sh600000");
        // An empty chart would have no coloured pixels either, so data has to be there before they
        // are counted.
        QTRY_VERIFY(window->State().LatestIndex() > 0);
        window->ShowChartImage();
        ChartImageWindow* chart = window->findChild<ChartImageWindow*>();
        QTRY_VERIFY(!chart->Picture()->Picture().isNull());
        QCOMPARE(ColouredPixels(*window), 0);
        // The service's picture arrives with colours of its own, so it is checked apart from the
        // frame around it.
        QCOMPARE(ColouredPixels(*chart->Picture()), 0);
        window->findChild<OwnerDrawButton*>(u"chartButton"_s)->click();
        KlineWindow* kline = window->findChild<KlineWindow*>();
        QTRY_VERIFY(!kline->View()->Bars().empty());
        QCOMPARE(ColouredPixels(*kline), 0);
        SaveGrab(*window, QStringLiteral("detail_window_discreet"));
        SaveGrab(*kline, QStringLiteral("kline_discreet"));
    }

    void aMissingPictureLeavesTheAreaEmpty() {
        StockDetailWindow* window = Open("sh699999");
        window->ShowChartImage();
        ChartImageWindow* chart = window->findChild<ChartImageWindow*>();
        // Before the request the picture is empty anyway, so the test first waits until the
        // simulator has logged it.
        QTRY_VERIFY(LogHas("/newchart/daily/n/sh699999.gif"));
        QTRY_VERIFY(chart->Picture()->Picture().isNull());
    }

    void closingStopsTheWorkerWhileTheSimulatorStalls() {
        // Only the stop can end the silent history request within kPromptly.
        const OnlyTheStopIsPrompt bounds;
        DetailWorkerSettings settings;
        // The request's own deadline is moved out of the way, so it cannot end the request and
        // pass for the stop.
        settings.requestDeadline = kOtherBounds;
        DetailWindows windows(*quotes_, {}, settings);
        // Set before the window opens, so the very first history request meets the silence.
        Control("kind=silent&path=/hq/minute/sz300750&count=1");
        windows.OpenDetailWindow("sz300750", nullptr);
        StockDetailWindow* window = windows.OpenWindows().at(0);
        // Closing before the request is under way would prove nothing.
        QTRY_VERIFY(LogHas("/hq/minute/sz300750"));
        const auto closing = TimeOf([&] { window->close(); });
        QVERIFY2(closing < kPromptly, "the close waited for the request");
        // The window may be deleted a little later, so gone and hidden are both accepted.
        QVERIFY(windows.OpenWindows().empty() || !windows.OpenWindows().at(0)->isVisible());
        // The listener is gone as soon as close returns, so no quote can reach a window on its way
        // out.
        QVERIFY(quotes_->FindDetailWindow("sz300750") == nullptr);
    }

private:
    // Every service at base, the history services at history.
    static std::string Config(const std::string& base, const std::string& history = {}) {
        // Without a history root of its own, the one base serves everything.
        const std::string kline = history.empty() ? base : history;
        // All three history keys get the same root, so a test that turns history off leaves no
        // fallback behind.
        return "[QUOTE_SERVICE]\r\n" + base + "\r\n[CHART_SERVICE]\r\n" + base +
               "\r\n[KLINE_SERVICE]\r\n" + kline + "\r\n[KLINE_FALLBACK]\r\n" + kline +
               "\r\n[KLINE_LAST_FALLBACK]\r\n" + kline + "\r\n";
    }
    // A worker that asks for nothing: the window lives on the quotes it is given.
    static DetailWorkerSettings Quiet() {
        // Both templates and all public roots are emptied, because leaving out the templates alone
        // would send the worker to the public services.
        DetailWorkerSettings quiet;
        quiet.historyTemplate = "";
        quiet.moneyFlowTemplate = "";
        quiet.publicRoots = PublicRoots{};
        return quiet;
    }
    static void WheelDown(StockDetailWindow* window) {
        // -120 is one notch towards the user, which the window passes on to its opener as a move
        // to the next entry.
        QWheelEvent down(QPointF(100, 100), window->mapToGlobal(QPointF(100, 100)), {},
                         QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &down);
    }
    // A left press at from, a move to to and the release there (window pixels).
    static void Drag(QWidget* window, QPoint from, QPoint to) {
        // Takes window coordinates and adds the global ones, which stay right while the window
        // itself moves or grows between events.
        const auto send = [window](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), Qt::LeftButton,
                              held, {});
            QApplication::sendEvent(window, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        // At the release no button is held any more, which ends the drag.
        send(QEvent::MouseButtonRelease, to, {});
    }
    // Returns the window opened last, so it fits only stocks that are not open yet: a raised
    // window keeps its place in the list.
    StockDetailWindow* Open(const std::string& key) {
        windows_->OpenDetailWindow(key, nullptr);
        return windows_->OpenWindows().back();
    }
    // The pointer moves there, and the window hears of it.
    static void MovePointer(QWidget* window, QPoint at) {
        QCursor::setPos(window->mapToGlobal(at));
        QTest::mouseMove(window->windowHandle(), at);
    }
    // The entries of menu that are checked when it pops up.
    static QStringList CheckedEntries(QMenu* menu) {
        // popup returns at once, unlike exec, and gives the menu the chance to set its check marks
        // before they are read.
        menu->popup(QPoint(0, 0));
        QStringList checked;
        for (QAction* action : menu->actions())
            if (action->isChecked()) checked << action->text();
        menu->hide();
        return checked;
    }
    // A fault of the simulator, switched by its control address.
    void Control(const std::string& query) const {
        std::string answer;
        HttpDownloader().FetchText(market_->Base() + "/_control/fault?" + query, answer);
        // A failed comparison leaves only this helper; the test is marked as failed but runs on.
        QCOMPARE(answer, std::string("ok\n"));
    }
    bool LogHas(const std::string& target) const {
        // The tabs on both sides make it a match of the whole target, so a longer address that
        // merely contains it does not count.
        return home_.Read("requests.log").find("\t" + target + "\t") != std::string::npos;
    }

    fs::path previous_;
    TempFolder home_;
    std::string settingsPage_;
    // Members are destroyed from the last to the first, so the windows go before the quotes, the
    // quotes before the simulator, and the simulator before the folder it logs into.
    std::unique_ptr<MarketProcess> market_;
    std::unique_ptr<QuoteManager> quotes_;
    std::unique_ptr<DetailWindows> windows_;
    std::vector<std::string> added_;
};

QV_WIDGET_TEST_MAIN(StockDetailWindowTest)
#include "stock_detail_window_test.moc"
