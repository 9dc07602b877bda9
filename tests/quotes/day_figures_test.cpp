// The day's figures beyond the quotes: the second service's where it sends
// them, else the limits by the board's rule and the volume ratio from the
// last five days' volumes; and the loader that fetches those volumes once a
// day for the followed stocks.
#include "quotes/day_figures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "quotes/daily_volume_loader.h"
#include "tests/support/quote_test_lines.h"

namespace {

class FiguresRecorder : public DayFiguresListener {
public:
    void DayFiguresChanged(const std::string& code, const DayFigures& figures) override {
        told.emplace_back(code, figures);
    }
    std::vector<std::pair<std::string, DayFigures>> told;
};

TEST(DayFiguresTest, AverageVolumeIsOfTheLastFiveDaysBeforeTheQuotesDay) {
    const std::vector<DailyVolume> days = {
        {"2026-12-08", 99999}, {"2026-12-09", 1000}, {"2026-12-10", 2000}, {"2026-12-11", 3000},
        {"2026-12-14", 2000},  {"2026-12-15", 2000}, {"2026-12-16", 50000}};
    EXPECT_EQ(AverageVolumeBefore(days, "2026-12-16"), 2000);
    EXPECT_EQ(AverageVolumeBefore(days, "2026-12-10"), 50499.5);  // the two there are
    EXPECT_EQ(AverageVolumeBefore(days, "2026-12-08"), 0);
    EXPECT_EQ(AverageVolumeBefore({}, "2026-12-16"), 0);
}

// QuoteLine: previous close 10.00, 1000 shares by 10:30 (60 minutes traded).
TEST(DayFiguresTest, FromTheFirstServiceTheLimitsAndTheRatioAreWorkedOut) {
    DayFiguresBook book;
    FiguresRecorder recorder;
    book.SetListener(&recorder);
    EXPECT_FALSE(book.Of("sh600000"));
    book.Record(QuoteLine("sh600000", "10:30:00", 10.5) + "\n" +
                    QuoteLine("sz300001", "10:30:00", 10.5) + "\n",
                {});
    EXPECT_EQ(book.Of("sh600000"), (DayFigures{.limitUp = 11, .limitDown = 9}));
    EXPECT_EQ(book.Of("sz300001"), (DayFigures{.limitUp = 12, .limitDown = 8}));
    ASSERT_EQ(recorder.told.size(), 2u);

    // Today's own bar does not count among the five days.
    book.SetDailyVolumes("sh600000", {{"2026-12-15", 2000}, {"2026-12-16", 50000}}, "2026-12-16");
    EXPECT_EQ(book.Of("sh600000")->volumeRatio, 2.0);
    ASSERT_EQ(recorder.told.size(), 3u);
    EXPECT_EQ(recorder.told.back().second.volumeRatio, 2.0);
    EXPECT_EQ(book.VolumesLoadedOn("sh600000"), "2026-12-16");

    // The next quote keeps the volumes: the same 1000 shares by 13:00.
    book.Record(QuoteLine("sh600000", "13:00:00", 10.5), {});
    EXPECT_EQ(book.Of("sh600000")->volumeRatio, 1.0);
    book.SetListener(nullptr);
}

TEST(DayFiguresTest, TheSecondServicesFiguresComeFirstAndItsMissingLimitsAreWorkedOut) {
    DayFiguresBook book;
    book.SetDailyVolumes("sh600000", {{"2026-12-15", 2000}}, "2026-12-16");
    const std::string line = QuoteLine("sh600000", "10:30:00", 10.5);
    book.Record(line, {{"sh600000", 11.01, 8.99, 3.25, 1.5}});
    EXPECT_EQ(
        book.Of("sh600000"),
        (DayFigures{.limitUp = 11.01, .limitDown = 8.99, .volumeRatio = 3.25, .turnover = 1.5}));
    // No limits nor ratio sent: the board's and the worked-out one.
    book.Record(line, {{"sh600000", 0, 0, 0, 0.7}});
    EXPECT_EQ(book.Of("sh600000"),
              (DayFigures{.limitUp = 11, .limitDown = 9, .volumeRatio = 2, .turnover = 0.7}));
}

TEST(DailyVolumeLoaderTest, FollowedStocksAreLoadedOnceADayAndFailuresWaitBeforeAnotherTry) {
    DayFiguresBook book;
    std::map<std::string, int> asked;
    std::string today = "2026-12-16";
    DailyVolumeLoaderSettings settings;
    settings.history = [&](const std::string& code, std::stop_token) {
        ++asked[code];
        return code == "sz000002" ? std::vector<DailyVolume>{}
                                  : std::vector<DailyVolume>{{"2026-12-15", 2000}};
    };
    settings.codes = [] {
        return std::vector<std::string>{"sh600000", "sh000001", "sz000002", "sh600000"};
    };
    settings.today = [&] { return today; };
    settings.retryAfter = std::chrono::hours(1);
    DailyVolumeLoader loader(settings, book);
    loader.LoadMissing({});
    loader.LoadMissing({});
    EXPECT_EQ(asked, (std::map<std::string, int>{{"sh600000", 1}, {"sz000002", 1}}));
    EXPECT_EQ(book.VolumesLoadedOn("sh600000"), today);
    EXPECT_EQ(book.VolumesLoadedOn("sz000002"), "");

    today = "2026-12-17";
    loader.LoadMissing({});
    EXPECT_EQ(asked, (std::map<std::string, int>{{"sh600000", 2}, {"sz000002", 1}}));

    settings.retryAfter = {};
    DailyVolumeLoader eager(settings, book);
    eager.LoadMissing({});
    EXPECT_EQ(asked["sz000002"], 2);
}

}  // namespace
