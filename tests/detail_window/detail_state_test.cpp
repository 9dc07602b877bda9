// The window's data without the window: its key, caption, sizes and layout,
// the display options, how quotes and the minute history fill its slots, and
// the note on the money flow's source.
#include "detail_window/detail_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/gbk_text.h"
#include "detail_window/detail_key.h"
#include "detail_window/detail_layout.h"
#include "detail_window/display_mode.h"
#include "detail_window/minute_history.h"
#include "detail_window/panel_figure.h"
#include "tests/support/quote_test_lines.h"

namespace {

// Gives slot i the price 10 + i * 0.01, so a value tells which minute it came from. The newest
// slot may have a name but a price of 0, like a minute that has begun without a trade.
MinuteSeries SeriesWithQuotesUpTo(int current, bool currentHasPrice) {
    MinuteSeries series;
    // The slots must exist before the loop indexes them.
    series.EnsureSlots();
    for (int i = 0; i <= current; ++i) {
        StockQuote& quote = series.slots[static_cast<std::size_t>(i)];
        quote.name = Gbk("浦发银行");
        quote.prevClose = 10;
        quote.price = (i < current || currentHasPrice) ? 10 + i * 0.01 : 0;
    }
    series.current = current;
    return series;
}

}  // namespace

TEST(DetailKeyTest, CodeAndNote) {
    struct Case {
        std::string key, code, note;
    };
    // The code ends at the first "#" and the note at the second or at the end of the key; what
    // follows the second is ignored. A key without "#" is all code.
    const Case cases[] = {
        {"sh600000", "sh600000", ""},
        {"sh600000#" + Gbk("浦发银行") + "#9.50#11.00#", "sh600000", Gbk("浦发银行")},
        {"sz000001#" + Gbk("打开股票"), "sz000001", Gbk("打开股票")},
        {"#x#", "", "x"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetailKeyCode(c.key), c.code) << c.key;
        EXPECT_EQ(DetailKeyNote(c.key), c.note) << c.key;
    }
}

TEST(DetailStateTest, CaptionShowsTheKeyNoteAndAStarUntilAQuoteNamesTheWindow) {
    DetailState state;
    state.Reload("sh600000");
    EXPECT_EQ(state.WindowText(), "(sh600000)");
    // The star belongs to the caption alone; WindowText leaves it out.
    EXPECT_EQ(state.CaptionText(), "(sh600000)*");
    state.Reload("sz000001#" + Gbk("打开股票"));
    EXPECT_EQ(GbkToUtf8(state.CaptionText()), "打开股票(sz000001)*");
    EXPECT_EQ(state.LatestIndex(), 0);

    // With a flag of 0 the copy holds just the current minute, slot 3. Its quote is enough to name
    // the window and replaces both the key's note and the star.
    state.ApplySeriesUpdate(CopySeriesUpdate(SeriesWithQuotesUpTo(3, true), 0));
    EXPECT_EQ(GbkToUtf8(state.CaptionText()), "浦发银行(sz000001)");
    EXPECT_EQ(state.LatestIndex(), 3);

    state.Reload("sz000001");
    EXPECT_EQ(state.CaptionText(), "(sz000001)*") << "a reload forgets the name";
    // Reload empties the quotes but not the slots themselves, which keep their times.
    EXPECT_FALSE(state.Slots()[3].HoldsData());
    EXPECT_EQ(state.Slots()[3].label, "09:33") << "labels stay";
}

