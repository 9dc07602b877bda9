// The texts and colours of the three panels, for a stock and for an index.
#include "detail_window/panel_figure.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "detail_window/detail_layout.h"

namespace {

// One drawn text reduced to what the tests compare. The defaulted comparison covers the position
// and colour too, so a right text in the wrong place still fails.
struct Shown {
    std::string text;  // UTF-8
    FigureColour colour;
    int x, y;
    bool operator==(const Shown&) const = default;
};

// GoogleTest prints a failed comparison through this operator; without it a Shown would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& shown) {
    return out << shown.text << " colour " << static_cast<int>(shown.colour) << " at (" << shown.x
               << ", " << shown.y << ")";
}

// Keeps the figure's own order of texts and turns them from GBK into UTF-8, so they compare with
// the literals in these tests. Of each box only the left and top edges are kept.
std::vector<Shown> TextsOf(const PanelFigure& figure) {
    std::vector<Shown> shown;
    for (const FigureText& text : figure.texts)
        shown.push_back({GbkToUtf8(text.text), text.colour, text.box.left, text.box.top});
    return shown;
}

// Takes the texts whose top is exactly y, in figure order. A stock's row alternates label and
// value, so index 1 is the first value and index 7 the fourth.
std::vector<Shown> Row(const PanelFigure& figure, int y) {
    std::vector<Shown> row;
    for (const Shown& shown : TextsOf(figure))
        if (shown.y == y) row.push_back(shown);
    return row;
}

// Looks for an exact match anywhere in the figure, for lines whose order does not matter to the
// test.
bool Has(const PanelFigure& figure, const Shown& wanted) {
    for (const Shown& shown : TextsOf(figure))
        if (shown == wanted) return true;
    return false;
}

constexpr auto R = FigureColour::Red;
constexpr auto G = FigureColour::Green;
constexpr auto B = FigureColour::Black;

class PanelTest : public testing::Test {
protected:
    // Takes the same steps for each mode. The code is loaded first because it decides whether this
    // is an index, which in turn sets the window size and the slot layout. The slots must be laid
    // out before the panel is computed from them.
    PanelFigure Panel(const std::string& code, DisplayMode mode) {
        DetailState state;
        state.Reload(code);
        const bool index = state.IsIndex();
        const WindowSize size = WindowSizeOf(mode, index);
        const PixelRect client{0, 0, size.width, size.height};
        LayoutSlots(state.Slots(), mode, client, index);
        // Without FillQuote() no series reaches the state, which is how the panel before the first
        // quote is tested.
        if (filled_) {
            MinuteSeries series;
            // The slots have to exist before the quote can be put into the first one.
            series.EnsureSlots();
            series.slots[0] = quote_;
            state.ApplySeriesUpdate(CopySeriesUpdate(series, 1));
        }
        state.SetMoneyFlow(flow_);
        return ComputePanel(mode, state, client, std::nullopt);
    }

    // The round numbers make the texts easy to derive: 10.25 against a previous close of 10 is
    // 2.50%, and the average is 1010000 / 100000 = 10.10, or 1.00%.
    void FillQuote() {
        filled_ = true;
        quote_.name = Gbk("浦发银行");
        quote_.open = 9.9;
        quote_.prevClose = 10;
        quote_.price = 10.25;
        quote_.high = 10.5;
        quote_.low = 9.8;
        quote_.volume = 100000;
        quote_.amount = 1010000;
        // Levels 0 to 4 are the bids, from 10.25 down to 10.21; levels 5 to 9 are the asks, from
        // 10.26 up. The fifth ask is put at 9.99, below the previous close, to get one green line.
        // The book shows whole hundreds, so 1250 to 1254 read [12] and 99 reads [0].
        for (int i = 0; i < 5; ++i) {
            quote_.levels[i] = {10.25 - 0.01 * i, 1250 + i};                // bids
            quote_.levels[5 + i] = {i == 4 ? 9.99 : 10.26 + 0.01 * i, 99};  // asks
        }
    }

