/*
 * Checks both sides of the tab-separated index text: how a quote is written into it, and how its
 * label, value and previous close become the line and colour on screen.
 */
#include "quotes/index_tickers.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "tests/support/quote_test_lines.h"

TEST(IndexTickerLookTest, ShowsValueChangeAndPercentColouredByChange) {
    struct Case {
        std::string text;
        std::string shown;
        FigureColour colour;
    };
    // A value of 0 or none at all leaves only the label. A missing previous close counts as 0: the
    // change is then the whole 12.50, and the percentage stays 0.00 as there is nothing to divide
    // by.
    const Case cases[] = {
        {"SH:\t3100.50\t3080.25\t", "SH: 3100.50    20.25    0.66%", FigureColour::Red},
        {"SZ:\t9000\t9100\t1\t2", "SZ: 9000.00    -100.00    -1.10%", FigureColour::Green},
        {"CY:\t2000\t2000", "CY: 2000.00    0.00    0.00%", FigureColour::Black},
        {"SH:\t0\t3080.25", "SH: ", FigureColour::Black},
        {"SH:", "SH: ", FigureColour::Black},
        {"SH:\t12.5\t", "SH: 12.50    12.50    0.00%", FigureColour::Red},
    };
    for (const Case& c : cases) {
        const IndexTickerLook look = LookOfIndexTicker(c.text);
        EXPECT_EQ(look.text, c.shown) << c.text;
        EXPECT_EQ(look.colour, c.colour) << c.text;
    }
}

TEST(IndexTickersTest, TextShowsSevenFigures) {
    StockQuote quote;
    quote.ParseQuoteLine(QuoteLine("sh000001", "10:00:00", 10.5));
    EXPECT_EQ(IndexTickerOf("sh000001"), 0);
    EXPECT_EQ(IndexTickerOf("sz399006"), 2);
    EXPECT_EQ(IndexTickerOf("sh600000"), -1);
    EXPECT_EQ(GbkToUtf8(IndexTickerText(1, quote)),
              "深指:\t10.50000\t10.00000\t11.00000\t9.50000\t10.00000\t10100.00000\t1000.00000\t");
}
