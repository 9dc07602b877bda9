// The loader of monitoring files: which files it reads and in what order,
// the library put in place only when complete, one load at a time.
#include "analysis/minute_library_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "analysis/day_range.h"
#include "analysis/shared_minute_library.h"
#include "recording/monitoring_files.h"
#include "tests/analysis/analysis_fixtures.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

// Records what the loader says; can hold the loader at the start of a file.
class Listener : public MinuteLoadListener {
public:
    // Runs on the loader's side and blocks it while holding_ is set. The path is recorded and
    // announced before the wait, so a test that sees it knows the loader has reached this file.
    // The wait gives up lock_, which lets the test call Files() or Release() meanwhile.
    void MinuteFileStarted(const std::string& path) override {
        std::unique_lock lock(lock_);
        files_.push_back(path);
        changed_.notify_all();
        changed_.wait(lock, [this] { return !holding_; });
    }
    void MinuteDayLoaded(const std::string& date, const std::string& loadedCount) override {
        std::lock_guard lock(lock_);
        days_.push_back(date + " " + loadedCount);
    }
    // Closes the list of days collected since the previous end, so the days of two loads do not
    // mix. A load that reported no day still adds an empty list, and WaitForFinish() counts it.
    void MinuteLoadEnded() override {
        std::lock_guard lock(lock_);
        finished_.push_back(days_);
        days_.clear();
        changed_.notify_all();
    }

    // Call it before Start(); later, the loader may already have passed the first file.
    void Hold() {
        std::lock_guard lock(lock_);
        holding_ = true;
    }
    void Release() {
        std::lock_guard lock(lock_);
        holding_ = false;
        // Wakes the loader waiting in MinuteFileStarted(). Without it, clearing the flag alone
        // could leave the loader asleep.
        changed_.notify_all();
    }
    // The count is the total since the listener was made, not the number of new files. Returns
    // false after 30 seconds, so a loader that hangs fails the test instead of blocking it.
    bool WaitForFiles(std::size_t count) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, 30s, [&] { return files_.size() >= count; });
    }
    bool WaitForFinish(std::size_t count) {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, 30s, [&] { return finished_.size() >= count; });
    }
    std::vector<std::string> Files() {
        std::lock_guard lock(lock_);
        return files_;
    }
    // Per load ended, its days as "date count".
    std::vector<std::vector<std::string>> Finished() {
        std::lock_guard lock(lock_);
        return finished_;
    }

private:
    // Guards all the fields below, which the loader writes while the test reads them.
    std::mutex lock_;
    // Shared by the held loader and the waiting test, hence notify_all: waking just one waiter
    // could pick the wrong one.
    std::condition_variable changed_;
    bool holding_ = false;
    std::vector<std::string> files_, days_;
    std::vector<std::vector<std::string>> finished_;
};

class MinuteLibraryLoaderTest : public ::testing::Test {
protected:
    // File 2 is written before file 1, so the order of creation differs from that of the names.
    // Order matters for the result: reading sz000001 first would make the library skip both stocks
    // of file 1 and count 1 stock instead of 3.
    MinuteLibraryLoaderTest() {
        LoadFourStocks(directory_);
        // The stocks of the directory in two files, named so that their order
        // is the directory's; the other names do not match the pattern.
        folder_.Write("gpdata3/股票监测列表_20261216_2.txt", QuoteLineOf("sz000001", "09:30:00"));
        folder_.Write(
            "gpdata3/股票监测列表_20261216_1.txt",
            QuoteLineOf("sh600000", "09:30:00") + "\n" + QuoteLineOf("sh600004", "09:30:00"));
        // If this name were read too, sz300750 would raise the count from 3 to 4.
        folder_.Write("gpdata3/股票监测列表_20261216.txt", QuoteLineOf("sz300750", "09:30:00"));
        folder_.Write("gpdata3/股票监测列表_20261216_3.txt.bak", "");
        // An empty file that does match, for the following day: that day counts as having files
        // but loads 0 stocks.
        folder_.Write("gpdata3/股票监测列表_20261217_1.txt", "");
    }

    MinuteLoadSettings Days(const std::vector<std::string>& dates) const {
        MinuteLoadSettings settings;
        for (const std::string& date : dates)
            settings.days.push_back({date, MonitoringPathPrefix(folder_.Path(), date)});
        return settings;
    }
    MinuteLoadSettings Day() const { return Days({"20261216"}); }

    // The loaders are locals of the test bodies, so they are destroyed before the directory, the
    // library and the listener they were given.
    TempFolder folder_;
    StockDirectory directory_;
    SharedMinuteLibrary target_;
    Listener listener_;
};