    void SetMainFlow(double superIn, double superOut, double largeIn, double largeOut) {
        flow_.amounts[MoneyFlow::kSuperLargeIn] = superIn;
        flow_.amounts[MoneyFlow::kSuperLargeOut] = superOut;
        flow_.amounts[MoneyFlow::kLargeIn] = largeIn;
        flow_.amounts[MoneyFlow::kLargeOut] = largeOut;
    }

    bool filled_ = false;
    StockQuote quote_;
    MoneyFlow flow_{};
};

}  // namespace

TEST_F(PanelTest, StandardPanelOfAStock) {
    FillQuote();
    // The main net is 2000000 + 2345000 = 4345000, shown as 434.50万.
    SetMainFlow(5000000, 3000000, 12345000, 10000000);
    // A net of -1000 is too small for ten thousands, so it is shown in plain yuan.
    flow_.amounts[MoneyFlow::kSmallOut] = 1000;
    const PanelFigure figure = Panel("sh600000", DisplayMode::Standard);
    EXPECT_EQ(Row(figure, 26), (std::vector<Shown>{
                                   {"当前:", B, 5, 26},
                                   {"10.25 (2.50%)", R, 40, 26},
                                   {"均价:", B, 135, 26},
                                   {"10.10 (1.00%)", R, 170, 26},
                                   {"昨收:", B, 265, 26},
                                   {"10.00 (0.00%)", B, 300, 26},
                                   {"主力净额:", B, 395, 26},
                                   {"434.50万", R, 450, 26},
                               }));
    EXPECT_EQ(Row(figure, 40), (std::vector<Shown>{
                                   {"最高:", B, 5, 40},
                                   {"10.50 (5.00%)", R, 40, 40},
                                   {"最低:", B, 135, 40},
                                   {"9.80 (-2.00%)", G, 170, 40},
                                   {"今开:", B, 265, 40},
                                   {"9.90 (-1.00%)", G, 300, 40},
                                   {"总 金 额:", B, 395, 40},
                                   {"101.00万", B, 450, 40},
                               }));
    // The order book from the fifth ask down, then the bids, then the money flow.
    const Shown book[] = {
        {"卖5: 9.99  [0]", G, 503, 55},        {"卖4: 10.29  [0]", R, 503, 70},
        {"卖1: 10.26  [0]", R, 503, 115},      {"买1: 10.25  [12]", R, 503, 132},
        {"买5: 10.21  [12]", R, 503, 192},     {"超大净值: 200.00万", R, 503, 209},
        {"大单净值: 234.50万", R, 503, 224},   {"中单净值: 0.00元", B, 503, 239},
        {"小单净值: -1000.00元", G, 503, 254}, {"主力净额: 434.50万", R, 503, 269},
        {"总 金 额: 101.00万", B, 503, 284},
    };
    for (const Shown& line : book) EXPECT_TRUE(Has(figure, line)) << line;
    // One line parts the first ask at 115 from the first bid at 132, the other parts the last bid
    // at 192 from the money flow at 209.
    EXPECT_EQ(figure.separators,
              (std::vector<PixelSegment>{{{503, 130}, {633, 130}}, {{503, 207}, {633, 207}}}));
    ASSERT_TRUE(figure.chart.has_value());
    EXPECT_EQ(figure.chart->frame, (PixelRect{-1, 58, 487, 232}));
}

TEST_F(PanelTest, MainNetBelowZeroIsGreen) {
    FillQuote();
    // 2000000 in from the super large orders and 4000000 out from the large ones: -2000000. The
    // sign must colour both places that show it, the top row and the side column.
    SetMainFlow(5000000, 3000000, 2000000, 6000000);
    EXPECT_DOUBLE_EQ(MainNet(flow_), -2000000);
    const PanelFigure figure = Panel("sh600000", DisplayMode::Standard);
    EXPECT_TRUE(Has(figure, {"主力净额: -200.00万", G, 503, 269}));
    EXPECT_TRUE(Has(figure, {"-200.00万", G, 450, 26}));
}

