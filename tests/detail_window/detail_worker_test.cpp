// The detail window's worker against a loopback server: the history once,
// then the money flow again and again, with the settings page's templates or
// else the public services (a fallback when the first refuses, a back-off on
// a clock of the test's own while both refuse); a stop ends it at once, also
// in the middle of a request.
#include "detail_window/detail_worker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/gbk_text.h"
#include "base/service_settings.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/stop_timing.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"

namespace {

using namespace std::chrono_literals;

// The callbacks arrive on the worker's thread while the test reads from its own, so the lists and
// the counter are touched only under mutex_. The getters return copies, which the test can compare
// without holding the lock.
class WorkerLog : public DetailWorkerListener {
public:
    void HistoryDownloaded(const MinuteSeries& history, DataSource source) override {
        std::vector<int> filled;
        // Keeps the numbers of the minute slots that received a quote. Slots count minutes from
        // 09:30, so quotes at 09:30:02 and 10:01:00 give {0, 31}.
        for (int i = 0; i < MinuteSeries::kSlotCount; ++i)
            if (history.slots[static_cast<std::size_t>(i)].updateCount > 0) filled.push_back(i);
        // Both lists grow under one lock, so entry i of the sources belongs to entry i of the
        // histories.
        Record([&] {
            histories_.push_back(filled);
            historySources_.push_back(source);
        });
    }
    void MoneyFlowRead(const MoneyFlow& flow, DataSource source) override {
        Record([&] {
            flows_.push_back(flow);
            flowSources_.push_back(source);
        });
    }
    void MoneyFlowUnavailable() override {
        Record([&] { ++unavailable_; });
    }

    // False only when the worker is stuck.
    bool WaitForFlows(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The predicate is tested before sleeping and after each wake-up, so flows that came
        // before this call count as well. After 30 seconds the result is whatever the predicate
        // says then.
        return changed_.wait_for(lock, 30s, [&] { return flows_.size() >= count; });
    }
    std::vector<std::vector<int>> Histories() {
        std::lock_guard lock(mutex_);
        return histories_;
    }
    std::vector<MoneyFlow> Flows() {
        std::lock_guard lock(mutex_);
        return flows_;
    }
    std::vector<DataSource> HistorySources() {
        std::lock_guard lock(mutex_);
        return historySources_;
    }
    std::vector<DataSource> FlowSources() {
        std::lock_guard lock(mutex_);
        return flowSources_;
    }
    int Unavailable() {
        std::lock_guard lock(mutex_);
        return unavailable_;
    }

private:
    // Runs the change under the lock and notifies after the inner block has released it, so a
    // woken waiter does not run straight into a held mutex.
    void Record(const std::function<void()>& change) {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::vector<int>> histories_;
    std::vector<DataSource> historySources_;
    std::vector<MoneyFlow> flows_;
    std::vector<DataSource> flowSources_;
    int unavailable_ = 0;
};

// Polls the server's own count, for tests where the worker reports nothing yet because its request
// is still open. Gives up after 3000 sleeps of 10 ms, about 30 seconds, and reads the count once
// more for the answer.
bool WaitForRequests(const TestHttpServer& server, std::size_t count) {
    for (int i = 0; i < 3000 && server.RequestCount() < count; ++i)
        std::this_thread::sleep_for(10ms);
    return server.RequestCount() >= count;
}

const std::string kTencentPath = "/appstock/app/minute/query";
const std::string kTrendsPath = "/api/qt/stock/trends2/get";
const std::string kEastMoneyFlowPath = "/api/qt/stock/get";
const std::string kSinaFlowPath = "/quotes_service/api/json_v2.php/MoneyFlow.ssi_ssfx_flzjtj";
// The main net comes from r0 and r1: 5000000 - 3000000 + 2000000 - 6000000 = -2000000. The pairs
// r2 and r3 cancel out.
const std::string kSinaFlow =
    R"({"r0_in":"5000000.00","r0_out":"3000000.00","r1_in":"2000000.00","r1_out":"6000000.00",)"
    R"("r2_in":"1","r2_out":"1","r3_in":"1","r3_out":"1"})";

// For sh600000 under the fixed clock this becomes
// /moneyflow/600000.html?code=sh600000&tm=29412345; S_ID is the code without its market letters.
const std::string kMoneyTemplate = "/moneyflow/***S_ID***.html?code=***ID***&tm=***TM***";

class DetailWorkerTest : public testing::Test {
protected:
    // The old folder is remembered before the switch into the temporary one, where a test can
    // place data/main.htm for the worker to find by its relative path.
    DetailWorkerTest() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(home_.Path());
        server_.Serve("/hq/minute/sh600000", QuoteLine("sh600000", "09:30:02", 10.1) + "\n" +
                                                 QuoteLine("sh600000", "10:01:00", 10.2) + "\n");
        // The page gives ten thousands of yuan, so 1234.5 is read as 12345000.
        server_.Serve("/moneyflow/600000.html", Utf8ToGbk("<td title=\"大单流入\">1234.5</td>"),
                      200, "text/html");
    }
    // Leaves the temporary folder before home_ is destroyed, since members go only after this body
    // has run. Otherwise the process would still stand in the folder being given up.
    ~DetailWorkerTest() override { std::filesystem::current_path(previous_); }

