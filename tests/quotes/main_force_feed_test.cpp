/*
 * Runs the feed on its own thread against a local HTTP server and checks when it downloads, what
 * reaches the stock directory and how it stops. The fixture supplies the server, the directory and
 * two clocks that the tests set by hand, so a minute's gap or a weekend needs no real waiting. A
 * listener records the end of each cycle. Tests wait for that record before they look at requests
 * or figures, because the feed works in parallel with them.
 */
#include "quotes/main_force_feed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/misbehaving_routes.h"
#include "tests/support/small_market.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kPagePath = "/EM_DataCenter/JS.aspx";

// The end of every cycle as the listener saw it: true for a download.
class CycleLog : public MainForceListener {
public:
    // Called from the feed's thread while the test reads the list, hence the lock.
    void MainForceCycleEnded(bool downloaded) override {
        std::lock_guard lock(mutex_);
        cycles_.push_back(downloaded);
    }
    // Waits until done(cycles) holds; false only when the feed is stuck.
    bool WaitUntil(const std::function<bool(const std::vector<bool>&)>& done) {
        // The condition looks at a copy, so the mutex is not held while it runs and the feed can
        // go on adding cycles.
        return Eventually([&] { return done(Cycles()); });
    }
    bool WaitForCycles(std::size_t count) {
        return WaitUntil(
            [count](const std::vector<bool>& cycles) { return cycles.size() >= count; });
    }
    std::vector<bool> Cycles() {
        std::lock_guard lock(mutex_);
        return cycles_;
    }

private:
    std::mutex mutex_;
    std::vector<bool> cycles_;
};

// The value of name=... in a request target.
std::string QueryValue(const std::string& target, const std::string& name) {
    // The leading & and the = keep p from matching ps. The first parameter, which follows a ?, is
    // not found this way.
    const std::size_t at = target.find("&" + name + "=");
    if (at == std::string::npos) return {};
    // The 2 stands for the & and the =, so begin is the first character of the value.
    const std::size_t begin = at + name.size() + 2;
    // For the last parameter find gives npos. The length is then larger than what is left, and
    // substr stops at the end of the target.
    return target.substr(begin, target.find('&', begin) - begin);
}

class MainForceFeedThreadTest : public ::testing::Test {
protected:
    MainForceFeedThreadTest() {
        LoadSmallMarket(directory_);
        // Page 1 holds two stocks, page 2 fails, page 3 holds one more.
        server_.Handle(kPagePath, [](const httplib::Request& request, httplib::Response& response) {
            const std::string page = request.get_param_value("p");
            if (page == "1") {
                response.set_content(
                    "var eymKlJPK={pages:7,date:\"2026-12-16\",data:[\"600000,a,9.76,-0.41,"
                    "-1250000.5,1\",\"000001,b,11.2,0.5,3000,1\"]}",
                    "text/plain");
            } else if (page == "2") {
                // A failing page must not end the cycle: the pages after it are still asked for
                // and the figures stay free of its 999.
                response.status = 500;
                response.set_content("<html>\"600000,a,1,2,999\"</html>", "text/html");
            } else if (page == "3") {
                response.set_content("var eymKlJPK={pages:7,data:[\"300750,c,1,2,7\"]}",
                                     "text/plain");
            } else {
                response.set_content("var eymKlJPK={pages:7,data:[]}", "text/plain");
            }
        });
    }

