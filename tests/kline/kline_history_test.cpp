// The bars of a chart from the cache and the three services on loopback:
// the whole history once, then only the tail; the tail that no longer
// matches; the next service when one fails; a fresh cache that asks nothing;
// the loader's order of reports and its prompt stop.
#include "kline/kline_history.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "base/number_format.h"
#include "kline/kline_loader.h"
#include "tests/support/misbehaving_routes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

// Plays all three quote services on one local HTTP server, where the request path tells them
// apart. The answer helpers turn one list of bars into each service's JSON, so a test can compare
// what KlineHistory returns with what was served. The fixture's cache folder lasts for one test:
// updates within a test build on the files of earlier ones, so their order matters. A fixed clock
// passed in with the settings decides whether a cache counts as fresh. The last test puts
// KlineLoader on top and watches its reports through a listener.
constexpr const char* kEastMoneyPath = "/api/qt/stock/kline/get";
constexpr const char* kTencentPath = "/appstock/app/fqkline/get";
constexpr const char* kSinaPath = "/cn/api/json_v2.php/CN_MarketDataService.getKLineData";

// 2026-12-16 10:00 in China: the market trades, no cache is fresh.
const auto kTradingMoment = std::chrono::system_clock::from_time_t(1797386400);
// 2026-12-16 16:00 in China: the day is settled.
const auto kEvening = kTradingMoment + 6h;

// Bars from 2026-11-01 on, in rising order. With the defaults the third bar closes at 10.2, opens
// at 10.15 and has 3000 shares. Prices then fit two decimals, so the answer helpers lose nothing
// by rounding. Keep count within 30, or the dates leave November.
std::vector<KlineBar> Days(int count, double close = 10, double step = 0.1) {
    std::vector<KlineBar> bars;
    for (int i = 0; i < count; ++i) {
        const double c = close + step * i;
        bars.push_back({"2026-11-" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1),
                        c - 0.05, c + 0.1, c - 0.1, c, 1000.0 * (i + 1), 10000.0 * (i + 1)});
    }
    return bars;
}

// The close comes before the high and the low, unlike in KlineBar. Volume goes out in lots of 100
// shares, so 4000 shares are sent as 40. The four zeros fill columns that the bars have no values
// for.
std::string EastMoneyAnswer(const std::vector<KlineBar>& bars) {
    std::string rows;
    for (const KlineBar& bar : bars) {
        if (!rows.empty()) rows += ',';
        rows += '"' + bar.time + ',' + FormatFixed(bar.open, 2) + ',' + FormatFixed(bar.close, 2) +
                ',' + FormatFixed(bar.high, 2) + ',' + FormatFixed(bar.low, 2) + ',' +
                FormatFixed(bar.volume / 100, 0) + ',' + FormatFixed(bar.amount, 2) + ",0,0,0,0\"";
    }
    return R"({"rc":0,"data":{"code":"600519","market":1,"klines":[)" + rows + "]}}";
}

// The same order of prices and the same lots as East Money, but as arrays of strings and without
// an amount. The key qfqday holds forward-adjusted days, so this answer suits only that request.
std::string TencentAnswer(const std::vector<KlineBar>& bars) {
    std::string rows;
    for (const KlineBar& bar : bars) {
        if (!rows.empty()) rows += ',';
        rows += "[\"" + bar.time + "\",\"" + FormatFixed(bar.open, 2) + "\",\"" +
                FormatFixed(bar.close, 2) + "\",\"" + FormatFixed(bar.high, 2) + "\",\"" +
                FormatFixed(bar.low, 2) + "\",\"" + FormatFixed(bar.volume / 100, 0) + "\"]";
    }
    return R"({"code":0,"msg":"","data":{"sh600519":{"qfqday":[)" + rows + "]}}}";
}

