// A directory built from the quote service: against the market simulator it
// holds every stock of the listed ranges with its name; without answers it
// writes nothing.
#include "stock_hall/directory_bootstrap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>

#include "base/gbk_text.h"
#include "quotes/stock_directory.h"
#include "tests/support/market_process.h"
#include "tests/support/quote_routes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

// Runs the directory build against the simulator, against services that give no usable answer, and
// against one that keeps requests waiting. BuildDirectory does its work before it returns, while
// DirectoryBootstrap works in the background until it ends or is stopped. The listener stores its
// calls under a mutex, so a test can poll Ended while a worker reports. The progress vector is
// read without the lock, which is why that happens only after BuildDirectory has returned.
class RecordingListener : public BootstrapListener {
public:
    void BootstrapProgress(int done, int total) override {
        std::lock_guard lock(mutex_);
        progress.emplace_back(done, total);
    }
    void BootstrapEnded(const BootstrapResult& result) override {
        std::lock_guard lock(mutex_);
        results.push_back(result.status);
    }
    std::size_t Ended() {
        std::lock_guard lock(mutex_);
        return results.size();
    }

    std::vector<std::pair<int, int>> progress;
    std::vector<BootstrapResult::Status> results;

private:
    std::mutex mutex_;
};

// Skips the two letters of the market and reads the rest as a decimal number, so sz000001 becomes
// 1. A code that does not start with sh is measured against the Shenzhen ranges.
bool InListedRanges(const std::string& code) {
    const int number = std::atoi(code.c_str() + 2);
    if (code.starts_with("sh"))
        return (number >= 600000 && number <= 605999) || (number >= 688000 && number <= 689999);
    return (number >= 1 && number <= 3999) || (number >= 300001 && number <= 301999);
}

TEST(DirectoryBootstrapTest, TheCodesCoverTheListedRangesInOrder) {
    const std::vector<std::string> codes = BootstrapCodes();
    ASSERT_EQ(codes.size(), 6000u + 2000u + 3999u + 1999u);
    EXPECT_EQ(codes.front(), "sh600000");
    // Each index is the sum of the ranges before it: 6000 codes from sh600000, then 2000 from
    // sh688000, so Shenzhen starts at 8000 and its first range of 3999 ends at 11998.
    EXPECT_EQ(codes[6000], "sh688000");
    EXPECT_EQ(codes[8000], "sz000001");
    EXPECT_EQ(codes[11998], "sz003999");
    EXPECT_EQ(codes.back(), "sz301999");
}

TEST(DirectoryBootstrapTest, BuildsTheMarketsDirectoryFromItsQuotes) {
    TempFolder folder;
    // The simulator writes its own directory as the reference to compare with; without it the loop
    // below would have nothing to check.
    ASSERT_EQ(
        std::system(
            (MarketProcess::Program() + " --write-directory " + (folder / "market.dat")).c_str()),
        0);
    StockDirectory market;
    market.Load(folder / "market.dat");

    MarketProcess service;
    ASSERT_TRUE(service.Started());
    BootstrapSettings settings;
    settings.path = folder / "data/gpid.dat";
    settings.pass.serviceRoot = service.Base();
    RecordingListener listener;
    const BootstrapResult result = BuildDirectory(settings, &listener);
    EXPECT_EQ(result.status, BootstrapResult::kDone);

    StockDirectory built;
    ASSERT_EQ(built.Load(settings.path), result.stocks);
    int expected = 0;
    for (int i = 0; i < market.Count(); ++i) {
        const DirectoryEntry& entry = market.EntryAt(i);
        // The build asks only for codes of the listed ranges, so a reference stock outside them is
        // not expected in the result.
        if (!InListedRanges(entry.code)) continue;
        ++expected;
        const DirectoryEntry* found = built.Find(entry.code);
        ASSERT_NE(found, nullptr) << entry.code;
        EXPECT_EQ(found->name, entry.name);
        // The names come from the quotes, but no industry does.
        EXPECT_EQ(found->industry, "");
    }
    // Guards against a nearly empty reference, with which the loop above would pass without
    // proving much.
    EXPECT_GT(expected, 5000);
    EXPECT_EQ(built.Count(), expected);
    // Market letters and digits together must rise strictly, which also rules out a code that was
    // written twice.
    for (int i = 1; i < built.Count(); ++i)
        ASSERT_LT(built.EntryAt(i - 1).code.substr(0, 2) + built.EntryAt(i - 1).shortCode,
                  built.EntryAt(i).code.substr(0, 2) + built.EntryAt(i).shortCode)
            << "in the order asked";
    ASSERT_FALSE(listener.progress.empty());
    // 13998 codes at 200 a request make 69.99, so 70 requests, and the last report has all of them
    // done.
    EXPECT_EQ(listener.progress.back(), std::make_pair(70, 70));
}

TEST(DirectoryBootstrapTest, WithoutAnAnswerForEveryRequestNothingIsWritten) {
    TestHttpServer refusing;
    refusing.Handle(R"(/list=.*)", [](const httplib::Request&, httplib::Response& response) {
        response.status = 403;
        response.set_content("Kinsoku jikou desu!", "text/html");
    });
    // Two ways to get no quotes: an address where no service is expected, and a server that
    // refuses each list request with 403. In both cases the old file must keep its content.
    for (const std::string& root : {std::string("http://127.0.0.1:9"), refusing.Url("")}) {
        SCOPED_TRACE(root);
        TempFolder folder;
        BootstrapSettings settings;
        settings.path = folder.Write("data/gpid.dat", "previous");
        settings.pass.serviceRoot = root;
        const BootstrapResult result = BuildDirectory(settings, nullptr);
        EXPECT_EQ(result.status, BootstrapResult::kNoAnswer);
        EXPECT_EQ(result.stocks, 0);
        EXPECT_EQ(folder.Read("data/gpid.dat"), "previous");
    }
}

TEST(DirectoryBootstrapTest, AStopEndsTheRunAtOnceWithoutAWord) {
    TestHttpServer server;
    HeldAnswers held(server);
    TempFolder folder;
    BootstrapSettings settings;
    settings.path = folder / "data/gpid.dat";
    settings.pass.serviceRoot = server.Url("");
    RecordingListener listener;
    DirectoryBootstrap bootstrap(settings, listener);
    bootstrap.Start();
    // Stop has to fall into a request under way, so the test waits until the server has seen one.
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() > 0; }));
    const auto stopping = std::chrono::steady_clock::now();
    bootstrap.Stop();
    // The server would hold its answer for up to 20 seconds, so a return within 2 shows that Stop
    // does not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s);
    EXPECT_EQ(listener.Ended(), 0u);
    // The test put no file there, so any content would come from the stopped run.
    EXPECT_EQ(folder.Read("data/gpid.dat"), "");
}

}  // namespace