TEST_F(MinuteLibraryLoaderTest, ReadsTheDaysFilesInNameOrderAndPutsTheLibraryInPlace) {
    const auto before = target_.Current();
    EXPECT_FALSE(before->Ready());
    MinuteLibraryLoader loader(directory_, target_, Day(), &listener_);
    EXPECT_FALSE(loader.Loading());
    // Holding the loader at its first file makes the state in mid-load certain, not a matter of
    // timing.
    listener_.Hold();
    loader.Start();
    ASSERT_TRUE(listener_.WaitForFiles(1));
    // Readers keep the old library until the new one is complete.
    EXPECT_EQ(target_.Current(), before);
    EXPECT_TRUE(loader.Loading());
    listener_.Release();
    ASSERT_TRUE(listener_.WaitForFinish(1));

    EXPECT_EQ(listener_.Files(),
              (std::vector<std::string>{folder_ / "gpdata3/股票监测列表_20261216_1.txt",
                                        folder_ / "gpdata3/股票监测列表_20261216_2.txt"}));
    EXPECT_EQ(listener_.Finished(),
              std::vector<std::vector<std::string>>{{"20261216 " + Gbk("加载股票数:3")}});
    // Checked without waiting, right after the listener heard of the end. The loader must
    // therefore have stopped counting as loading before it calls MinuteLoadEnded().
    EXPECT_FALSE(loader.Loading());
    EXPECT_EQ(target_.Current()->LoadedCount(), Gbk("加载股票数:3"));
    EXPECT_FALSE(before->Ready());  // a reader's copy stays as it was

    // A day without files gives an empty library all the same.
    const auto first = target_.Current();
    // This loader has no listener, which must be allowed, so the end can only be seen by polling
    // Loading().
    MinuteLibraryLoader next(directory_, target_, Days({"20261218"}), nullptr);
    next.Start();
    ASSERT_TRUE(Eventually([&] { return !next.Loading(); }));
    EXPECT_TRUE(target_.Current()->Ready());
    EXPECT_EQ(target_.Current()->LoadedCount(), Gbk("加载股票数:0"));
    EXPECT_EQ(first->LoadedCount(), Gbk("加载股票数:3"));
}

TEST_F(MinuteLibraryLoaderTest, ARangeLoadsEachDayWithFilesIntoALibraryOfItsOwn) {
    // The 15th has no files and leaves no entry. The 16th has two, and the 17th has an empty one,
    // which is enough for a library.
    MinuteLibraryLoader loader(directory_, target_, Days({"20261215", "20261216", "20261217"}),
                               &listener_);
    loader.Start();
    ASSERT_TRUE(listener_.WaitForFinish(1));
    EXPECT_EQ(listener_.Finished().front(),
              (std::vector<std::string>{"20261216 " + Gbk("加载股票数:3"),
                                        "20261217 " + Gbk("加载股票数:0")}));
    const std::vector<MinuteDay> days = target_.Days();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].date, "20261216");
    // With several days loaded, the current library is that of the first day that had files, not
    // of the last.
    EXPECT_EQ(days[0].library, target_.Current());
    EXPECT_EQ(days[1].date, "20261217");
    EXPECT_TRUE(days[1].library->Ready());
}

TEST(DayRangeTest, ADayAloneOrEveryDayOfARangeOfAtMostAMonth) {
    // Without a last day the first is handed back as it stands, without a check that it is a date.
    EXPECT_EQ(DaysToLoad("whatever", ""), std::vector<std::string>{"whatever"});
    EXPECT_EQ(DaysToLoad("20261230", " 20270102 "),
              (std::vector<std::string>{"20261230", "20261231", "20270101", "20270102"}));
    EXPECT_EQ(DaysToLoad("20240228", "20240301"),
              (std::vector<std::string>{"20240228", "20240229", "20240301"}));
    EXPECT_EQ(DaysToLoad("20261216", "20261216"), std::vector<std::string>{"20261216"});
    // 31 days are accepted; one day more, up to 20270101, is the first case refused below.
    EXPECT_EQ(DaysToLoad("20261201", "20261231")->size(), 31u);
    // Refused in turn: 32 days, an end before the start, a date one digit short, dashes, a 32nd of
    // December, and 29 February in a year that is not a leap year.
    for (const auto& [first, last] : {std::pair{"20261201", "20270101"},
                                      {"20261216", "20261215"},
                                      {"20261216", "2026121"},
                                      {"2026-12-16", "20261217"},
                                      {"20261232", "20270101"},
                                      {"20230229", "20230301"}})
        EXPECT_FALSE(DaysToLoad(first, last)) << first << " " << last;
}

TEST_F(MinuteLibraryLoaderTest, AStoppedLoadLeavesThePreviousLibrary) {
    const auto before = target_.Current();
    MinuteLibraryLoader loader(directory_, target_, Day(), &listener_);
    listener_.Hold();
    loader.Start();
    ASSERT_TRUE(listener_.WaitForFiles(1));
    // The loader is held when Stop() is called. The release comes from a second thread because,
    // should Stop() wait for the loader, a release placed after it would not be reached.
    std::thread release([this] { listener_.Release(); });
    loader.Stop();
    release.join();
    EXPECT_FALSE(loader.Loading());
    // Whether the stop came before or after the first file was read, the
    // load ended there or was complete: a half-read day is never in place.
    const auto after = target_.Current();
    EXPECT_TRUE(after == before || after->LoadedCount() == Gbk("加载股票数:3"));
}

}  // namespace
