// The recorder against qvmarket on loopback: a pass a period into the day's
// journal and the day's file from it; a pass over its period dropped; a
// journal that cannot be written stops the recording; the day's file after
// the close; earlier days finished at the start; a finished day left alone.
#include "recording/market_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "analysis/minute_library.h"
#include "base/gbk_text.h"
#include "common/line_source.h"
#include "quotes/stock_directory.h"
#include "recording/monitoring_files.h"
#include "tests/support/market_process.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Collects what the recorder reports. The test polls the getters while the recorder is still
// running, so both sides take lock_, and the lists are handed out as copies.
class Events : public MarketRecorderListener {
public:
    void MinuteRecorded(const std::string& date, int minutes) override {
        std::lock_guard lock(lock_);
        // The number is the day's count of minutes so far, so the first entry of a fresh day ends
        // in 1.
        recorded_.push_back(date + " " + std::to_string(minutes));
    }
    void MinuteDropped() override {
        std::lock_guard lock(lock_);
        ++dropped_;
    }
    void RecordingStopped() override {
        std::lock_guard lock(lock_);
        ++stopped_;
    }
    void DayWritten(const std::string& date, RecordedDay result) override {
        std::lock_guard lock(lock_);
        // Other results are not kept, so a test that waits on Written() sees only days that really
        // got a file.
        if (result == RecordedDay::kWritten) written_.push_back(date);
    }
    std::size_t Recorded() {
        std::lock_guard lock(lock_);
        return recorded_.size();
    }
    std::vector<std::string> RecordedList() {
        std::lock_guard lock(lock_);
        return recorded_;
    }
    int Dropped() {
        std::lock_guard lock(lock_);
        return dropped_;
    }
    int Stopped() {
        std::lock_guard lock(lock_);
        return stopped_;
    }
    std::vector<std::string> Written() {
        std::lock_guard lock(lock_);
        return written_;
    }

private:
    std::mutex lock_;
    std::vector<std::string> recorded_, written_;
    int dropped_ = 0, stopped_ = 0;
};

// China time on 2026-12-16, a Wednesday.
std::tm ChinaClock(int hour, int minute) {
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 are December 2026. The weekday is
    // set by hand because nothing here derives it from the date; change them together.
    std::tm time{};
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 16;
    time.tm_wday = 3;
    time.tm_hour = hour;
    time.tm_min = minute;
    return time;
}

// Gives each test its own folder, a directory of seven stocks and a listener. The recorders are
// locals of the test bodies and so are gone before these members, which they refer to.
class MarketRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MarketProcess::WriteDirectoryHead(folder_ / "gpid.dat", 7));
        ASSERT_EQ(directory_.Load(folder_ / "gpid.dat"), 7);
    }

    // A recorder of the small directory against root, at a China time.
    MarketRecorderSettings Settings(const std::string& root, std::tm now = ChinaClock(10, 0)) {
        MarketRecorderSettings settings;
        // Short enough for a test to see several passes within a few seconds.
        settings.period = 400ms;
        settings.pass.serviceRoot = root;
        settings.pass.referer.clear();
        // Seven stocks in batches of three make three requests a pass: 3, 3 and 1.
        settings.pass.batchSize = 3;
        settings.journalFolder = folder_ / "recording/";
        settings.dayFile = [this](const std::string& date) { return DayFile(date); };
        // The recorder's clock stands still at the given time, whatever the market process's own
        // clock does.
        settings.clock = [now] { return now; };
        return settings;
    }
    std::string DayFile(const std::string& date) const {
        return folder_ / ("min/" + MonitoringFileName(date) + kCompressedSuffix);
    }
    // The codes in the order the day's file has them, each run of lines for one stock given once.
    // A file that cannot be opened gives an empty list.
    std::vector<std::string> CodesOfDay(const std::string& date) const {
        LineSource source;
        std::vector<std::string> codes;
        if (!source.Open(DayFile(date))) return codes;
        for (std::string_view line; source.Next(line);) {
            // The eight characters before the '=' are the code, as in "var hq_str_sh600000=". A
            // line without '=' would make substr throw, so this fits only files of quote lines.
            const std::string code(line.substr(line.find('=') - 8, 8));
            // Only neighbours are merged: a stock whose minutes were split up would appear twice
            // and fail the comparison with the directory's order.
            if (codes.empty() || codes.back() != code) codes.push_back(code);
        }
        return codes;
    }

    TempFolder folder_;
    StockDirectory directory_;
    Events events_;
};

