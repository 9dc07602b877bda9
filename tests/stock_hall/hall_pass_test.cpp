// The hall's pass: batches of the directory's well-formed codes, answered in
// directory order, and a stop or a new start that silences the old pass.
#include "stock_hall/hall_pass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "base/gbk_text.h"
#include "quotes/stock_directory.h"
#include "tests/stock_hall/held_answers.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

// Answers every code it is asked for with a quote line.
void ServeQuotes(TestHttpServer& server) {
    server.Handle(R"(/list=.*)", [](const httplib::Request& request, httplib::Response& response) {
        std::string answer, codes = request.path.substr(6);
        for (std::size_t start = 0; start < codes.size();) {
            const std::size_t comma = std::min(codes.find(',', start), codes.size());
            answer += QuoteLine(codes.substr(start, comma - start), "14:59:58", 10.5) + "\n";
            start = comma + 1;
        }
        response.set_content(answer, "text/plain");
    });
}

class RecordingListener : public HallPassListener {
public:
    void HallBatchArrived(int pass, std::vector<HallRecord> records) override {
        std::lock_guard lock(mutex_);
        for (HallRecord& record : records) codes.push_back(record.code);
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

    std::vector<std::string> codes;
    std::vector<int> passes;  // one per batch
    std::vector<int> ended;

private:
    std::mutex mutex_;
};

std::string Code(int i) {
    return (i % 2 == 0 ? "sh" : "sz") + std::to_string(600000 + i);
}

class HallPassTest : public ::testing::Test {
protected:
    void LoadDirectory(int stocks, const std::string& extraLines = {}) {
        std::string text;
        for (int i = 0; i < stocks; ++i) {
            text += Code(i) + "\tN\t\r\n";
            if (i == 5) text += extraLines;
        }
        directory.Load(folder.Write("gpid.dat", text));
    }
    HallPassSettings SettingsFor(const TestHttpServer& server) {
        HallPassSettings settings;
        settings.serviceRoot = server.Url("");
        return settings;
    }

    TempFolder folder;
    StockDirectory directory;
    RecordingListener listener;
};

TEST_F(HallPassTest, BatchesOfTwoHundredWellFormedCodesArriveInDirectoryOrder) {
    LoadDirectory(450, "SH600999\tUpper\t\r\nsh60000X\tBad\t\r\n600001\tShort\t\r\n");
    const auto batches = HallBatches(directory, 200);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].size(), 200u);
    EXPECT_EQ(batches[2].size(), 51u) << "sh600999 lower-cased; the malformed two left out";
    EXPECT_EQ(batches[0][6], "sh600999");

    TestHttpServer server;
    ServeQuotes(server);
    HallPass pass(directory, listener);
    pass.Start(7, SettingsFor(server));
    ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
    pass.Stop();
    EXPECT_EQ(listener.passes, (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(listener.ended, std::vector<int>{7});
    std::vector<std::string> expected;
    for (const auto& batch : batches) expected.insert(expected.end(), batch.begin(), batch.end());
    EXPECT_EQ(listener.codes, expected);
    for (const TestHttpServer::Request& request : server.Requests())
        EXPECT_EQ(request.path.find("sh60000X"), std::string::npos);
}

TEST_F(HallPassTest, StopEndsAPassAtOnceAndItsListenerHearsNoMore) {
    LoadDirectory(1000);
    TestHttpServer server;
    HeldAnswers held(server);
    HallPass pass(directory, listener);
    pass.Start(1, SettingsFor(server));
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() == 4; }));
    const auto stopping = std::chrono::steady_clock::now();
    pass.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s);
    EXPECT_TRUE(listener.passes.empty());
    EXPECT_TRUE(listener.ended.empty());
}

TEST_F(HallPassTest, ANewStartSilencesThePassBeforeIt) {
    LoadDirectory(1000);
    TestHttpServer slow, quick;
    HeldAnswers held(slow);
    ServeQuotes(quick);
    HallPass pass(directory, listener);
    pass.Start(1, SettingsFor(slow));
    ASSERT_TRUE(Eventually([&] { return slow.RequestCount() > 0; }));
    pass.Start(2, SettingsFor(quick));
    ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
    pass.Stop();
    EXPECT_EQ(listener.passes, std::vector<int>(5, 2));
    EXPECT_EQ(listener.ended, std::vector<int>{2});
}

}  // namespace
