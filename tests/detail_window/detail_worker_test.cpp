// The detail window's worker against a loopback server: the history once,
// then the money flow again and again, with the settings page's templates;
// a stop ends it at once, also in the middle of a request.
#include "detail_window/detail_worker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "base/gbk_text.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"

namespace {

using namespace std::chrono_literals;

class WorkerLog : public DetailWorkerListener {
public:
    void HistoryDownloaded(const MinuteSeries& history) override {
        std::vector<int> filled;
        for (int i = 0; i < MinuteSeries::kSlotCount; ++i)
            if (history.slots[static_cast<std::size_t>(i)].updateCount > 0) filled.push_back(i);
        Record([&] { histories_.push_back(filled); });
    }
    void MoneyFlowRead(const MoneyFlow& flow) override {
        Record([&] { flows_.push_back(flow); });
    }

    // False only when the worker is stuck.
    bool WaitForFlows(std::size_t count) {
        std::unique_lock lock(mutex_);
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

private:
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
    std::vector<MoneyFlow> flows_;
};

bool WaitForRequests(const TestHttpServer& server, std::size_t count) {
    for (int i = 0; i < 3000 && server.RequestCount() < count; ++i)
        std::this_thread::sleep_for(10ms);
    return server.RequestCount() >= count;
}

const std::string kMoneyTemplate = "/moneyflow/***S_ID***.html?code=***ID***&tm=***TM***";

class DetailWorkerTest : public testing::Test {
protected:
    DetailWorkerTest() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(home_.Path());
        server_.Serve("/hq/minute/sh600000", QuoteLine("sh600000", "09:30:02", 10.1) + "\n" +
                                                 QuoteLine("sh600000", "10:01:00", 10.2) + "\n");
        server_.Serve("/moneyflow/600000.html", Utf8ToGbk("<td title=\"大单流入\">1234.5</td>"),
                      200, "text/html");
    }
    ~DetailWorkerTest() override { std::filesystem::current_path(previous_); }

    DetailWorkerSettings Settings(std::chrono::milliseconds period) const {
        DetailWorkerSettings settings;
        settings.moneyFlowPeriod = period;
        settings.clock = [] { return std::chrono::system_clock::time_point(29412345min); };
        return settings;
    }

    std::filesystem::path previous_;
    TempFolder home_;
    TestHttpServer server_;
    WorkerLog log_;
};

}  // namespace

TEST_F(DetailWorkerTest, HistoryOnceThenTheMoneyFlowWithTheSettingsPageTemplates) {
    home_.Write("data/main.htm", "<html>\r\n[GP_DATA]\r\n" + server_.Url("/hq/minute/***ID***") +
                                     "\r\n[GP_MONEY_DATA]\r\n" + server_.Url(kMoneyTemplate) +
                                     "\r\n[HTML_END]\r\n");
    DetailWorker worker(log_, Settings(10ms));
    worker.Start("sh600000");
    ASSERT_TRUE(log_.WaitForFlows(3));
    worker.Stop();

    EXPECT_EQ(log_.Histories(), (std::vector<std::vector<int>>{{0, 31}}));
    for (const MoneyFlow& flow : log_.Flows())
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kLargeIn], 12345000);
    const auto requests = server_.Requests();
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0].target, "/hq/minute/sh600000");
    for (std::size_t i = 1; i < requests.size(); ++i)
        EXPECT_EQ(requests[i].target, "/moneyflow/600000.html?code=sh600000&tm=29412345");
}

TEST_F(DetailWorkerTest, AnEmptyTemplateAsksForNothingAndAFailedPageChangesNothing) {
    DetailWorkerSettings settings = Settings(10ms);
    settings.historyTemplate = "";
    settings.moneyFlowTemplate = server_.Url("/moneyflow/***S_ID***.html");
    server_.Serve("/moneyflow/000001.html", "<html>404</html>", 404, "text/html");
    DetailWorker worker(log_, settings);
    worker.Start("sz000001");
    ASSERT_TRUE(log_.WaitForFlows(2));
    worker.Stop();
    EXPECT_TRUE(log_.Histories().empty());
    EXPECT_EQ(server_.Requests().at(0).path, "/moneyflow/000001.html");
    for (const MoneyFlow& flow : log_.Flows()) EXPECT_EQ(MainNet(flow), 0);
}

TEST_F(DetailWorkerTest, StopsAtOnceInARequestAndInTheWait) {
    TestHttpServer stalling;
    stalling.ServeStall("/hq/minute/sh600000");
    DetailWorkerSettings settings = Settings(1h);
    settings.historyTemplate = stalling.Url("/hq/minute/***ID***");
    settings.moneyFlowTemplate = server_.Url(kMoneyTemplate);
    {
        DetailWorker worker(log_, settings);
        worker.Start("sh600000");
        ASSERT_TRUE(WaitForRequests(stalling, 1));
        worker.Stop();
    }
    EXPECT_TRUE(log_.Histories().empty());
    EXPECT_EQ(server_.RequestCount(), 0u);

    settings.historyTemplate = "";
    DetailWorker waiting(log_, settings);
    waiting.Start("sh600000");
    ASSERT_TRUE(log_.WaitForFlows(1));
    waiting.Stop();  // the hour's wait ends at once
    EXPECT_EQ(server_.RequestCount(), 1u);
}