    // Common settings: the clock stands at 29412345 minutes after the epoch, so the tm value in an
    // address can be compared exactly. A test that wants public services puts its own roots over
    // these.
    DetailWorkerSettings Settings(std::chrono::milliseconds period) const {
        DetailWorkerSettings settings;
        settings.moneyFlowPeriod = period;
        settings.clock = [] { return std::chrono::system_clock::time_point(29412345min); };
        settings.publicRoots = PublicRoots{};
        return settings;
    }

    std::filesystem::path previous_;
    TempFolder home_;
    TestHttpServer server_;
    WorkerLog log_;
};

}  // namespace

TEST_F(DetailWorkerTest, HistoryOnceThenTheMoneyFlowWithTheSettingsPageTemplates) {
    // Settings() leaves both templates unset, so the worker has to take them from this page. It
    // must be written before the worker starts.
    home_.Write("data/main.htm", "<html>\r\n[GP_DATA]\r\n" + server_.Url("/hq/minute/***ID***") +
                                     "\r\n[GP_MONEY_DATA]\r\n" + server_.Url(kMoneyTemplate) +
                                     "\r\n[HTML_END]\r\n");
    DetailWorker worker(log_, Settings(10ms));
    worker.Start("sh600000");
    ASSERT_TRUE(log_.WaitForFlows(3));
    // Stopping first means that no further callback or request comes in between the checks below.
    worker.Stop();

    EXPECT_EQ(log_.Histories(), (std::vector<std::vector<int>>{{0, 31}}));
    EXPECT_EQ(log_.HistorySources(), std::vector<DataSource>{DataSource::SettingsPage});
    for (const MoneyFlow& flow : log_.Flows())
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kLargeIn], 12345000);
    const auto requests = server_.Requests();
    // One history and at least three money flows make four requests; a further one may have begun
    // before the stop.
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0].target, "/hq/minute/sh600000");
    // Any second history request would show up here as a wrong target.
    for (std::size_t i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].target, "/moneyflow/600000.html?code=sh600000&tm=29412345");
}

TEST_F(DetailWorkerTest,
       AnEmptyTemplateWithoutPublicServicesAsksForNothingAndAFailedPageChangesNothing) {
    DetailWorkerSettings settings = Settings(10ms);
    settings.historyTemplate = "";
    settings.moneyFlowTemplate = server_.Url("/moneyflow/***S_ID***.html");
    // The 404 page still leads to a report, with each amount left at 0. Without that report the
    // wait for two flows below would time out.
    server_.Serve("/moneyflow/000001.html", "<html>404</html>", 404, "text/html");
    DetailWorker worker(log_, settings);
    worker.Start("sz000001");
    ASSERT_TRUE(log_.WaitForFlows(2));
    worker.Stop();
    EXPECT_TRUE(log_.Histories().empty());
    // The money flow being the very first request shows that no history was asked for before it.
    EXPECT_EQ(server_.Requests().at(0).path, "/moneyflow/000001.html");
    for (const MoneyFlow& flow : log_.Flows()) EXPECT_EQ(MainNet(flow), 0);
}

