#include "quotes/trading_gate.h"

#include <gtest/gtest.h>

namespace {

std::tm At(int weekday, int hour, int minute) {
    std::tm at{};
    at.tm_wday = weekday;
    at.tm_hour = hour;
    at.tm_min = minute;
    return at;
}

TEST(TradingGateTest, TheExchangesTradeInTheirSessionsOnWeekdays) {
    const struct {
        std::tm at;
        bool trading;
    } cases[] = {
        {At(3, 9, 14), false},  {At(3, 9, 15), true},   {At(3, 11, 30), true},
        {At(3, 11, 31), false}, {At(3, 12, 59), false}, {At(3, 13, 0), true},
        {At(3, 15, 0), true},   {At(3, 15, 1), false},  {At(6, 10, 0), false},
        {At(0, 10, 0), false},  {At(1, 10, 0), true},   {At(5, 14, 0), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTradingTime(c.at), c.trading)
            << c.at.tm_wday << " " << c.at.tm_hour << ":" << c.at.tm_min;
    }
}

// The first cycle asks; after the close one more; then it rests while the
// answers stand still, and asks again when they move or the market opens. A
// cycle without an answer puts nobody to rest.
TEST(TradingGateTest, AsksWhileTradingOnceAfterAndWhileTheMarketMoves) {
    TradingGate gate;
    EXPECT_TRUE(gate.ShouldAsk(At(3, 14, 59)));
    gate.Answered(1);
    EXPECT_TRUE(gate.ShouldAsk(At(3, 15, 1))) << "the final figures";
    gate.Answered(1);
    EXPECT_FALSE(gate.ShouldAsk(At(3, 15, 2)));
    EXPECT_FALSE(gate.ShouldAsk(At(3, 20, 0)));
    EXPECT_TRUE(gate.ShouldAsk(At(4, 9, 15)));
    gate.Answered(2);
    EXPECT_TRUE(gate.ShouldAsk(At(4, 11, 31))) << "one more after the morning";
    gate.Answered(3);
    EXPECT_TRUE(gate.ShouldAsk(At(4, 11, 32))) << "the answers still move";

    TradingGate night;
    EXPECT_TRUE(night.ShouldAsk(At(6, 22, 0)));
    EXPECT_TRUE(night.ShouldAsk(At(6, 22, 1))) << "no answer yet: nothing is known";
    night.Answered(7);
    EXPECT_TRUE(night.ShouldAsk(At(6, 22, 2)));
    night.Answered(8);
    EXPECT_TRUE(night.ShouldAsk(At(6, 22, 3))) << "a market that moves is asked";
    night.Answered(8);
    EXPECT_FALSE(night.ShouldAsk(At(6, 22, 4)));
}

}  // namespace