// Named fields instead of positions, and volume in shares rather than lots, so it is not divided
// by 100.
std::string SinaAnswer(const std::vector<KlineBar>& bars) {
    std::string rows;
    for (const KlineBar& bar : bars) {
        if (!rows.empty()) rows += ',';
        rows += R"({"day":")" + bar.time + R"(","open":")" + FormatFixed(bar.open, 2) +
                R"(","high":")" + FormatFixed(bar.high, 2) + R"(","low":")" +
                FormatFixed(bar.low, 2) + R"(","close":")" + FormatFixed(bar.close, 2) +
                R"(","volume":")" + FormatFixed(bar.volume, 0) + R"("})";
    }
    return "[" + rows + "]";
}

// Holds the server and the cache folder that the updates of one test share.
class KlineHistoryTest : public testing::Test {
protected:
    KlineHistorySettings Settings(std::chrono::system_clock::time_point now = kTradingMoment) {
        return SettingsFor(server_, now);
    }
    // Every call makes a new gate, so a service that refused under earlier settings is asked
    // again. Copies of one settings object share the gate through its pointer.
    KlineHistorySettings SettingsFor(const TestHttpServer& server,
                                     std::chrono::system_clock::time_point now = kTradingMoment) {
        KlineHistorySettings settings;
        settings.roots = KlineRoots{server.Url(""), server.Url(""), server.Url("")};
        ServiceGateSettings pace;
        // No pause between requests, or the tests would wait for the pacing.
        pace.gap = 0ms;
        settings.gate = std::make_shared<ServiceGate>(pace);
        settings.cacheFolder = cache_ / "kline";
        settings.requestDeadline = 3s;
        settings.clock = [now] { return now; };
        return settings;
    }
    // A new KlineHistory for each call means that bars can reach the next update only through the
    // cache folder.
    KlineUpdate Update(KlineHistorySettings settings, KlinePeriod period = KlinePeriod::Day,
                       PriceAdjust adjust = PriceAdjust::Forward) {
        KlineHistory history(std::move(settings), {});
        return history.Update("sh600519", period, adjust);
    }
    // Looks at the fixture's own server only; tests with a server of their own read its requests
    // directly.
    std::vector<TestHttpServer::Request> RequestsTo(const std::string& path) const {
        std::vector<TestHttpServer::Request> found;
        for (const auto& request : server_.Requests())
            if (request.path == path) found.push_back(request);
        return found;
    }

    TestHttpServer server_;
    TempFolder cache_;
};

}  // namespace

