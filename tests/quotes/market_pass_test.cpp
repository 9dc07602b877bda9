// The whole-market pass: batches of a directory's well-formed codes, handed
// over in order with the service's answers as sent; another service is a
// setting; the listener, a stop or a new start ends a pass.
#include "quotes/market_pass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "quotes/stock_directory.h"
#include "tests/support/quote_routes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

struct SeenBatch {
    int pass;
    std::size_t index, count;
    std::vector<std::string> codes;
    bool answered;
    std::string answer;
};

class RecordingListener : public MarketPassListener {
public:
    bool MarketBatchArrived(int pass, MarketBatch& batch) override {
        std::lock_guard lock(mutex_);
        batches.push_back({pass,
                           batch.index,
                           batch.count,
                           {batch.codes.begin(), batch.codes.end()},
                           batch.answered,
                           batch.answer});
        return batches.size() != endAfter;
    }
    void MarketPassEnded(int pass) override {
        std::lock_guard lock(mutex_);
        ended.push_back(pass);
    }
    std::size_t Batches() {
        std::lock_guard lock(mutex_);
        return batches.size();
    }
    std::size_t Ended() {
        std::lock_guard lock(mutex_);
        return ended.size();
    }

    std::size_t endAfter = 0;  // the batch whose arrival ends the pass; 0: none
    std::vector<SeenBatch> batches;
    std::vector<int> ended;

private:
    std::mutex mutex_;
};

std::vector<std::string> Codes(int count, int first = 600000) {
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i) codes.push_back("sh" + std::to_string(first + i));
    return codes;
}

MarketPassSettings SettingsFor(const std::string& root) {
    MarketPassSettings settings;
    settings.serviceRoot = root;
    return settings;
}

TEST(MarketPassTest, TheCodesOfADirectoryAreItsWellFormedCodesInOrder) {
    TempFolder folder;
    StockDirectory directory;
    directory.Load(folder.Write("gpid.dat",
                                "sh600000\tA\r\nSH600999\tUpper\t\r\nsh60000X\tBad\t\r\n"
                                "600001\tShort\t\r\nsz000001\tB\r\n"));
    EXPECT_EQ(MarketCodes(*directory.Content()),
              (std::vector<std::string>{"sh600000", "sh600999", "sz000001"}));
}

TEST(MarketPassTest, BatchesArriveInOrderWithTheAnswersAsSent) {
    TestHttpServer server;
    ServeQuotes(server);
    RecordingListener listener;
    const std::vector<std::string> codes = Codes(450);
    MarketPass pass(SettingsFor(server.Url("")), listener);
    pass.Start(7, codes);
    ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
    pass.Stop();
    ASSERT_EQ(listener.batches.size(), 3u);
    std::vector<std::string> asked;
    for (std::size_t i = 0; i < 3; ++i) {
        const SeenBatch& batch = listener.batches[i];
        EXPECT_EQ(batch.pass, 7);
        EXPECT_EQ(batch.index, i);
        EXPECT_EQ(batch.count, 3u);
        EXPECT_TRUE(batch.answered);
        EXPECT_EQ(batch.codes.size(), i < 2 ? 200u : 50u);
        std::string answer;
        for (const std::string& code : batch.codes)
            answer += QuoteLine(code, "14:59:58", 10.5) + "\n";
        EXPECT_EQ(batch.answer, answer);
        asked.insert(asked.end(), batch.codes.begin(), batch.codes.end());
    }
    EXPECT_EQ(asked, codes);
    EXPECT_EQ(listener.ended, std::vector<int>{7});
    EXPECT_EQ(server.RequestCount(), 3u);
}

TEST(MarketPassTest, AnotherQuoteServiceIsAChoiceOfTheSettings) {
    TestHttpServer server;
    server.Handle(R"(/q=.*)", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content("answer of " + request.path, "text/plain");
    });
    MarketPassSettings settings = SettingsFor(server.Url(""));
    settings.batchSize = 2;
    settings.request = [](const std::string& root, const std::vector<std::string>& codes) {
        std::string url = root + "/q=";
        for (const std::string& code : codes) url += code + "+";
        return url;
    };
    RecordingListener listener;
    MarketPass pass(settings, listener);
    pass.Start(1, Codes(3));
    ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
    ASSERT_EQ(listener.batches.size(), 2u);
    EXPECT_EQ(listener.batches[0].answer, "answer of /q=sh600000+sh600001+");
    EXPECT_EQ(listener.batches[1].answer, "answer of /q=sh600002+");
}

TEST(MarketPassTest, FailedBatchesArriveEmptyAndTheListenerMayEndThePass) {
    for (const std::size_t endAfter : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE(endAfter);
        RecordingListener listener;
        listener.endAfter = endAfter;
        MarketPass pass(SettingsFor("http://127.0.0.1:9"), listener);
        pass.Start(1, Codes(1000));
        if (endAfter == 0) {
            ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
            EXPECT_EQ(listener.batches.size(), 5u);
        } else {
            ASSERT_TRUE(Eventually([&] { return listener.Batches() == endAfter; }));
            pass.Stop();
            EXPECT_EQ(listener.batches.size(), endAfter);
            EXPECT_TRUE(listener.ended.empty());
        }
        for (const SeenBatch& batch : listener.batches) {
            EXPECT_FALSE(batch.answered);
            EXPECT_EQ(batch.answer, "");
        }
    }
}

TEST(MarketPassTest, StopEndsAPassAtOnceAndItsListenerHearsNoMore) {
    TestHttpServer server;
    HeldAnswers held(server);
    RecordingListener listener;
    MarketPass pass(SettingsFor(server.Url("")), listener);
    pass.Start(1, Codes(1000));
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() == 4; }));
    const auto stopping = std::chrono::steady_clock::now();
    pass.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s);
    EXPECT_TRUE(listener.batches.empty());
    EXPECT_TRUE(listener.ended.empty());
}

TEST(MarketPassTest, ANewStartSilencesThePassBeforeIt) {
    TestHttpServer server;
    HeldAnswers held(server, R"(/list=sh600000.*)");
    ServeQuotes(server);
    RecordingListener listener;
    MarketPass pass(SettingsFor(server.Url("")), listener);
    pass.Start(1, Codes(1000));
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() > 0; }));
    pass.Start(2, Codes(1000, 601000));
    ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
    pass.Stop();
    ASSERT_EQ(listener.batches.size(), 5u);
    for (const SeenBatch& batch : listener.batches) EXPECT_EQ(batch.pass, 2);
    EXPECT_EQ(listener.ended, std::vector<int>{2});
}

}  // namespace