TEST_F(MarketRecorderTest, RecordsAPassAPeriodAndWritesTheDayStockByStock) {
    MarketProcess market({"--seed", "3", "--time", "2026-12-16 10:00:00", "--speed", "120"});
    ASSERT_TRUE(market.Started());
    MarketRecorder recorder(directory_, Settings(market.Base()), &events_);
    recorder.Start();
    ASSERT_TRUE(Eventually([&] { return events_.Recorded() >= 2; }));
    // Asked while it records: every minute closed by then.
    EXPECT_EQ(recorder.WriteDay("20261216"), RecordedDay::kWritten);
    // More passes after the first WriteDay show that writing the file did not end the recording;
    // the later call then writes the day again with what was added.
    ASSERT_TRUE(Eventually([&] { return events_.Recorded() >= 5; }));
    recorder.Stop();
    EXPECT_EQ(events_.RecordedList().front(), "20261216 1");
    EXPECT_EQ(recorder.WriteDay("20261216"), RecordedDay::kWritten);
    // Nothing was recorded for the day before, so there is nothing to make a file from.
    EXPECT_EQ(recorder.WriteDay("20261215"), RecordedDay::kEmpty);

    // Each stock's minutes together, the stocks in the directory's order.
    std::vector<std::string> codes;
    // The directory's codes are put in lower case to match the codes in the quote lines.
    for (int i = 0; i < directory_.Count(); ++i)
        codes.push_back(GbkAsciiLower(directory_.EntryAt(i).code));
    EXPECT_EQ(CodesOfDay("20261216"), codes);
    MinuteLibrary library;
    library.ResetWithDirectory(directory_);
    ASSERT_TRUE(library.AddFile(DayFile("20261216")));
    EXPECT_EQ(library.LoadedCount(), Gbk("加载股票数:7"));
    // At speed 120 a period of 400 ms is 48 seconds of market time, so two passes can fall into
    // the same minute. The check therefore asks for at least 3 filled slots a stock and not for
    // one per pass.
    for (int i = 0; i < library.SeriesCount(); ++i) {
        int stored = 0;
        for (int slot = 0; slot < kMinuteSlots; ++slot)
            stored += library.Series(i).Stored(slot) ? 1 : 0;
        EXPECT_GE(stored, 3) << codes[static_cast<std::size_t>(i)];
    }
}

TEST_F(MarketRecorderTest, APassOverItsPeriodIsDroppedNotQueued) {
    MarketProcess market({"--seed", "3", "--time", "2026-12-16 10:00:00", "--latency", "250"});
    ASSERT_TRUE(market.Started());
    MarketRecorderSettings settings = Settings(market.Base());
    settings.pass.inFlight = 1;  // three batches one after the other: 750 ms
    MarketRecorder recorder(directory_, settings, &events_);
    recorder.Start();
    // A second drop shows that the recorder goes on to the next period after the first one.
    ASSERT_TRUE(Eventually([&] { return events_.Dropped() >= 2; }));
    recorder.Stop();
    // A late pass leaves nothing behind, not even the batches that were answered in time.
    EXPECT_EQ(events_.Recorded(), 0u);
}