TEST(DetailStateTest, SeriesUpdates) {
    struct Case {
        const char* what;
        // A flag of 1 copies the series from its start, 0 the current minute alone.
        int current, flag;
        bool currentHasPrice;
        // It covers the slots before the current one; -1 means that none of them is filled. Slot
        // 37 is checked apart, by currentHasPrice.
        int filledUpTo;  // slots 0 ... filledUpTo hold data afterwards
        bool named;
    };
    // A current minute without a price moves the newest index to 37 but brings no quote. In the
    // second case the earlier minutes still name the window; in the fourth nothing does, and the
    // star stays.
    const Case cases[] = {
        {"attached: every earlier minute and the priced current one", 37, 1, true, 37, true},
        {"attached: the current minute without a price is left", 37, 1, false, 36, false},
        {"one more line: the current minute alone", 37, 0, true, -1, true},
        {"one more line without a price moves the newest slot only", 37, 0, false, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DetailState state;
        state.Reload("sh600000");
        state.ApplySeriesUpdate(
            CopySeriesUpdate(SeriesWithQuotesUpTo(c.current, c.currentHasPrice), c.flag));
        EXPECT_EQ(state.LatestIndex(), c.current);
        for (int i = 0; i < c.current; ++i)
            EXPECT_EQ(state.Slots()[static_cast<std::size_t>(i)].HoldsData(), i <= c.filledUpTo)
                << i;
        EXPECT_EQ(state.Slots()[37].HoldsData(), c.currentHasPrice);
        EXPECT_EQ(state.CaptionText() == "(sh600000)*", !c.named);
    }
}

TEST(DetailStateTest, HistoryFillsItsMinutesWhateverTheCodeAndNamesTheWindow) {
    // A line of another code counts for this window all the same.
    const std::string answer =
        QuoteLine("sh600000", "09:25:03", 9.9) + "\n" + QuoteLine("sh600000", "09:30:02", 10.1) +
        "\r\n" + QuoteLine("sz000001", "11:30:05", 10.2) + "\n" +
        QuoteLine("sh600000", "13:00:01", 10.3) + "\n" + QuoteLine("sh600000", "15:00:03", 10.4) +
        "\n" + "garbage without an equals sign 10:00:00\n";
    // Lines may end in either way. The line of 09:25 gets no slot of its own, and the one without
    // an equals sign adds nothing.
    const MinuteSeries history = ParseMinuteHistory(answer);
    std::vector<int> filled;
    for (int i = 0; i < MinuteSeries::kSlotCount; ++i)
        if (history.slots[static_cast<std::size_t>(i)].updateCount > 0) filled.push_back(i);
    // 09:30 is slot 0, 11:30 slot 120, 13:00 the very next one, and 15:00 slot 241.
    EXPECT_EQ(filled, (std::vector<int>{0, 120, 121, 241}));

    DetailState state;
    state.Reload("sh600000#x");
    state.ApplyHistory(history);
    EXPECT_EQ(state.LatestIndex(), kLastSlot);
    EXPECT_DOUBLE_EQ(state.Latest().price, 10.4);
    EXPECT_DOUBLE_EQ(state.Slots()[120].quote.price, 10.2);
    // The name comes from the quotes and displaces the note "x", but the code in brackets is still
    // that of the key.
    EXPECT_EQ(GbkToUtf8(state.CaptionText()), "浦发银行(sh600000)");
    // A filled slot's code field holds the minute's label and not the stock code of the line, here
    // sz000001.
    EXPECT_EQ(state.Slots()[120].quote.code, "11:30") << "the label stays in the slot";
}

TEST(DetailStateTest, APublicDayFillsOnlyMinutesWithoutAQuote) {
    DetailState state;
    state.Reload("sh600000");
    // The poll's quote of 09:31 came first and has the order book.
    SeriesUpdate polled = CopySeriesUpdate(SeriesWithQuotesUpTo(1, true), 0);
    // The last quote copied is that of the current minute, slot 1. The day series has no such
    // order volume, so the 500 shows later whose quote is in the slot.
    polled.quotes.back().levels[0] = {10.0, 500};
    state.ApplySeriesUpdate(polled);
    MinuteSeries day = SeriesWithQuotesUpTo(2, true);
    // The helper does not set the counts by which a history marks its filled minutes, so they are
    // set here from the names.
    for (StockQuote& quote : day.slots) quote.updateCount = quote.name.empty() ? 0 : 1;
    // Differs from the polled 10.01, so the price tells which source won.
    day.slots[1].price = 9;

    // A copy, so both ways of applying the day start from the same polled state.
    DetailState fromPage = state;
    // Without a source the history replaces the quote already in slot 1.
    fromPage.ApplyHistory(day);
    EXPECT_EQ(fromPage.Slots()[1].quote.price, 9) << "the settings page's lines are full quotes";
    // With a public source slot 1 keeps its polled quote, while slots 0 and 2 are filled and the
    // newest index moves on from 1 to 2.
    state.ApplyHistory(day, DataSource::Tencent);
    EXPECT_EQ(state.Slots()[1].quote.levels[0].volume, 500);
    EXPECT_EQ(state.Slots()[1].quote.price, 10.01);
    EXPECT_TRUE(state.Slots()[0].HoldsData());
    EXPECT_EQ(state.LatestIndex(), 2);
}

TEST(DetailStateTest, TheMoneyFlowNoteSaysWhenTheFiguresAreSinasOrMissing) {
    DetailState state;
    state.Reload("sh600000");
    MoneyFlow flow{};
    flow.amounts[MoneyFlow::kLargeIn] = 100;
    // The steps run in this order on one state, and each note depends on what went before. New
    // figures clear the note that they are missing, and a reload clears whatever note stood.
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[] {}, ""},
        {[&] { state.SetMoneyFlow(flow, DataSource::EastMoney); }, ""},
        {[&] { state.SetMoneyFlow(flow, DataSource::Sina); }, "资金流:新浪口径"},
        {[&] { state.SetMoneyFlowUnavailable(); }, "资金流数据暂不可用"},
        {[&] { state.SetMoneyFlow(flow, DataSource::EastMoney); }, ""},
        {[&] { state.SetMoneyFlowUnavailable(); }, "资金流数据暂不可用"},
        {[&] { state.Reload("sh600000"); }, ""},
    };
    for (const auto& [step, note] : steps) {
        step();
        EXPECT_EQ(GbkToUtf8(state.MoneyFlowNote()), note);
    }
    state.SetMoneyFlow(flow, DataSource::Sina);
    state.SetMoneyFlowUnavailable();
    // The large inflow of 100 is the one amount that is not zero, so the net is 100.
    EXPECT_EQ(MainNet(state.Flow()), 100) << "the figures shown stay";
    EXPECT_EQ(GbkToUtf8(CaptionNote(DisplayMode::Compact, state)), "资金流数据暂不可用");
    EXPECT_EQ(CaptionNote(DisplayMode::Minimal, state), "") << "no money flow shows there";
    // The code of an index: the figures are marked missing just as before, yet the standard mode
    // shows no note.
    state.Reload("sh000001");
    state.SetMoneyFlowUnavailable();
    EXPECT_EQ(CaptionNote(DisplayMode::Standard, state), "") << "nor for an index";
}

