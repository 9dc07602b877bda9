/*
 * Checks the two functions behind a one-line ticker: TickerLineOf, which turns a code and an
 * optional quote into GBK text and a colour, and NextTickerIndex, which steps round the list.
 */
#include "quotes/ticker_lines.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace {

StockQuote Quote(double price, double prevClose) {
    StockQuote quote;
    quote.name = Gbk("浦发银行");
    quote.price = price;
    quote.prevClose = prevClose;
    return quote;
}

}  // namespace

TEST(TickerLinesTest, NamePriceAndSignedChangeColouredAgainstThePreviousClose) {
    // The colour comes from the raw prices, not from the printed figures: 10.0001 against 10
    // prints 0.00% and is still red. Without a previous close there is nothing to divide by, so
    // the change is 0.00% in black; a price of 0 prints a dash.
    const StockQuote rise = Quote(10.5, 10), fall = Quote(9.5, 10), flat = Quote(10, 10),
                     tiny = Quote(10.0001, 10), noClose = Quote(10, 0), noPrice = Quote(0, 10);
    StockQuote unnamed = Quote(10, 10);
    unnamed.name.clear();
    const struct {
        const StockQuote* quote;
        const char* text;
        FigureColour colour;
    } cases[] = {
        {&rise, "浦发银行  10.50  +5.00%", FigureColour::Red},
        {&fall, "浦发银行  9.50  -5.00%", FigureColour::Green},
        {&flat, "浦发银行  10.00  0.00%", FigureColour::Black},
        {&tiny, "浦发银行  10.00  0.00%", FigureColour::Red},
        {&noClose, "浦发银行  10.00  0.00%", FigureColour::Black},
        {&noPrice, "浦发银行  -", FigureColour::Black},
        {&unnamed, "sh600000  10.00  0.00%", FigureColour::Black},
        {nullptr, "sh600000  -", FigureColour::Black},
    };
    for (const auto& c : cases) {
        const TickerLine line = TickerLineOf("sh600000", c.quote);
        EXPECT_EQ(GbkToUtf8(line.text), c.text);
        EXPECT_EQ(line.colour, c.colour) << c.text;
    }
}

TEST(TickerLinesTest, CyclingGoesRoundAndSurvivesAShorterList) {
    EXPECT_EQ(NextTickerIndex(0, 3), 1);
    EXPECT_EQ(NextTickerIndex(2, 3), 0);
    EXPECT_EQ(NextTickerIndex(5, 3), 0);  // the list lost stocks meanwhile
    EXPECT_EQ(NextTickerIndex(-1, 3), 0);
    // For an empty list the 0 is no valid position, so the count has to be checked before it is
    // used.
    EXPECT_EQ(NextTickerIndex(0, 0), 0);
}