// Follows one cache through four states: empty, one day behind, contradicted by the service, and
// settled for the day. The running count of requests shows what each update cost.
TEST_F(KlineHistoryTest, TheWholeHistoryOnceThenOnlyTheTail) {
    std::vector<KlineBar> market = Days(20);
    std::mutex lock;
    server_.Handle(kEastMoneyPath,
                   [&](const httplib::Request& request, httplib::Response& response) {
                       // The handler runs on a server thread while the test edits market, so both
                       // take the lock.
                       std::lock_guard held(lock);
                       // From "beg" on, as East Money answers.
                       std::vector<KlineBar> answer;
                       const std::string beg = request.get_param_value("beg");
                       for (const KlineBar& bar : market) {
                           std::string date = bar.time;
                           std::erase(date, '-');
                           // Without dashes the dates are eight digits, so comparing them as text
                           // orders them by day.
                           if (beg == "0" || date >= beg) answer.push_back(bar);
                       }
                       response.set_content(EastMoneyAnswer(answer), "application/json");
                   });
    const KlineUpdate first = Update(Settings());
    EXPECT_EQ(first.outcome, KlineOutcome::Answered);
    EXPECT_EQ(first.source, KlineSource::EastMoney);
    ASSERT_EQ(first.bars.size(), 20u);
    // The service sent 40 lots for the fourth day; the reader must turn them back into shares.
    EXPECT_EQ(first.bars[3].volume, 4000);
    auto requests = RequestsTo(kEastMoneyPath);
    ASSERT_EQ(requests.size(), 1u);
    // A zero beg asks for everything, as the cache is still empty.
    EXPECT_NE(requests[0].target.find("secid=1.600519&klt=101&fqt=1&beg=0&"), std::string::npos)
        << requests[0].target;
    EXPECT_NE(requests[0].userAgent.find("Mozilla"), std::string::npos);

    // The day goes on and one more day comes: the tail from the last
    // finished bar's day on.
    {
        std::lock_guard held(lock);
        market.back().close = 12.5;
        market.back().high = 12.6;
        market.push_back({"2026-11-21", 12.5, 13, 12.4, 12.9, 500, 6000});
    }
    KlineHistory history(Settings(), {});
    // Cached reads the disk without a request; the count of two below would otherwise be higher.
    EXPECT_EQ(history.Cached("sh600519", KlinePeriod::Day, PriceAdjust::Forward).size(), 20u);
    const KlineUpdate second = history.Update("sh600519", KlinePeriod::Day, PriceAdjust::Forward);
    EXPECT_EQ(second.outcome, KlineOutcome::Answered);
    ASSERT_EQ(second.bars.size(), 21u);
    // The kept bar of the 20th closed at 11.9. It may change because it was the last one and could
    // still be moving, so the tail replaces it.
    EXPECT_EQ(second.bars[19].close, 12.5);
    EXPECT_EQ(second.bars[20].time, "2026-11-21");
    requests = RequestsTo(kEastMoneyPath);
    ASSERT_EQ(requests.size(), 2u);
    // The kept bars end on the 20th, so the request goes back to the 19th. That finished day must
    // agree with the cache before the tail is joined to it.
    EXPECT_NE(requests[1].target.find("&beg=20261119&"), std::string::npos) << requests[1].target;
    EXPECT_EQ(history.Cached("sh600519", KlinePeriod::Day, PriceAdjust::Forward).size(), 21u);

    // A dividend moved every earlier price: the tail no longer matches what
    // is kept, so the whole history comes again.
    {
        std::lock_guard held(lock);
        // The lock covers the whole loop, so no answer can mix old and shifted prices.
        for (KlineBar& bar : market) bar.open -= 0.3, bar.close -= 0.3, bar.low -= 0.3;
    }
    const KlineUpdate third = Update(Settings());
    EXPECT_EQ(third.outcome, KlineOutcome::Answered);
    ASSERT_EQ(third.bars.size(), 21u);
    EXPECT_NEAR(third.bars[0].close, 9.7, 1e-9);
    requests = RequestsTo(kEastMoneyPath);
    // Two requests this time: the tail from the 20th, whose close is now 12.2 instead of the kept
    // 12.5, then everything from the start.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_NE(requests[2].target.find("&beg=20261120&"), std::string::npos);
    EXPECT_NE(requests[3].target.find("&beg=0&"), std::string::npos);

    // After the close, a cache written after the day settled asks nothing.
    EXPECT_EQ(Update(Settings(kEvening)).outcome, KlineOutcome::Answered);
    // The first evening update still had to ask, because the cache dated from 10:00. It wrote the
    // cache anew at 16:00, so this one finds it fresh and the total stays at five.
    const KlineUpdate evening = Update(Settings(kEvening));
    EXPECT_EQ(evening.outcome, KlineOutcome::Fresh);
    EXPECT_EQ(evening.bars.size(), 21u);
    EXPECT_EQ(RequestsTo(kEastMoneyPath).size(), 5u);
}

// Runs each misbehaviour of East Money against a healthy Tencent. A new server per round starts
// the list of requests at zero.
TEST_F(KlineHistoryTest, WhenTheFirstServiceFailsTheNextOneServes) {
    const std::vector<KlineBar> days = Days(5);
    ShortDownloadLimits shortLimits;
    for (const MisbehaviourCase& c : AllMisbehaviours()) {
        SCOPED_TRACE(c.name);
        TestHttpServer server;
        server.Serve(kTencentPath, TencentAnswer(days), 200, "application/json");
        ServeMisbehaving(server, kEastMoneyPath, c.what, EastMoneyAnswer(days));
        const KlineUpdate update = Update(SettingsFor(server));
        EXPECT_EQ(update.outcome, KlineOutcome::Answered);
        EXPECT_EQ(update.source, KlineSource::Tencent);
        EXPECT_EQ(update.bars.size(), 5u);
        // Without this the next round would start from these five bars instead of an empty cache.
        std::filesystem::remove_all(cache_ / "kline");
        std::vector<std::string> targets;
        for (const auto& request : server.Requests()) targets.push_back(request.target);
        // One request for each service: the failed one is not tried again, and its place in the
        // list shows that it was asked first.
        ASSERT_EQ(targets.size(), 2u) << "Sina has no adjusted prices";
        EXPECT_NE(targets[1].find("param=sh600519,day,,,640,qfq"), std::string::npos) << targets[1];
    }
}

