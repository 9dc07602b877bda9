// The chart as computed for the window: scale, labels, lines across gaps,
// volume bars, the hovered minute and the readout line.
#include "detail_window/chart_figure.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/gbk_text.h"
#include "detail_window/detail_layout.h"

namespace {

// Slots laid out for the standard mode of a stock: the chart spans
// (2, 61)-(484, 229), the mid line is at 145, a slot is 2 pixels wide.
class ChartTest : public testing::Test {
protected:
    ChartTest() : slots_(MakeMinuteSlots()) {
        // The rectangles must be set before CentreOf or Compute is used, as both work from them.
        LayoutSlots(slots_, DisplayMode::Standard, {0, 0, 638, 309}, false);
    }

    // Previous close, high and low are the same for each slot, so the scale stays put unless a
    // test changes them through the returned reference. Amount and volume are the day's running
    // totals, not those of the minute.
    StockQuote& Fill(int slot, double price, double amount = 0, double volume = 0) {
        StockQuote& quote = slots_[static_cast<std::size_t>(slot)].quote;
        quote.name = Gbk("浦发银行");
        quote.prevClose = 10;
        quote.high = 10.5;
        quote.low = 9.8;
        quote.price = price;
        quote.amount = amount;
        quote.volume = volume;
        return quote;
    }
    // Slot i starts at 2 + 2 * i and is 2 wide, so its centre is 3 + 2 * i: 3 for slot 0, 123 for
    // slot 60.
    int CentreOf(int slot) const {
        const PixelRect& r = slots_[static_cast<std::size_t>(slot)].rect;
        return r.left + r.Width() / 2;
    }
    // The height of 100 is just one between 61 and 229; the slot decides the horizontal place.
    PixelPoint Inside(int slot) const { return {CentreOf(slot), 100}; }
    ChartFigure Compute(std::optional<PixelPoint> pointer = std::nullopt,
                        ChartVariant variant = ChartVariant::Percent) const {
        return ComputeChart(variant, slots_, latest_, false, pointer);
    }

    MinuteSlots slots_;
    // Filling a slot does not move this; a test sets it to its newest minute before Compute.
    int latest_ = 0;
};

}  // namespace

TEST_F(ChartTest, TheWorkedExampleOfThePercentageScale) {
    Fill(0, 10.0);
    // The high is 0.5 above the previous close and the low 0.2 below. The larger distance counts
    // on both sides, so the scale runs from 9.5 to 10.5. A price of 10.25 is half of that distance
    // up: 145 - 84 / 2 = 103.
    Fill(10, 10.25);
    latest_ = 10;
    const ChartFigure figure = Compute();
    ASSERT_TRUE(figure.scaled);
    // The frame stands 3 pixels outside the chart on each side, which takes its left edge to -1.
    EXPECT_EQ(figure.frame, (PixelRect{-1, 58, 487, 232}));
    EXPECT_EQ(GbkToUtf8(figure.upperLabel.text), "10.50 (5.00%)");
    EXPECT_EQ(figure.upperLabel.colour, FigureColour::Red);
    EXPECT_EQ(GbkToUtf8(figure.lowerLabel.text), "9.50 (-5.00%)");
    EXPECT_EQ(figure.lowerLabel.colour, FigureColour::Green);
    EXPECT_EQ(figure.upperLabel.box, (PixelRect{2, 61, 484, 74}));
    EXPECT_EQ(figure.lowerLabel.box, (PixelRect{2, 216, 484, 229}));
    EXPECT_EQ(figure.prevCloseLine, (PixelSegment{{2, 145}, {484, 145}}));
    ASSERT_EQ(figure.pricePoints.size(), 2u);
    EXPECT_EQ(figure.pricePoints[0].y, 145);
    // Half-way between the mid line (145) and the top (61).
    EXPECT_LE(std::abs(figure.pricePoints[1].y - 103), 1);
    EXPECT_EQ(figure.gridLines.size(), 9u);
}

// The lunch break has no slots: 11:30 is slot 120 and 13:00 slot 121, so 13:30 is 121 + 30 = 151.
TEST_F(ChartTest, LabelsMoveLeftFromHalfPastOne) {
    struct Case {
        int latest;
        TextAlign side;
    };
    // 13:29 is slot 150, 13:30 slot 151.
    for (const Case c : {Case{150, TextAlign::Right}, Case{151, TextAlign::Left}}) {
        Fill(c.latest, 10.1);
        latest_ = c.latest;
        EXPECT_EQ(Compute().upperLabel.align, c.side) << slots_[c.latest].label;
        EXPECT_EQ(Compute(std::nullopt, ChartVariant::Range).lowerLabel.align, c.side);
    }
}

