// The hall's side of the market pass: records of the directory's stocks with
// their industries, in directory order, from a snapshot that a reload during
// the pass does not touch.
#include "stock_hall/hall_pass.h"

#include <gtest/gtest.h>

#include <mutex>

#include "quotes/stock_directory.h"
#include "tests/support/quote_routes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

class RecordingListener : public HallPassListener {
public:
    void HallBatchArrived(int pass, std::vector<HallRecord> batch) override {
        std::lock_guard lock(mutex_);
        for (HallRecord& record : batch) records.push_back(std::move(record));
        passes.push_back(pass);
    }
    void HallPassEnded(int pass) override {
        std::lock_guard lock(mutex_);
        ended.push_back(pass);
    }
    std::size_t Ended() {
        std::lock_guard lock(mutex_);
        return ended.size();
    }

    std::vector<HallRecord> records;
    std::vector<int> passes;  // one per batch
    std::vector<int> ended;

private:
    std::mutex mutex_;
};

// stocks lines of sh600000 onwards, each with the industry given.
std::string DirectoryText(int stocks, const std::string& industry) {
    std::string text;
    for (int i = 0; i < stocks; ++i)
        text += "sh" + std::to_string(600000 + i) + "\tN\t" + industry + "\r\n";
    return text;
}

HallPassSettings SettingsFor(const TestHttpServer& server) {
    HallPassSettings settings;
    settings.quotes.serviceRoot = server.Url("");
    return settings;
}

TEST(HallPassTest, RecordsArriveInDirectoryOrderWithTheirIndustries) {
    TempFolder folder;
    StockDirectory directory;
    directory.Load(folder.Write("gpid.dat", DirectoryText(450, "I") + "bad\tX\tJ\r\n"));
    TestHttpServer server;
    ServeQuotes(server);
    RecordingListener listener;
    HallPass pass(directory, SettingsFor(server), listener);
    pass.Start(3);
    ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
    pass.Stop();
    EXPECT_EQ(listener.passes, (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(listener.ended, std::vector<int>{3});
    ASSERT_EQ(listener.records.size(), 450u);
    for (std::size_t i = 0; i < 450; ++i) {
        ASSERT_EQ(listener.records[i].code, "sh" + std::to_string(600000 + i));
        ASSERT_EQ(listener.records[i].industry, "I");
    }
}

// Table import reloads the directory while the hall's pass may be under way:
// the pass keeps the directory it started with, whole. Run under
// ThreadSanitizer, a pass that read the directory itself shows the race.
TEST(HallPassTest, AReloadDuringAPassTouchesNothingThePassReads) {
    TempFolder folder;
    const std::string large = folder.Write("large.dat", DirectoryText(2000, "Old"));
    const std::string small = folder.Write("small.dat", DirectoryText(1, "New"));
    StockDirectory directory;
    directory.Load(large);
    TestHttpServer server;
    ServeQuotes(server);
    RecordingListener listener;
    HallPass pass(directory, SettingsFor(server), listener);
    pass.Start(1);
    for (int i = 0; listener.Ended() == 0 && i < 2000; ++i) directory.Load(i % 2 ? large : small);
    ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
    pass.Stop();
    ASSERT_EQ(listener.records.size(), 2000u);
    for (const HallRecord& record : listener.records) ASSERT_EQ(record.industry, "Old");
}

}  // namespace