TEST_F(DetailWorkerTest, StopsAtOnceInARequestAndInTheWait) {
    const OnlyTheStopIsPrompt bounds;
    TestHttpServer stalling;
    stalling.ServeStall("/hq/minute/sh600000");
    // The period and the request deadline are both set to the long bound, so neither can end a
    // wait early and pass for a prompt stop.
    DetailWorkerSettings settings = Settings(kOtherBounds);
    settings.requestDeadline = kOtherBounds;
    settings.historyTemplate = stalling.Url("/hq/minute/***ID***");
    settings.moneyFlowTemplate = server_.Url(kMoneyTemplate);
    {
        DetailWorker worker(log_, settings);
        worker.Start("sh600000");
        // Stop() must come while the request is open, so the test waits until the stalling server
        // has seen it.
        ASSERT_TRUE(WaitForRequests(stalling, 1));
        EXPECT_LT(TimeOf([&] { worker.Stop(); }), kPromptly);
    }
    EXPECT_TRUE(log_.Histories().empty());
    // A stop during the history also keeps the worker from going on to the money flow.
    EXPECT_EQ(server_.RequestCount(), 0u);

    settings.historyTemplate = "";
    DetailWorker waiting(log_, settings);
    waiting.Start("sh600000");
    // Once the first flow is reported, only the long wait for the next period lies ahead of the
    // worker, and the stop has to break into that.
    ASSERT_TRUE(log_.WaitForFlows(1));
    EXPECT_LT(TimeOf([&] { waiting.Stop(); }), kPromptly);  // the period's wait ends at once
    EXPECT_EQ(server_.RequestCount(), 1u);
}

// A history service that never answers costs a period, not the window's
// money flow: the request is given up and the cycles go on.
TEST_F(DetailWorkerTest, ASilentServiceIsGivenUpAfterItsDeadline) {
    TestHttpServer silent;
    silent.ServeStall("/hq/minute/sh600000");
    DetailWorkerSettings settings = Settings(200ms);
    settings.requestDeadline = 200ms;
    settings.historyTemplate = silent.Url("/hq/minute/***ID***");
    settings.moneyFlowTemplate = server_.Url(kMoneyTemplate);
    DetailWorker worker(log_, settings);
    worker.Start("sh600000");
    ASSERT_TRUE(log_.WaitForFlows(2));
    worker.Stop();
    // Two flows mean that a second cycle was reached, and still the silent service was asked only
    // once: a history given up is not tried again in the next cycle.
    EXPECT_EQ(silent.RequestCount(), 1u);
    EXPECT_TRUE(log_.Histories().empty());
}

TEST_F(DetailWorkerTest, ThePublicServicesStandInAndTheFallbackAnswersWhenTheFirstFails) {
    server_.Serve(kTencentPath, "<html>500 Internal Server Error</html>", 500, "text/html");
    // The fallback's two rows, 09:30 and 10:01, fill the same slots 0 and 31 as the fixture's own
    // history.
    server_.Serve(kTrendsPath,
                  R"({"rc":0,"data":{"code":"600000","name":"x","preClose":10,"trends":[)"
                  R"("2026-12-16 09:30,10,10.1,10.1,10,100,101000,10.1",)"
                  R"("2026-12-16 10:01,10.1,10.2,10.2,10.1,100,102000,10.15"]}})",
                  200, "application/json");
    server_.Serve(kEastMoneyFlowPath, R"({"rc":0,"data":null})", 200, "application/json");
    server_.Serve(kSinaFlowPath, kSinaFlow, 200, "application/json");
    DetailWorkerSettings settings = Settings(10ms);
    settings.historyTemplate = "";
    settings.moneyFlowTemplate = "";
    const std::string root = server_.Url("");
    settings.publicRoots = PublicRoots{root, root, root, root};
    ServiceGateSettings pace;
    // Without a gap the gate does not space the requests out, and the test need not wait for it.
    pace.gap = 0ms;
    // The gate is shared with the worker, so the test can ask it afterwards which services are
    // resting.
    settings.gate = std::make_shared<ServiceGate>(pace);
    DetailWorker worker(log_, settings);
    worker.Start("sh600000");
    ASSERT_TRUE(log_.WaitForFlows(2));
    worker.Stop();

    EXPECT_EQ(log_.Histories(), (std::vector<std::vector<int>>{{0, 31}}));
    EXPECT_EQ(log_.HistorySources(), std::vector<DataSource>{DataSource::EastMoney});
    EXPECT_EQ(log_.FlowSources().at(1), DataSource::Sina);
    EXPECT_EQ(MainNet(log_.Flows().at(0)), -2000000);
    const auto requests = server_.Requests();
    // Two requests for the history, then two for each of the two money-flow cycles.
    ASSERT_GE(requests.size(), 6u);
    EXPECT_EQ(requests[0].target, kTencentPath + "?code=sh600000");
    EXPECT_EQ(requests[1].path, kTrendsPath);
    // The market goes into the secid as a number: sh600000 is asked for as 1.600000.
    EXPECT_NE(requests[1].target.find("&secid=1.600000"), std::string::npos);
    // East Money had no figures but did answer: it is asked again each cycle.
    for (std::size_t i : {2u, 4u}) {
        EXPECT_EQ(requests[i].path, kEastMoneyFlowPath);
        EXPECT_NE(requests[i].target.find("f135,f136,f137"), std::string::npos);
        EXPECT_EQ(requests[i + 1].target, kSinaFlowPath + "?daima=sh600000&gettime=1");
    }
    // The error page was a refusal: Tencent rests for the other windows too.
    EXPECT_EQ(settings.gate->TakeTurn(kMinuteServiceKey), std::nullopt);
    // The fallback answered, so its next turn is free at once.
    EXPECT_EQ(settings.gate->TakeTurn(kMinuteFallbackKey), 0ms);
}

