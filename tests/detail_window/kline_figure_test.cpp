// The drawn K-line chart's rules without a window: which bars the view
// shows as it zooms, scrolls and jumps; where candles stand and how they are
// coloured, also below zero; what the cross-hair and the read-out say.
#include "detail_window/kline_figure.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "detail_window/kline_readout.h"

namespace {

std::vector<KlineBar> Bars(const std::vector<std::pair<double, double>>& openClose) {
    std::vector<KlineBar> bars;
    int day = 1;
    for (const auto& [open, close] : openClose) {
        char date[32];
        std::snprintf(date, sizeof date, "2026-12-%02d", day++);
        bars.push_back({date, open, std::max(open, close) + 0.1, std::min(open, close) - 0.1, close,
                        1000, 10000});
    }
    return bars;
}

std::string Text(const KlinePieces& pieces) {
    std::string text;
    for (const auto& piece : pieces) text += piece.first;
    return GbkToUtf8(text);
}

}  // namespace

TEST(KlineViewportTest, ZoomScrollAndJumps) {
    KlineViewport view;
    view.SetWidth(80);  // ten bars of eight pixels
    view.SetBarCount(100);
    EXPECT_EQ(view.First(), 90);
    EXPECT_EQ(view.Last(), 99);
    view.Zoom(1);  // ten pixels: eight bars, the right edge kept
    EXPECT_EQ(view.Pitch(), 10);
    EXPECT_EQ(view.First(), 92);
    EXPECT_EQ(view.Last(), 99);
    view.Scroll(-5);
    EXPECT_EQ(view.Last(), 94);
    view.Scroll(50);
    EXPECT_EQ(view.Last(), 99) << "no further than the latest bar";
    view.Drag(25);  // two and a half bars to the right: two earlier bars
    EXPECT_EQ(view.Last(), 97);
    view.Drag(5);  // the half bar left over, and another half
    EXPECT_EQ(view.Last(), 96);
    view.Home();
    EXPECT_EQ(view.First(), 0);
    EXPECT_EQ(view.Last(), 7);
    view.SetBarCount(101);
    EXPECT_EQ(view.Last(), 7) << "a view away from the end stays where it is";
    view.End();
    view.SetBarCount(102);
    EXPECT_EQ(view.Last(), 101) << "a view at the end follows new bars";
    view.Zoom(-100);
    EXPECT_EQ(view.Pitch(), 1);
    EXPECT_EQ(view.First(), 22);
    view.SetBarCount(0);
    EXPECT_EQ(view.Last(), -1);
    EXPECT_GT(view.First(), view.Last());
}

TEST(KlineFigureTest, CandlesStandByTheirPricesBelowZeroToo) {
    // Early forward-adjusted prices below zero, then a rise above it.
    const std::vector<KlineBar> bars = Bars({{-1.0, -0.5}, {-0.5, -0.8}, {0.2, 0.2}, {0.2, 1.0}});
    const KlineSeries series = ComputeSeries(bars);
    KlineViewport view;
    const PixelRect area{0, 0, 400, 300};
    view.SetWidth(KlinePlotWidth(area));
    view.SetBarCount(static_cast<int>(bars.size()));
    KlineChartInput input{&bars, &series, KlinePeriod::Day, KlineIndicator::Macd, false,
                          &view, area,    std::nullopt};
    const KlineFigure figure = ComputeKline(input);
    ASSERT_EQ(figure.candles.size(), 4u);
    ASSERT_EQ(figure.panes.size(), 3u);
    // Rising bars red and open, falling ones green and filled; an unchanged
    // bar takes the side of its close against the close before.
    EXPECT_EQ(figure.candles[0].ink, KlineInk::Up);
    EXPECT_TRUE(figure.candles[0].hollow);
    EXPECT_EQ(figure.candles[1].ink, KlineInk::Down);
    EXPECT_FALSE(figure.candles[1].hollow);
    EXPECT_EQ(figure.candles[2].ink, KlineInk::Up);
    // Lower prices lower on the screen, inside the price pane.
    const PixelRect& plot = figure.panes[0].plot;
    EXPECT_LT(figure.candles[1].body.bottom, figure.candles[0].body.bottom) << "-0.8 above -1.0";
    EXPECT_LT(figure.candles[3].body.top, figure.candles[2].body.top);
    for (const KlineCandle& candle : figure.candles) {
        EXPECT_GE(candle.wick.from.y, plot.top);
        EXPECT_LE(candle.wick.to.y, plot.bottom);
        EXPECT_GE(candle.body.Height(), 1);
    }
    // Without a pointer the read-out and the titles are of the latest bar.
    EXPECT_EQ(figure.selected, 3);
    EXPECT_TRUE(figure.crossHair.empty());
    EXPECT_EQ(Text(figure.readout.pieces),
              "2026-12-04 开:0.20 高:1.10 低:0.10 收:1.00 涨跌:0.80 涨幅:400.00% 量:10 额:1.00万");

    // Over the second bar: its read-out, against a close below zero no percent.
    input.pointer = PixelPoint{2 + view.Pitch() + 1, 100};
    const KlineFigure hovered = ComputeKline(input);
    EXPECT_EQ(hovered.selected, 1);
    EXPECT_EQ(hovered.crossHair.size(), 2u);
    EXPECT_EQ(Text(hovered.readout.pieces),
              "2026-12-02 开:-0.50 高:-0.40 低:-0.90 收:-0.80 涨跌:-0.30 涨幅:- 量:10 额:1.00万");
    EXPECT_EQ(hovered.readout.pieces[4].second, KlineInk::Down);
    // Beside the bars, nothing is hovered.
    input.pointer = PixelPoint{350, 100};
    EXPECT_EQ(ComputeKline(input).selected, 3);
}

TEST(KlineFigureTest, TitlesNameEachIndicatorsLines) {
    const std::vector<KlineBar> bars = Bars({{10, 11}, {11, 12}});
    const KlineSeries series = ComputeSeries(bars);
    EXPECT_EQ(Text(PriceTitle(series, 1, true)),
              "MA5:- MA10:- MA20:- MA60:- BOLL(20,2) MID:- UP:- LOW:-");
    EXPECT_EQ(Text(VolumeTitle(bars, series, 1)), "VOL:10 MA5:- MA10:- ");
    EXPECT_EQ(Text(IndicatorTitle(series, KlineIndicator::Kdj, 0)),
              "KDJ(9,3,3) K:63.89 D:54.63 J:82.41");
    EXPECT_EQ(Text(IndicatorTitle(series, KlineIndicator::Rsi, 1)),
              "RSI(6,12,24) RSI6:100.00 RSI12:100.00 RSI24:100.00 ");
    EXPECT_EQ(GbkToUtf8(KlineVolumeText(123456789)), "123.46万");
    EXPECT_EQ(GbkToUtf8(KlineVolumeText(3e12)), "300.00亿");
}