TEST_F(ChartTest, LinesJoinTheMinutesAroundAGap) {
    // Amount and volume grow in step, so the average is 10 in each filled minute and no average
    // point drops out for want of volume.
    for (int i = 0; i <= 60; ++i) Fill(i, 10.1, 1000.0 * (i + 1), 100.0 * (i + 1));
    for (int i = 66; i <= 70; ++i) Fill(i, 10.2, 1000.0 * (i + 1), 100.0 * (i + 1));
    latest_ = 70;
    const ChartFigure figure = Compute();
    // Slots 61 to 65 stay empty, which leaves 61 + 5 points. The points are packed and not indexed
    // by slot, so point 61 belongs to slot 66.
    ASSERT_EQ(figure.pricePoints.size(), 66u);
    ASSERT_EQ(figure.averagePoints.size(), 66u);
    EXPECT_EQ(figure.pricePoints[60].x, CentreOf(60));
    EXPECT_EQ(figure.pricePoints[61].x, CentreOf(66)) << "straight from 60 to 66";
    EXPECT_EQ(figure.averagePoints[61].x, CentreOf(66));
}

TEST_F(ChartTest, TheLargestMinuteAmountLeavesOutSlotZero) {
    Fill(0, 10.0, 5000000, 500000);
    Fill(1, 10.1, 5100000, 510000);
    Fill(2, 10.1, 5150000, 515000);
    // The differences of the totals are 5000000, 100000 and 50000. The largest after slot 0 is
    // 100000 and gets 60 pixels, so 50000 gets 30 and slot 0 gets 3000.
    latest_ = 2;
    const ChartFigure figure = Compute();
    ASSERT_EQ(figure.volumeBars.size(), 3u);
    const int base = 229 + 62;
    for (const PixelSegment& bar : figure.volumeBars) EXPECT_EQ(bar.from.y, base);
    EXPECT_EQ(figure.volumeBars[0].to.y, base - 3000) << "slot 0 may stand far above the band";
    EXPECT_EQ(figure.volumeBars[1].to.y, base - 60);
    EXPECT_EQ(figure.volumeBars[2].to.y, base - 30);
    // The range variant draws no volume.
    EXPECT_TRUE(Compute(std::nullopt, ChartVariant::Range).volumeBars.empty());
}