    // waitInterval is real time between cycles. With 1h a further cycle comes only from a refresh
    // request; with a few milliseconds cycles follow by themselves.
    MainForceFeedSettings Settings(std::chrono::milliseconds waitInterval) {
        MainForceFeedSettings settings;
        settings.serviceRoot = server_.Url("");
        settings.firstDelay = 0ms;
        settings.waitInterval = waitInterval;
        // The clock by which the gap between downloads is measured. It stands still until a test
        // sets now_.
        settings.clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::seconds(now_.load()));
        };
        // A std::tm cannot be read atomically as a whole, so the feed's thread and SetChinaTime
        // share a lock.
        settings.chinaClock = [this] {
            std::lock_guard lock(chinaLock_);
            return chinaTime_;
        };
        return settings;
    }

    StockDirectory directory_;
    TestHttpServer server_;
    CycleLog log_;
    std::atomic<int> now_ = 0;  // seconds on the feed's clock
    // China time: a Wednesday at 10:00, while the exchanges trade, unless set.
    void SetChinaTime(int weekday, int hour, int minute) {
        std::lock_guard lock(chinaLock_);
        chinaTime_ = std::tm{};
        chinaTime_.tm_wday = weekday;
        chinaTime_.tm_hour = hour;
        chinaTime_.tm_min = minute;
    }
    std::mutex chinaLock_;
    std::tm chinaTime_ = [] {
        std::tm at{};
        at.tm_wday = 3;
        at.tm_hour = 10;
        return at;
    }();
};

TEST_F(MainForceFeedThreadTest, FirstCycleFetchesSixPagesIntoTheDirectory) {
    MainForceFeed feed(directory_, Settings(1h), &log_);
    feed.Start();
    ASSERT_TRUE(log_.WaitForCycles(1));
    EXPECT_EQ(log_.Cycles(), std::vector<bool>{true});
    std::vector<std::string> pages;
    for (const TestHttpServer::Request& request : server_.Requests()) {
        EXPECT_EQ(request.path, kPagePath);
        EXPECT_EQ(QueryValue(request.target, "ps"), "500");
        EXPECT_NE(QueryValue(request.target, "rt"), "");
        pages.push_back(QueryValue(request.target, "p"));
    }
    // Six pages in order, although the answers speak of seven, and page 2 is not asked for again
    // after its failure.
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    const std::map<std::string, std::string> expected = {
        {"sh600000", "-1250000.5"}, {"sz000001", "3000"}, {"sz300750", "7"}};
    EXPECT_EQ(MainForceFigures(directory_), expected) << "000001 goes to sz000001 only";
}

TEST_F(MainForceFeedThreadTest, RefreshDownloadsOnlyAMinuteAfterTheLastDownload) {
    MainForceFeed feed(directory_, Settings(1h), &log_);
    feed.Start();
    ASSERT_TRUE(log_.WaitForCycles(1));
    const struct {
        int second;  // of the refresh request; the first download was at 0
        // The gap counts from the last download, not from the last request: 119 is only 59 seconds
        // after the download at 60, while 180 is 120 after it. A refused refresh still ends a
        // cycle, logged as false.
        bool downloads;
    } steps[] = {{30, false}, {59, false}, {60, true}, {119, false}, {180, true}};
    std::size_t cycles = 1, downloads = 1;
    for (const auto& step : steps) {
        now_ = step.second;
        feed.RequestMainForceRefresh();
        ASSERT_TRUE(log_.WaitForCycles(++cycles)) << step.second;
        EXPECT_EQ(log_.Cycles().back(), step.downloads) << step.second;
        downloads += step.downloads ? 1 : 0;
        // Six pages per download: 6 requests up to second 59, 12 from 60 and 18 at 180.
        EXPECT_EQ(server_.RequestCount(), 6 * downloads) << step.second;
    }
}

TEST_F(MainForceFeedThreadTest, TheWaitEndsInADownloadOnceTheGapHasPassed) {
    MainForceFeed feed(directory_, Settings(5ms), &log_);
    feed.Start();
    ASSERT_TRUE(log_.WaitForCycles(4));
    EXPECT_EQ(server_.RequestCount(), 6u) << "cycles within the minute skip the download";
    // Taken before the clock moves, so the search below cannot find the first download again.
    const std::size_t before = log_.Cycles().size();
    now_ = 600;
    // Looks through all the new cycles, as shorter ones without a download may already have
    // followed the one that is wanted.
    ASSERT_TRUE(log_.WaitUntil([before](const std::vector<bool>& cycles) {
        for (std::size_t i = before; i < cycles.size(); ++i) {
            if (cycles[i]) return true;
        }
        return false;
    }));
    // Exactly one more download, because the clock then stays at 600 and the following cycles fall
    // within the gap.
    EXPECT_EQ(server_.RequestCount(), 12u);
}

