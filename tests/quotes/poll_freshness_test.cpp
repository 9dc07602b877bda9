#include "quotes/poll_freshness.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace {

PollCycle At(int hour, int minute, bool asked, bool answered) {
    PollCycle cycle;
    cycle.at.tm_hour = hour;
    cycle.at.tm_min = minute;
    cycle.asked = asked;
    cycle.answered = answered;
    return cycle;
}

// Two cycles without an answer while asking make the prices stale; the next
// answer makes them current; a market at rest is no failure.
TEST(PollFreshnessTest, StaleAfterTwoSilentCyclesCurrentAgainAtTheNextAnswer) {
    PollFreshness freshness;
    EXPECT_EQ(GbkToUtf8(freshness.Text()), "实时数据 --:--:--");
    const struct {
        PollCycle cycle;
        bool stale;
        const char* text;
    } steps[] = {
        {At(10, 0, true, true), false, "实时数据 10:00:00"},
        {At(10, 1, true, false), false, "实时数据 10:00:00"},
        {At(10, 2, true, false), true, "行情中断 最后更新 10:00:00"},
        {At(10, 3, true, false), true, "行情中断 最后更新 10:00:00"},
        {At(10, 4, true, true), false, "实时数据 10:04:00"},
        {At(15, 2, false, false), false, "休市 15:02:00"},
        {At(15, 3, false, false), false, "休市 15:03:00"},
    };
    for (const auto& step : steps) {
        freshness.Cycle(step.cycle);
        EXPECT_EQ(freshness.Stale(), step.stale) << step.text;
        EXPECT_EQ(GbkToUtf8(freshness.Text()), step.text);
    }
}

}  // namespace
