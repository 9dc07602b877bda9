#include "quotes/poll_freshness.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "quotes/stock_quote.h"
#include "tests/support/quote_test_lines.h"

namespace {

// Two cycles without an answer while asking make the prices stale; the next
// answer makes them current; a market at rest is no failure. The time shown is
// always the prices' own.
TEST(PollFreshnessTest, StaleAfterTwoSilentCyclesCurrentAgainAtTheNextAnswer) {
    PollFreshness freshness;
    EXPECT_EQ(GbkToUtf8(freshness.Text()), "实时数据 --:--:--");
    const struct {
        PollCycle cycle;
        bool stale;
        const char* text;
    } steps[] = {
        {{true, true, "10:30:03"}, false, "实时数据 10:30:03"},
        {{true, false, ""}, false, "实时数据 10:30:03"},
        {{true, false, ""}, true, "行情中断 最后更新 10:30:03"},
        {{true, false, ""}, true, "行情中断 最后更新 10:30:03"},
        {{true, true, "10:34:00"}, false, "实时数据 10:34:00"},
        {{false, false, ""}, false, "休市 10:34:00"},
        {{true, true, "15:00:03"}, false, "实时数据 15:00:03"},
        {{false, false, ""}, false, "休市 15:00:03"},
        {{true, true, ""}, false, "实时数据 --:--:--"},  // quotes without a time
    };
    for (const auto& step : steps) {
        freshness.Cycle(step.cycle);
        EXPECT_EQ(freshness.Stale(), step.stale) << step.text;
        EXPECT_EQ(GbkToUtf8(freshness.Text()), step.text);
    }
}

// The newest quote of an answer by date, then time: a stock that has not
// traded today keeps an older stamp; lines without quotes do not count.
TEST(PollFreshnessTest, ThePricesTimeIsTheNewestQuotesOwn) {
    std::string older = QuoteLine("sh600001", "15:00:03", 9);
    older.replace(older.find("2026-12-16"), 10, "2026-12-09");
    EXPECT_EQ(NewestQuoteTime(QuoteLine("sh600000", "10:30:03", 10) + "\n" + older + "\r\n" +
                              QuoteLine("sz000001", "10:29:58", 10) +
                              "\nvar hq_str_sh699999=\"\";\n<html>12:00:00</html>\n"),
              "10:30:03");
    EXPECT_EQ(NewestQuoteTime(older), "15:00:03");
    EXPECT_EQ(NewestQuoteTime("var hq_str_sys_auth=\"FAILED\";\n"), "");
    EXPECT_EQ(NewestQuoteTime(""), "");
}

}  // namespace