TEST_F(MainForceFeedThreadTest, StopsInTheMiddleOfARequest) {
    // Declared before the feed, so it is destroyed after it and the feed never outlives its
    // server.
    TestHttpServer stalling;
    stalling.ServeStall(kPagePath);
    MainForceFeedSettings settings = Settings(1h);
    settings.serviceRoot = stalling.Url("");
    MainForceFeed feed(directory_, settings, &log_);
    feed.Start();
    // Waits up to 30 seconds for the request to arrive; a Stop before that would not test a
    // request under way.
    for (int i = 0; i < 3000 && stalling.RequestCount() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(stalling.RequestCount(), 1u);
    feed.Stop();
    EXPECT_EQ(stalling.RequestCount(), 1u) << "no page after the stop";
    EXPECT_TRUE(log_.Cycles().empty()) << "a stopped cycle tells nobody";
    EXPECT_TRUE(MainForceFigures(directory_).empty());
}

// At the weekend the pages are fetched until they stand still; a refresh then
// downloads nothing, until the exchanges trade again.
TEST_F(MainForceFeedThreadTest, OutsideTradingHoursTheFeedRestsOnceThePagesStandStill) {
    // Weekday 6 is Saturday, as std::tm counts from Sunday = 0.
    SetChinaTime(6, 10, 0);
    MainForceFeed feed(directory_, Settings(1h), &log_);
    feed.Start();
    ASSERT_TRUE(log_.WaitForCycles(1));
    const int minute = 60;
    // Each step is a full minute, so the gap alone would allow a download each time. The one at 60
    // brings the same pages as the first, and from then on the feed rests.
    for (int second : {minute, 2 * minute, 3 * minute}) {
        now_ = second;
        const std::size_t cycles = log_.Cycles().size();
        feed.RequestMainForceRefresh();
        ASSERT_TRUE(log_.WaitForCycles(cycles + 1));
    }
    EXPECT_EQ(log_.Cycles(), (std::vector<bool>{true, true, false, false}));
    SetChinaTime(1, 9, 30);
    now_ = 4 * minute;
    feed.RequestMainForceRefresh();
    ASSERT_TRUE(log_.WaitForCycles(5));
    EXPECT_TRUE(log_.Cycles().back());
}

// After one good cycle the data center misbehaves: the figures stay, the feed
// goes on with the next page, and it stops at once when asked.
TEST_F(MainForceFeedThreadTest, KeepsItsFiguresWhateverTheServiceDoesAndStopsAtOnce) {
    const ShortDownloadLimits limits;
    {
        // The block ends this feed before the misbehaving ones start; its three figures stay in
        // the directory.
        MainForceFeed good(directory_, Settings(1h), &log_);
        good.Start();
        ASSERT_TRUE(log_.WaitForCycles(1));
    }
    const auto figures = MainForceFigures(directory_);
    ASSERT_EQ(figures.size(), 3u);
    for (const MisbehaviourCase& c : AllMisbehaviours()) {
        SCOPED_TRACE(c.name);
        TestHttpServer bad;
        // The page carries 777 for 600000 where the directory holds -1250000.5, so a figure taken
        // from it would show in the comparison.
        ServeMisbehaving(
            bad, kPagePath, c.what,
            "var eymKlJPK={pages:7,date:\"2026-12-16\",data:[\"600000,a,1,2,777,1\"]}");
        MainForceFeedSettings settings = Settings(1h);
        settings.serviceRoot = bad.Url("");
        MainForceFeed feed(directory_, settings);
        feed.Start();
        // A long bound: 50 MB take a while in a sanitizer build.
        for (int i = 0; i < 12000 && bad.RequestCount() < 2; ++i) std::this_thread::sleep_for(10ms);
        // A second request proves that the feed got past the first answer before it is stopped.
        ASSERT_GE(bad.RequestCount(), 2u) << "the next page after the one that misbehaved";
        const auto stopped = std::chrono::steady_clock::now();
        feed.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, 2s);
        EXPECT_EQ(MainForceFigures(directory_), figures);
    }
}

}  // namespace