TEST(DisplayModeTest, SizesAndTheDoubleClickCycle) {
    EXPECT_EQ(WindowSizeOf(DisplayMode::Standard, false), (WindowSize{638, 309}));
    // An index window is 145 pixels narrower in the standard mode, with the same height.
    EXPECT_EQ(WindowSizeOf(DisplayMode::Standard, true), (WindowSize{493, 309}));
    EXPECT_EQ(WindowSizeOf(DisplayMode::Compact, true), (WindowSize{518, 169}));
    EXPECT_EQ(WindowSizeOf(DisplayMode::Minimal, false), (WindowSize{268, 72}));
    DisplayMode mode = DisplayMode::Compact;
    std::vector<DisplayMode> seen;
    // The assignment feeds each result into the next call, so three steps lead through the cycle
    // and back to Compact.
    for (int i = 0; i < 3; ++i) seen.push_back(mode = NextDisplayMode(mode));
    EXPECT_EQ(seen, (std::vector<DisplayMode>{DisplayMode::Standard, DisplayMode::Minimal,
                                              DisplayMode::Compact}));
}

TEST(DisplayModeTest, ShowOptions) {
    struct Case {
        std::string options;
        std::optional<DisplayMode> mode;
        bool showChart, topMost;
    };
    // show_title alone gives Minimal, but show_min or show_standar beside it decides instead. An
    // empty text gives Standard, while show_k alone names no mode and leaves it unset.
    const Case cases[] = {
        {"", DisplayMode::Standard, false, false},
        {"show_min|show_top|", DisplayMode::Compact, false, true},
        {"show_title|show_min|", DisplayMode::Compact, false, false},
        {"show_title|show_standar|show_k|", DisplayMode::Standard, true, false},
        {"show_title|", DisplayMode::Minimal, false, false},
        {"show_k|", std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        const ShowChoice choice = ChooseShowOptions(c.options);
        EXPECT_EQ(choice.mode, c.mode) << c.options;
        EXPECT_EQ(choice.showChart, c.showChart) << c.options;
        EXPECT_EQ(choice.topMost, c.topMost) << c.options;
    }
}

TEST(DetailLayoutTest, SlotsAcrossTheChartAreaOfEachMode) {
    struct Case {
        DisplayMode mode;
        bool index;
        PixelRect client;
        // The chart ends at the left edge of the last slot, not at its right: 2 + 241 * 2 = 484,
        // and with one pixel a minute 2 + 241 = 243. In the narrow window that lies beyond the
        // client width of 200.
        PixelRect slot0, slot241, chart;
    };
    // clang-format off
    const Case cases[] = {
        // 508 pixels for the chart: a step of 2, "15:00" starts 484 right of the area's left.
        {DisplayMode::Standard, false, {0, 0, 638, 309},
         {2, 61, 4, 229}, {484, 61, 486, 229}, {2, 61, 484, 229}},
        {DisplayMode::Standard, true, {0, 0, 493, 309},
         {2, 61, 4, 229}, {484, 61, 486, 229}, {2, 61, 484, 229}},
        {DisplayMode::Compact, false, {0, 0, 518, 169},
         {2, 61, 4, 149}, {484, 61, 486, 149}, {2, 61, 484, 149}},
        // Too narrow for two pixels a minute: one.
        {DisplayMode::Compact, false, {0, 0, 200, 169},
         {2, 61, 3, 149}, {243, 61, 244, 149}, {2, 61, 243, 149}},
    };
    // clang-format on
    for (const Case& c : cases) {
        MinuteSlots slots = MakeMinuteSlots();
        LayoutSlots(slots, c.mode, c.client, c.index);
        EXPECT_EQ(slots[0].rect, c.slot0);
        EXPECT_EQ(slots[kLastSlot].rect, c.slot241);
        EXPECT_EQ(ChartRectOf(slots), c.chart);
    }
    MinuteSlots slots = MakeMinuteSlots();
    LayoutSlots(slots, DisplayMode::Compact, {0, 0, 518, 169}, false);
    // Laid out for Compact first, so there are rectangles to keep; the minimal layout leaves them
    // alone.
    LayoutSlots(slots, DisplayMode::Minimal, {0, 0, 268, 72}, false);
    EXPECT_EQ(slots[0].rect, (PixelRect{2, 61, 4, 149})) << "the minimal mode keeps them";
}

TEST(DetailLayoutTest, ButtonsCaptionAndWhatAPressDoes) {
    const PixelRect client{0, 0, 638, 309};
    // The squares are 22 wide with a pixel between them and are placed from the right, so the step
    // is 23: 616, 593, and 616 - 4 * 23 = 524 for the chart button. The caption bar ends 3 pixels
    // before that one.
    const auto squares = ButtonSquares(client);
    EXPECT_EQ(squares[kCloseButton], (PixelRect{616, 0, 638, 22}));
    EXPECT_EQ(squares[kShowButton], (PixelRect{593, 0, 615, 22}));
    EXPECT_EQ(squares[kChartButton], (PixelRect{524, 0, 546, 22}));
    EXPECT_EQ(CaptionBar(client), (PixelRect{0, 0, 521, 22}));

    EXPECT_TRUE(DragsWindow(client, 2, 24)) << "the top strip";
    // The edges are 10 pixels deep: x from 0 to 9 on the left, y from 299 at the bottom, since 309
    // - 10 = 299. A press at (10, 298) is just inside the body and drags; one pixel further either
    // way sizes the window instead.
    EXPECT_TRUE(DragsWindow(client, 10, 298)) << "the body";
    EXPECT_FALSE(DragsWindow(client, 9, 100));
    EXPECT_FALSE(DragsWindow(client, 300, 299));
    EXPECT_EQ(ResizeEdgesAt(client, 9, 100), kLeftEdge);
    // Edges are bits, so a corner reports two of them together.
    EXPECT_EQ(ResizeEdgesAt(client, 637, 305), kRightEdge | kBottomEdge);
    EXPECT_EQ(ResizeEdgesAt(client, 300, 100), 0);
}

TEST(DetailLayoutTest, ThePictureWindowDragsByItsStripAndSizesByItsEdges) {
    const PixelRect client{0, 0, 556, 322};
    struct Case {
        int x, y;
        bool drags;
        int edges;
    };
    // The strip of the top 25 rows wins over the edges, so (0, 0) drags and sizes nothing. Below
    // it the edges are 6 pixels deep: y = 316 is the first row of the bottom one, as 322 - 6 =
    // 316, and x = 6 is already past the left one. The client's right side is exclusive, so x =
    // 556 is outside and gives neither.
    const Case cases[] = {{0, 0, true, 0},           {555, 24, true, 0},
                          {0, 25, false, kLeftEdge}, {300, 316, false, kBottomEdge},
                          {300, 315, false, 0},      {555, 321, false, kRightEdge | kBottomEdge},
                          {6, 100, false, 0},        {556, 100, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(DragsPictureWindow(client, c.x, c.y), c.drags) << c.x << "," << c.y;
        EXPECT_EQ(PictureWindowEdgesAt(client, c.x, c.y), c.edges) << c.x << "," << c.y;
    }
}
