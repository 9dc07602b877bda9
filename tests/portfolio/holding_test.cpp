// The position figures of the diluted-cost convention, as tables of trades.
#include "portfolio/holding.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "portfolio/trade_fee.h"

namespace {

// Trades dated this day count towards the day's profit at their own price; the buys of 2024-03-01
// below stand for shares already held when the day began.
constexpr char kToday[] = "2024-03-15";

// The fixed 10:00:00 here against 14:00:00 in Sell puts a same-day buy before the sale it feeds,
// whatever the order in the list. The reversed check below depends on that.
Trade Buy(const char* date, double price, std::int64_t quantity, double fee) {
    return {"sh600000", date, "10:00:00", TradeSide::Buy, price, quantity, fee};
}

Trade Sell(const char* date, double price, std::int64_t quantity, double fee) {
    return {"sh600000", date, "14:00:00", TradeSide::Sell, price, quantity, fee};
}

}  // namespace

// Cost is the money still in the position, fees included, over the shares left. With two buys and
// a sale: 10005 + 6005 - (10000 - 10) = 6020 over 700 shares; at 12.2 they are worth 8540, a
// profit of 2520. The day's profit there adds 1000 * (12.2 - 11.8) = 400, the buy's 500 * 0.2 - 5
// = 95 and the sale's 800 * (12.5 - 11.8) - 10 = 550.
TEST(HoldingTest, FiguresFollowTheBrokersRules) {
    const struct Case {
        const char* what;
        std::vector<Trade> trades;
        double previousClose, price;
        // In order: shares, cost, market value, holding profit, today's profit.
        HoldingFigures expected;
    } cases[] = {
        {"no trades", {}, 10, 11, {0, 0, 0, 0, 0}},
        {"held from before today: the day's move",
         {Buy("2024-03-01", 10, 1000, 5)},
         10.5,
         11,
         {1000, 10.005, 11000, 995, 500}},
        {"bought today: from the buy price, less the fee",
         {Buy(kToday, 10, 1000, 5)},
         10.5,
         11,
         {1000, 10.005, 11000, 995, 995}},
        {"two buys and a partial sell today: the sale dilutes the cost",
         {Buy("2024-03-01", 10, 1000, 5), Buy(kToday, 12, 500, 5), Sell(kToday, 12.5, 800, 10)},
         11.8,
         12.2,
         {700, 6020.0 / 700, 8540, 2520, 400 + 95 + 550}},
        {"closed before today: the realised profit, nothing today",
         {Buy("2024-03-01", 10, 1000, 5), Sell("2024-03-05", 11, 1000, 10)},
         11.8,
         12.2,
         {0, 0, 0, 985, 0}},
        {"odd lot sold today from shares of before",
         {Buy("2024-03-01", 10, 1037, 5), Sell(kToday, 9, 37, 5)},
         9.5,
         9.2,
         {1000, (10370 + 5 - (333 - 5)) / 1000.0, 9200, 9200 - 10047, 1037 * -0.3 + 37 * -0.5 - 5}},
    };
    for (const Case& c : cases) {
        const HoldingFigures got = ComputeHolding(c.trades, kToday, c.previousClose, c.price);
        EXPECT_EQ(got.shares, c.expected.shares) << c.what;
        EXPECT_NEAR(got.cost, c.expected.cost, 1e-9) << c.what;
        EXPECT_NEAR(got.marketValue, c.expected.marketValue, 1e-9) << c.what;
        EXPECT_NEAR(got.holdingProfit, c.expected.holdingProfit, 1e-9) << c.what;
        EXPECT_NEAR(got.todayProfit, c.expected.todayProfit, 1e-9) << c.what;

        // Trades come in any order.
        std::vector<Trade> reversed = c.trades;
        std::reverse(reversed.begin(), reversed.end());
        // Compared with == and no tolerance, so the order of the list may not even change the
        // rounding of the sums.
        EXPECT_EQ(ComputeHolding(reversed, kToday, c.previousClose, c.price), got) << c.what;
    }
}

// The base is cost times shares, here 10.005 * 1000 = 10005, so 995 gives about 9.945 %. A base of
// zero or below yields no percentage: with the cost at -5 it would be -500.
TEST(HoldingTest, PercentOfTheMoneyStillPutIn) {
    EXPECT_NEAR(*HoldingPercent({1000, 10.005, 11000, 995, 0}), 995 / 10005.0 * 100, 1e-9);
    EXPECT_FALSE(HoldingPercent({0, 0, 0, 985, 0}));  // closed
    // Sales brought back more than the shares left cost.
    EXPECT_FALSE(HoldingPercent({100, -5, 1000, 1500, 0}));
}

// Rates are in percent of the amount. For 1000 shares at 10 the commission is 0.025 % of 10000 =
// 2.5, raised to the minimum of 5, and 0.1 is added at 0.001 %; a sale also pays 0.05 % = 5. A
// quantity of zero costs nothing, not the minimum.
TEST(HoldingTest, FeesOfTheSettingsWithTheCommissionsMinimum) {
    const TradeFeeOptions defaults;
    const struct {
        TradeSide side;
        double price;
        std::int64_t quantity;
        double fee;
    } cases[] = {
        {TradeSide::Buy, 10, 1000, 5 + 0.1},       // the minimum commission
        {TradeSide::Sell, 10, 1000, 5 + 5 + 0.1},  // and the stamp duty
        {TradeSide::Buy, 100, 10000, 250 + 10},    // 0.025 % above the minimum
        {TradeSide::Sell, 100, 10000, 250 + 500 + 10}, {TradeSide::Buy, 10, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TradeFee(defaults, c.side, c.price, c.quantity), c.fee, 1e-9) << c.quantity;
    // With a minimum of zero the bare rate shows: 0.00854 % of 10000 is 0.854. The 0.05 is the
    // sale's rate and leaves this buy alone.
    TradeFeeOptions lowCost{0.00854, 0, 0.05, 0.001};
    EXPECT_NEAR(TradeFee(lowCost, TradeSide::Buy, 10, 1000), 0.854 + 0.1, 1e-9);
}