// No 120-minute bars are fetched here: the history asks Sina for 60-minute ones and joins them by
// half day. East Money has to fail first for Sina to get its turn.
TEST_F(KlineHistoryTest, SinaServesUnadjustedBarsAndHoursMergeIntoHalfDays) {
    const std::vector<KlineBar> hours = {{"2026-12-15 10:30", 10, 10.5, 9.9, 10.2, 100, 0},
                                         {"2026-12-15 11:30", 10.2, 10.3, 10, 10.1, 200, 0},
                                         {"2026-12-15 14:00", 10.1, 10.8, 10.1, 10.7, 300, 0}};
    server_.Serve(kEastMoneyPath, "<html>502</html>", 502, "text/html");
    server_.Serve(kSinaPath, SinaAnswer(hours), 200, "application/json");
    const KlineUpdate update = Update(Settings(), KlinePeriod::Minutes120, PriceAdjust::None);
    EXPECT_EQ(update.outcome, KlineOutcome::Answered);
    EXPECT_EQ(update.source, KlineSource::Sina);
    ASSERT_EQ(update.bars.size(), 2u);
    // The hours ending 10:30 and 11:30 become one bar that carries the later time. The 14:00 hour
    // is alone in its half day and keeps its 300 shares.
    EXPECT_EQ(update.bars[0].time, "2026-12-15 11:30");
    EXPECT_EQ(update.bars[1].volume, 300);
    EXPECT_TRUE(RequestsTo(kTencentPath).empty()) << "Tencent has no hours here";
    ASSERT_EQ(RequestsTo(kSinaPath).size(), 1u);
    EXPECT_NE(RequestsTo(kSinaPath)[0].target.find("symbol=sh600519&scale=60"), std::string::npos);
}

// A failed update still returns the three kept bars, and the unchanged asOf shows that it did not
// rewrite the cache as if it were current.
TEST_F(KlineHistoryTest, NoServiceAnsweringLeavesTheCacheAndRestsTheServices) {
    KlineCache(cache_ / "kline")
        .Write("sh600519", KlinePeriod::Day, PriceAdjust::Forward, {Days(3), "2026-12-01 10:00"});
    for (const char* path : {kEastMoneyPath, kTencentPath, kSinaPath})
        server_.Serve(path, "<html>500</html>", 500, "text/html");
    // Kept in a variable because the second update below needs the same gate, which remembers the
    // refusals. Calling Settings() again would give a new gate and the services would be asked
    // once more.
    KlineHistorySettings settings = Settings();
    const KlineUpdate update = Update(settings);
    EXPECT_EQ(update.outcome, KlineOutcome::NoSource);
    EXPECT_EQ(update.bars.size(), 3u);
    EXPECT_EQ(
        KlineCache(cache_ / "kline").Read("sh600519", KlinePeriod::Day, PriceAdjust::Forward).asOf,
        "2026-12-01 10:00");
    // The services that refused rest: the next chart asks none of them.
    const std::size_t asked = server_.RequestCount();
    EXPECT_EQ(Update(settings).outcome, KlineOutcome::NoSource);
    EXPECT_EQ(server_.RequestCount(), asked);

    // A service that knows no such code is an answer, not a refusal.
    TestHttpServer unknown;
    unknown.Serve(kEastMoneyPath, R"({"rc":0,"data":null})", 200, "application/json");
    unknown.Serve(kTencentPath, R"({"code":0,"msg":"","data":[]})", 200, "application/json");
    // Both services answer with status 200 but no bars, which gives NoData instead of NoSource.
    // The new settings bring a gate without resting services.
    EXPECT_EQ(Update(SettingsFor(unknown)).outcome, KlineOutcome::NoData);
}