TEST_F(MarketRecorderTest, AJournalThatCannotBeWrittenStopsTheRecording) {
    MarketProcess market({"--seed", "3", "--time", "2026-12-16 10:00:00", "--speed", "120"});
    ASSERT_TRUE(market.Started());
    fs::create_directories(folder_ / "recording");
    // /dev/full can be opened, but every write to it fails with "no space left". The link carries
    // the name of the day's journal, so the recorder meets the failure on writing.
    fs::create_symlink("/dev/full", folder_ / "recording/20261216.journal");
    MarketRecorder recorder(directory_, Settings(market.Base()), &events_);
    recorder.Start();
    ASSERT_TRUE(Eventually([&] { return events_.Stopped() > 0; }));
    recorder.Stop();
    // Waiting for more than 0 and then comparing with 1 after Stop() also catches a failure that
    // is reported again each period.
    EXPECT_EQ(events_.Stopped(), 1);
    EXPECT_EQ(events_.Recorded(), 0u);
}

TEST_F(MarketRecorderTest, AfterTheCloseTheDaysFileIsWritten) {
    // The market after its close: the answers stop changing, the gate rests.
    MarketProcess market({"--seed", "3", "--time", "2026-12-16 15:30:00"});
    ASSERT_TRUE(market.Started());
    MarketRecorder recorder(directory_, Settings(market.Base(), ChinaClock(15, 30)), &events_);
    recorder.Start();
    ASSERT_TRUE(Eventually([&] { return !events_.Written().empty(); }));
    recorder.Stop();
    EXPECT_EQ(events_.Written(), std::vector<std::string>{"20261216"});
    // The first pass has no earlier answer to compare with; the second finds the same figures, and
    // after that the gate asks no more. Hence two recorded minutes before the day's file.
    EXPECT_EQ(events_.Recorded(), 2u);
    EXPECT_EQ(CodesOfDay("20261216").size(), 7u);
}

TEST_F(MarketRecorderTest, EarlierDaysAreFinishedAtTheStartAndAFinishedDayIsLeftAlone) {
    fs::create_directories(folder_ / "recording");
    MinuteJournal earlier;
    ASSERT_TRUE(earlier.Open(folder_ / "recording/20261215.journal"));
    // One quote of one stock is enough to show later that the file of the 15th came from this
    // journal.
    ASSERT_TRUE(earlier.Append({{0, QuoteLine("sh000001", "14:59:58", 3000) + "\n"}}));
    // The journal is closed before the recorder starts, which then has the file to itself.
    earlier.Close();
    // Today's file is written, its journal gone: the day is finished.
    fs::create_directories(folder_ / "min");
    std::ofstream(DayFile("20261216")) << "finished\n";

    MarketProcess market({"--seed", "3", "--time", "2026-12-16 10:00:00", "--speed", "120", "--log",
                          folder_ / "requests.log"});
    ASSERT_TRUE(market.Started());
    MarketRecorder recorder(directory_, Settings(market.Base()), &events_);
    recorder.Start();
    // No minute is expected here, so there is no event to wait for. The market's request log is
    // read instead: a pass asks once for the list beginning with sh000001, so two such lines mean
    // that two passes went out. The log is opened anew at each try to count from its start.
    ASSERT_TRUE(Eventually([&] {
        std::ifstream log(folder_ / "requests.log");
        std::string line;
        int passes = 0;
        while (std::getline(log, line)) passes += line.find("/list=sh000001") != std::string::npos;
        return passes >= 2;
    }));
    recorder.Stop();
    EXPECT_EQ(events_.Written(), std::vector<std::string>{"20261215"});
    // Once the day's file is written the journal has served its purpose and is removed.
    EXPECT_FALSE(fs::exists(folder_ / "recording/20261215.journal"));
    EXPECT_EQ(CodesOfDay("20261215"), std::vector<std::string>{"sh000001"});
    // Passes were made, but for a finished day they are neither reported nor put into a new
    // journal, which would otherwise lead to the finished file being replaced.
    EXPECT_EQ(events_.Recorded(), 0u);
    EXPECT_FALSE(fs::exists(folder_ / "recording/20261216.journal"));
}

}  // namespace