TEST_F(PanelTest, AnIndexHasNoMainNetNoOrderBookAndNoAverage) {
    FillQuote();
    const PanelFigure standard = Panel("sh000001", DisplayMode::Standard);
    const std::vector<Shown> row = Row(standard, 26);
    // Three pairs of label and value instead of a stock's four: the main net is gone from the row.
    ASSERT_EQ(row.size(), 6u);
    // The filled quote has a volume and an amount, and still an index shows no average made from
    // them.
    EXPECT_EQ(row[3], (Shown{"0.00 (-)", B, 170, 26}));
    EXPECT_EQ(Row(standard, 40).back(), (Shown{"101.00万", B, 450, 40}));
    EXPECT_TRUE(standard.separators.empty());
    // Six texts in the upper row and eight in the lower one, so nothing is drawn for the order
    // book or the money flow.
    EXPECT_EQ(TextsOf(standard).size(), 14u);

    const PanelFigure compact = Panel("sz399006", DisplayMode::Compact);
    EXPECT_EQ(Row(compact, 26).size(), 6u);
    // The compact index panel has three pairs here, while the standard one ends this row with the
    // total amount.
    EXPECT_EQ(Row(compact, 40).size(), 6u);
    ASSERT_TRUE(compact.chart.has_value());
    EXPECT_EQ(compact.chart->frame, (PixelRect{-1, 58, 487, 152}));
}

TEST_F(PanelTest, CompactAndMinimalPanels) {
    FillQuote();
    const PanelFigure compact = Panel("sh600000", DisplayMode::Compact);
    EXPECT_EQ(Row(compact, 26).size(), 8u);
    EXPECT_TRUE(Has(compact, {"总 金 额:", B, 395, 40}));
    EXPECT_TRUE(compact.separators.empty());

    const PanelFigure minimal = Panel("sh600000", DisplayMode::Minimal);
    EXPECT_FALSE(minimal.chart.has_value());
    // The whole list is compared, so the minimal panel may hold nothing beyond these three rows of
    // two pairs. They come in another order than in the standard panel: the open and the previous
    // close stand before the high and the low.
    EXPECT_EQ(TextsOf(minimal), (std::vector<Shown>{
                                    {"当前:", B, 5, 26},
                                    {"10.25 (2.50%)", R, 40, 26},
                                    {"均价:", B, 135, 26},
                                    {"10.10 (1.00%)", R, 170, 26},
                                    {"今开:", B, 5, 40},
                                    {"9.90 (-1.00%)", G, 40, 40},
                                    {"昨收:", B, 135, 40},
                                    {"10.00 (0.00%)", B, 170, 40},
                                    {"最高:", B, 5, 54},
                                    {"10.50 (5.00%)", R, 40, 54},
                                    {"最低:", B, 135, 54},
                                    {"9.80 (-2.00%)", G, 170, 54},
                                }));
}

TEST_F(PanelTest, NoQuoteYetShowsZeros) {
    const PanelFigure figure = Panel("sh600000", DisplayMode::Standard);
    // With a previous close of 0 there is no percentage to work out, so a dash takes its place and
    // the text stays black.
    EXPECT_EQ(Row(figure, 26)[1], (Shown{"0.00 (-)", B, 40, 26}));
    EXPECT_EQ(Row(figure, 26)[7], (Shown{"0.00元", B, 450, 26}));
    EXPECT_TRUE(Has(figure, {"卖5: 0.00  [0]", B, 503, 55}));
    EXPECT_TRUE(Has(figure, {"总 金 额: 0.00元", B, 503, 284}));
    // Without a quote the chart has no prices to set its scale by.
    EXPECT_FALSE(figure.chart->scaled);
}
