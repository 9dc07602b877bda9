/*
 * Checks the text and colour made from an index's tab-separated label, value and previous value,
 * such as 3100.50 after 3080.25 giving 20.25 and 0.66% in red, and the label alone when the value
 * is zero or missing.
 */
#include "detail_window/index_ticker_look.h"

#include <gtest/gtest.h>

TEST(IndexTickerLookTest, ShowsValueChangeAndPercentColouredByChange) {
    struct Case {
        std::string text;
        std::string shown;
        CellColour colour;
    };
    // A missing previous value counts as 0: 12.5 then shows a change of 12.50, but 0.00% since
    // there is nothing to divide by.
    const Case cases[] = {
        {"SH:\t3100.50\t3080.25\t", "SH: 3100.50    20.25    0.66%", CellColour::Red},
        {"SZ:\t9000\t9100\t1\t2", "SZ: 9000.00    -100.00    -1.10%", CellColour::Green},
        {"CY:\t2000\t2000", "CY: 2000.00    0.00    0.00%", CellColour::Black},
        {"SH:\t0\t3080.25", "SH: ", CellColour::Black},
        {"SH:", "SH: ", CellColour::Black},
        {"SH:\t12.5\t", "SH: 12.50    12.50    0.00%", CellColour::Red},
    };
    for (const Case& c : cases) {
        const IndexTickerLook look = LookOfIndexTicker(c.text);
        EXPECT_EQ(look.text, c.shown) << c.text;
        EXPECT_EQ(look.colour, c.colour) << c.text;
    }
}