// Asks for fewer bars than the service has, then for more. The five are the newest, oldest first:
// days 8 to 12, so the front one has 8000 shares.
TEST_F(KlineHistoryTest, LastDailyBarsForTheCore) {
    server_.Serve(kEastMoneyPath, EastMoneyAnswer(Days(12)), 200, "application/json");
    const std::vector<KlineBar> five = LastDailyBars("sh600519", 5, {}, Settings());
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five.back().time, "2026-11-12");
    EXPECT_EQ(five.front().volume, 8000);
    ASSERT_EQ(RequestsTo(kEastMoneyPath).size(), 1u);
    // Unadjusted prices are requested, unlike in the chart updates above.
    EXPECT_NE(RequestsTo(kEastMoneyPath)[0].target.find("&fqt=0&"), std::string::npos);
    // Asking for 50 gives the 12 there are, with no filling up.
    EXPECT_EQ(LastDailyBars("sh600519", 50, {}, Settings()).size(), 12u);
}

namespace {

// Notes each report as its kind and number of bars, in order of arrival. The loader reports while
// the test thread polls, so the list is guarded, and Events returns a copy that stays valid after
// the lock is released.
class RecordingListener : public KlineLoaderListener {
public:
    void CachedBarsRead(const KlineRequest&, const std::vector<KlineBar>& bars) override {
        std::lock_guard held(lock_);
        events_.push_back("cached " + std::to_string(bars.size()));
    }
    void BarsUpdated(const KlineRequest&, const KlineUpdate& update) override {
        std::lock_guard held(lock_);
        events_.push_back("updated " + std::to_string(update.bars.size()));
    }
    std::vector<std::string> Events() const {
        std::lock_guard held(lock_);
        return events_;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::string> events_;
};

}  // namespace

// The first half checks the order of reports, the second that Stop cuts off a request in flight.
// Each listener is declared before its loader and so outlives it.
TEST_F(KlineHistoryTest, TheLoaderReportsTheCacheFirstAndStopsAtOnce) {
    KlineCache(cache_ / "kline")
        .Write("sh600519", KlinePeriod::Day, PriceAdjust::Forward, {Days(3), ""});
    server_.Serve(kEastMoneyPath, EastMoneyAnswer(Days(4)), 200, "application/json");
    RecordingListener listener;
    {
        KlineLoader loader(listener, {Settings()});
        loader.Start({"sh600519", KlinePeriod::Day, PriceAdjust::Forward});
        // Start does not wait for the bars, so the test polls until both reports are in before the
        // loader goes out of scope.
        ASSERT_TRUE(Eventually([&] { return listener.Events().size() == 2; }));
    }
    EXPECT_EQ(listener.Events(), (std::vector<std::string>{"cached 3", "updated 4"}));

    // A service that never answers: Stop ends the request long before its deadline.
    TestHttpServer silent;
    silent.ServeStall(kEastMoneyPath);
    KlineHistorySettings slow = SettingsFor(silent);
    slow.requestDeadline = 60s;
    RecordingListener quiet;
    KlineLoader loader(quiet, {slow});
    // The cache holds only daily bars, so a weekly chart has nothing to report before the service
    // answers.
    loader.Start({"sh600519", KlinePeriod::Week, PriceAdjust::Forward});
    // Waiting for the request to arrive makes sure that Stop meets one under way, not one that has
    // yet to begin.
    ASSERT_TRUE(Eventually([&] { return silent.RequestCount() > 0; }));
    const auto start = std::chrono::steady_clock::now();
    loader.Stop();
    // Five seconds leave room for a slow machine yet stay far below the 60-second deadline, so a
    // Stop that waited for the request would fail.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // A stopped request gives no report, not even one of failure.
    EXPECT_TRUE(quiet.Events().empty());
}
