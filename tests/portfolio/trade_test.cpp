// Dates, times and numbers of a trade as typed, and the oversell rule.
#include "portfolio/trade.h"

#include <gtest/gtest.h>

// The bad dates each break one rule: 29 February outside a leap year, month 13, 31 April, a month
// of one digit, missing dashes, a letter, and a day before 1990-01-01, the earliest date accepted
// here.
TEST(TradeTest, DatesAndTimesAreReal) {
    for (const char* good : {"2024-02-29", "2023-12-31", "1990-01-01"})
        EXPECT_TRUE(IsTradeDate(good)) << good;
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-04-31", "2024-1-01", "20240101",
                            "2024-01-0x", "1989-12-31", ""})
        EXPECT_FALSE(IsTradeDate(bad)) << bad;
    for (const char* good : {"00:00:00", "09:30:00", "23:59:59"})
        EXPECT_TRUE(IsTradeTime(good)) << good;
    for (const char* bad : {"24:00:00", "09:60:00", "9:30:00", "09:30", "09-30-00"})
        EXPECT_FALSE(IsTradeTime(bad)) << bad;
}

// Spaces around a decimal are dropped and the digit before the point may be missing, but signs,
// exponents and commas are refused. Zero is a decimal yet no number of shares, and twenty nines
// exceed 64 bits and give nothing instead of a wrapped value.
TEST(TradeTest, OnlyPlainNumbersAreRead) {
    const struct {
        const char* text;
        std::optional<double> value;
    } decimals[] = {{"10.5", 10.5}, {" 12 ", 12.0}, {".5", 0.5}, {"0", 0.0},
                    {"-1", {}},     {"1e3", {}},    {"1,5", {}}, {"1.2.3", {}},
                    {"", {}},       {".", {}},      {"x", {}}};
    for (const auto& c : decimals) EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } shares[] = {{"100", 100}, {"37", 37}, {"0", {}}, {"-100", {}},
                  {"1.5", {}},  {"+5", {}}, {"", {}},  {"99999999999999999999", {}}};
    for (const auto& c : shares) EXPECT_EQ(ReadWholeShares(c.text), c.value) << c.text;
}

TEST(TradeTest, AnOversellIsFoundInTimeOrder) {
    const Trade buy{"sh600000", "2024-03-01", "10:00:00", TradeSide::Buy, 10, 1000, 5};
    Trade sell{"sh600000", "2024-03-02", "10:00:00", TradeSide::Sell, 11, 1000, 5};
    EXPECT_FALSE(FindOversell({sell, buy}));  // listed first, sold after the buy
    sell.quantity = 1001;
    const std::optional<Oversell> found = FindOversell({buy, sell});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sell, sell);
    // Held is what was there just before the failing sale, not the shortfall of 1.
    EXPECT_EQ(found->held, 1000);
    sell.quantity = 500;
    // The buy of the next day cannot cover this sale, although the two together would leave 500
    // shares.
    sell.date = "2024-02-28";  // before the buy
    EXPECT_EQ(FindOversell({buy, sell})->held, 0);
}
