/*
 * Checks the rise and fall limits of a day's change, the file that keeps them per stock, and the
 * daily log of alerts. The limit test runs a table of prices through one function. The other two
 * write into a temporary folder and read the result back, through a fresh object or by day, so
 * what they compare has been through the file.
 */
#include "quotes/change_alerts.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "quotes/alert_log.h"
#include "tests/support/temp_folder.h"

namespace {

StockQuote Quote(double prevClose, double price) {
    StockQuote quote;
    quote.name = "x";
    quote.prevClose = prevClose;
    quote.price = price;
    return quote;
}

TEST(ChangeAlertsTest, TheDaysChangeReachesItsLimitsExactly) {
    // Limits are percentages, the rise first and the fall second, both written as positive
    // numbers: {5, 3} with 10.00 -> 9.70 is -3 %, which reaches the fall limit.
    const struct {
        ChangeLimits limits;
        double prevClose, price;
        AlertKind kind;
    } cases[] = {
        {{5, 3}, 10.00, 10.50, AlertKind::kRise},  // exactly +5 %
        {{5, 3}, 10.00, 10.49, AlertKind::kNone},
        {{10, 3}, 10.10, 11.11, AlertKind::kRise},  // 9.999999999999998 % in doubles
        {{5, 3}, 10.00, 9.70, AlertKind::kFall},    // exactly -3 %
        {{5, 3}, 10.00, 9.71, AlertKind::kNone},
        {{0, 3}, 10.00, 11.00, AlertKind::kNone},  // a rise limit of 0 is off
        {{5, 0}, 10.00, 8.00, AlertKind::kNone},
        {{5, 3}, 0.00, 10.50, AlertKind::kNone},  // no previous close, no change
        {{5, 3}, 10.00, 0.00, AlertKind::kNone},  // no price yet
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeLimitReached(c.limits, Quote(c.prevClose, c.price)).kind, c.kind)
            << c.prevClose << " -> " << c.price;
    }
}

// The file beside gplist.ini: written whole, read tolerantly.
TEST(ChangeAlertsTest, TheFileKeepsLimitsOnAndSkipsWhatIsNotALine) {
    TempFolder folder;
    const std::string path = folder / "gplist_change.ini";
    {
        ChangeAlerts alerts(path);
        alerts.Set("sh600000", {5, 3});
        alerts.Set("sz000001", {0, 2.5});
        alerts.Set("sz000002", {1, 1});
        alerts.Set("sz000002", {});  // every limit off: dropped
    }
    // A stock stays in the file while one of its limits is on; the one that is off is written as
    // 0.00.
    EXPECT_EQ(folder.Read("gplist_change.ini"), "sh600000#5.00#3.00#\r\nsz000001#0.00#2.50#\r\n");
    // The blank line, the one without fields and the one without a code are skipped. In the last,
    // the unreadable x turns the rise limit off while the fall limit 7 is kept, even without the
    // closing #.
    folder.Write("gplist_change.ini",
                 "sh600000#5.00#3.00#\r\n\r\ngarbage\r\n#1#2#\r\nsz300750#x#7\r\n");
    ChangeAlerts read(path);
    read.Load();
    EXPECT_EQ(read.Of("sh600000"), (ChangeLimits{5, 3}));
    EXPECT_EQ(read.Of("sz300750"), (ChangeLimits{0, 7}));
    EXPECT_FALSE(read.Of("garbage").Any());
    EXPECT_FALSE(read.Of("sz000009").Any());
}

TEST(AlertLogTest, EachAlertIsALineOfItsChinaDay) {
    TempFolder folder;
    // The last number is the limit that was reached. The log shows it with the price, 11.20 and
    // 11.00 here, but not the 12.0 between them.
    AlertEvent upper{"e", "sh600000", Gbk("浦发银行"), 11.2, 12.0, AlertKind::kUpper, 11};
    AlertEvent fall{"e", "sz000001", Gbk("平安银行"), 9.5, -3.1, AlertKind::kFall, 3};
    ASSERT_TRUE(AppendAlert(folder.Path(), upper, 1797384600));  // 09:30 on 2026-12-16
    ASSERT_TRUE(AppendAlert(folder.Path(), fall, 1797384661));
    // Still 16:30 on the 16th in UTC, so this record lands in the right day only if the day is
    // taken in China time.
    ASSERT_TRUE(AppendAlert(folder.Path(), fall, 1797438600));  // 00:30 the next day
    // A change of the quote source is a record of the day too.
    ASSERT_TRUE(AppendSourceChange(folder.Path(), QuoteSource::kTencent, 1797384700));
    // The change of source comes back among the alerts in order of time, with its code and price
    // empty.
    EXPECT_EQ(ReadAlertLog(folder.Path(), "20261216"),
              (std::vector<AlertRecord>{
                  {"09:30:00", "sh600000", Gbk("浦发银行"), "11.20", Gbk("上限 11.00")},
                  {"09:31:01", "sz000001", Gbk("平安银行"), "9.50", Gbk("跌幅 3.00%")},
                  {"09:31:40", "", Gbk("行情源切换"), "", Gbk("行情源:腾讯")}}));
    EXPECT_EQ(ReadAlertLog(folder.Path(), "20261217").size(), 1u);
    EXPECT_TRUE(ReadAlertLog(folder.Path(), "20261218").empty());
}

}  // namespace
