/*
 * Compares two quote records field by field with non-fatal checks, so one run reports every figure
 * that differs, not just the first. EXPECT_EQ compares with ==, without any rounding tolerance.
 */
#pragma once
// Two quote records hold the same figures (updateCount aside).
#include <gtest/gtest.h>

#include "quotes/stock_quote.h"

inline void ExpectSameQuote(const StockQuote& got, const StockQuote& expected) {
    EXPECT_EQ(got.code, expected.code);
    EXPECT_EQ(got.name, expected.name);
    EXPECT_EQ(got.time, expected.time);
    EXPECT_EQ(got.open, expected.open);
    EXPECT_EQ(got.prevClose, expected.prevClose);
    EXPECT_EQ(got.price, expected.price);
    EXPECT_EQ(got.high, expected.high);
    EXPECT_EQ(got.low, expected.low);
    EXPECT_EQ(got.volume, expected.volume);
    EXPECT_EQ(got.amount, expected.amount);
    // The level number in the message tells which of the ten failed.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(got.levels[i].price, expected.levels[i].price) << "level " << i;
        EXPECT_EQ(got.levels[i].volume, expected.levels[i].volume) << "level " << i;
    }
}