TEST_F(ChartTest, TheReadoutDescribesTheHoveredOrTheNewestMinute) {
    // A minute's own amount is its total less that of the slot directly before it. Slots 4 and 9
    // follow empty slots and show 0.00; slot 5 follows slot 4 and shows 1025000 - 1000000 = 25000,
    // which is 1.25% of the newest total of 2000000.
    Fill(0, 10.0, 500000, 50000);
    Fill(4, 10.0, 1000000, 100000);
    Fill(5, 10.25, 1025000, 100000);
    Fill(9, 9.9, 2000000, 200000);
    latest_ = 9;
    struct Case {
        const char* what;
        std::optional<PixelPoint> pointer;
        std::string readout;
        FigureColour colour;
        bool crossHair;
    };
    // The last figure is the newest minute's total even while another minute is hovered. The
    // average is amount over volume: 1025000 / 100000 = 10.25. A pointer on an empty slot or off
    // the chart gives the same line as no pointer, with the label for the newest price and no
    // cross-hair.
    const Case cases[] = {
        {"no pointer", std::nullopt,
         "09:39 最新价:9.90 (-0.10 -1.00%) 均价:10.00 成交:0.00元 (0.00%) 总:200.00万",
         FigureColour::Green, false},
        {"over a minute with data", Inside(5),
         "09:35 价:10.25 (0.25 2.50%) 均价:10.25 成交:2.50万 (1.25%) 总:200.00万",
         FigureColour::Red, true},
        {"an unchanged price shows in the up colour", Inside(4),
         "09:34 价:10.00 (0.00 0.00%) 均价:10.00 成交:0.00元 (0.00%) 总:200.00万",
         FigureColour::Red, true},
        {"over a minute without data", Inside(7),
         "09:39 最新价:9.90 (-0.10 -1.00%) 均价:10.00 成交:0.00元 (0.00%) 总:200.00万",
         FigureColour::Green, false},
        {"outside the chart", PixelPoint{600, 100},
         "09:39 最新价:9.90 (-0.10 -1.00%) 均价:10.00 成交:0.00元 (0.00%) 总:200.00万",
         FigureColour::Green, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ChartFigure figure = Compute(c.pointer);
        EXPECT_EQ(GbkToUtf8(figure.readout.text), c.readout);
        EXPECT_EQ(figure.readout.colour, c.colour);
        EXPECT_EQ(figure.readout.box.left, 5);
        EXPECT_EQ(figure.readout.box.top, 229 + 65);
        EXPECT_EQ(figure.crossHair.has_value(), c.crossHair);
        if (c.crossHair) {
            const int x = CentreOf(figure.selected);
            // The line runs through the price area and on to the foot of the volume bars, 229 + 62
            // = 291.
            EXPECT_EQ(*figure.crossHair, (PixelSegment{{x, 61}, {x, 291}}));
        }
    }
    // Without a volume band the readout moves up by 60 pixels and the cross-hair ends at the
    // chart's bottom.
    const ChartFigure range = Compute(Inside(5), ChartVariant::Range);
    EXPECT_EQ(range.readout.box.top, 229 + 5);
    EXPECT_EQ(range.crossHair->to.y, 229);
}

TEST_F(ChartTest, UndefinedFiguresAndScalesStayOnTheChart) {
    // A quote before the first trade: a name, no price, no volume.
    Fill(0, 0);
    // The reference stays valid because slots_ is not rebuilt, so the changes further down reach
    // slot 3 as well.
    StockQuote& flat = Fill(3, 10.0, 0, 0);
    // High, low and previous close coincide, so the scale has no height and a plain division by it
    // would have no result.
    flat.high = flat.low = 10.0;
    latest_ = 3;
    const ChartFigure figure = Compute();
    ASSERT_TRUE(figure.scaled);
    ASSERT_EQ(figure.pricePoints.size(), 1u) << "no point for a price of 0";
    EXPECT_EQ(figure.pricePoints[0].y, 145) << "a flat day lies on the mid line";
    EXPECT_TRUE(figure.averagePoints.empty()) << "no average without volume";
    EXPECT_EQ(GbkToUtf8(figure.upperLabel.text), "10.00 (0.00%)");
    // A label equal to the previous close is black, whereas the readout shows an unchanged price
    // in red.
    EXPECT_EQ(figure.upperLabel.colour, FigureColour::Black);
    EXPECT_NE(GbkToUtf8(figure.readout.text).find("均价:0.00 成交:0.00元 (0.00%) 总:0.00元"),
              std::string::npos);

    const ChartFigure range = Compute(std::nullopt, ChartVariant::Range);
    EXPECT_EQ(range.pricePoints[0].y, 229) << "a flat range lies on the bottom";
    EXPECT_EQ(GbkToUtf8(range.lowerLabel.text), "10.00 (0.00%)");

    // A high a hair above the previous close cannot push points out of int.
    flat.high = 10.0 + 1e-12;
    // With a half-scale of about 1e-12 a price 0.5 above the middle would come out some 4e13
    // pixels up, far beyond an int.
    flat.price = 10.5;
    EXPECT_TRUE(Compute().scaled);
}

TEST_F(ChartTest, OnlyTheFrameWithoutAScale) {
    struct Case {
        const char* what;
        int latest;
        double prevClose, high;
    };
    const Case cases[] = {
        {"only 09:30", 0, 10, 10.5},
        {"no previous close", 5, 0, 10.5},
        {"no high", 5, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i <= c.latest; ++i) {
            // Fill puts the usual previous close and high back, so the case's values have to be
            // set after it, in each slot.
            StockQuote& quote = Fill(i, 10.1);
            quote.prevClose = c.prevClose;
            quote.high = c.high;
        }
        latest_ = c.latest;
        // The pointer is over a slot with data, so the empty readout comes from the missing scale
        // and not from a missing minute.
        const ChartFigure figure = Compute(Inside(0));
        EXPECT_FALSE(figure.scaled);
        EXPECT_TRUE(figure.pricePoints.empty());
        EXPECT_TRUE(figure.gridLines.empty());
        EXPECT_TRUE(figure.readout.text.empty());
    }
}