TEST_F(DetailWorkerTest, BacksOffWhileBothMoneyFlowServicesRefuse) {
    // Atomic because the worker's thread clears it in the wait hook while the server's handler
    // reads it.
    std::atomic<bool> refuse = true;
    server_.Handle(kEastMoneyFlowPath, [&](const httplib::Request&, httplib::Response& response) {
        if (refuse)
            response.set_content("<html>403 Forbidden</html>", "text/html");
        else
            response.set_content(R"({"rc":0,"data":{"f138":1,"f139":2,"f141":3,"f142":4,)"
                                 R"("f144":5,"f145":6,"f147":7,"f148":8}})",
                                 "application/json");
    });
    server_.Serve(kSinaFlowPath, "Kinsoku jikou desu!", 403);

    // Time passes only when the worker waits: each wait moves the clock on.
    std::atomic<std::int64_t> clock{0};
    ServiceGateSettings pace;
    // The gate measures its rests by this clock, so minutes of back-off pass without any real
    // waiting.
    pace.clock = [&] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(clock));
    };
    std::mutex waitsLock;
    std::vector<std::chrono::milliseconds> waits;
    std::mutex parkLock;
    std::condition_variable_any park;
    DetailWorkerSettings settings = Settings(35s);
    settings.historyTemplate = "";
    settings.moneyFlowTemplate = "";
    const std::string root = server_.Url("");
    settings.publicRoots = PublicRoots{"", "", root, root};
    settings.gate = std::make_shared<ServiceGate>(pace);
    // Stands in for the worker's wait between cycles and runs on its thread. It notes the length
    // asked for, moves the clock on by it and returns true to let the next cycle begin.
    settings.wait = [&](const std::stop_token& stop, std::chrono::milliseconds wait) {
        std::size_t count;
        {
            std::lock_guard lock(waitsLock);
            waits.push_back(wait);
            count = waits.size();
        }
        clock += wait.count();
        // The first six cycles are refused. The sixth wait clears the flag, so the seventh cycle
        // succeeds.
        if (count == 6) refuse = false;  // the services answer again
        if (count < 7) return true;
        std::unique_lock lock(parkLock);
        // The predicate is never true, so only the stop token ends this wait. It holds the worker
        // after its seventh cycle, which keeps the counts below exact.
        park.wait(lock, stop, [] { return false; });
        return false;
    };
    // Declared after the locals its hooks refer to, so the worker is destroyed before them.
    DetailWorker worker(log_, settings);
    worker.Start("sz000001");
    ASSERT_TRUE(log_.WaitForFlows(1));
    worker.Stop();

    std::lock_guard lock(waitsLock);
    // Each refused cycle doubles the wait from 35 s until 300 s caps it (280 s would give 560 s);
    // the first success brings it back to 35 s.
    EXPECT_EQ(waits,
              (std::vector<std::chrono::milliseconds>{35s, 70s, 140s, 280s, 300s, 300s, 35s}));
    EXPECT_EQ(log_.Unavailable(), 6);
    EXPECT_EQ(log_.FlowSources(), std::vector<DataSource>{DataSource::EastMoney});
    // Six refused cycles ask two services each, and the seventh stops at the first that answers: 6
    // * 2 + 1 = 13.
    EXPECT_EQ(server_.RequestCount(), 13u) << "each service once per cycle, then East Money alone";
}
