// The whole-market pass: batches of a directory's well-formed codes, handed
// over in order with the first service's answers as sent and the second's in
// the first's form; the listener, a stop or a new start ends a pass.
#include "quotes/market_pass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "base/text_lines.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"
#include "tests/support/quote_equality.h"
#include "tests/support/quote_routes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

// Holds its own copies of a batch's codes and answer, so a test can inspect them after the
// callback that delivered the batch has returned.
struct SeenBatch {
    int pass;
    std::size_t index, count;
    std::vector<std::string> codes;
    bool answered;
    std::string answer;
};

// Records the calls of a pass under a mutex, because they can arrive while the test's own thread
// is waiting. Tests wait through Batches() and Ended(), which take the lock; they read the public
// vectors directly only once the pass has ended or been stopped.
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
        // The batch is stored before the comparison, so with endAfter 2 the second batch is still
        // recorded and its return of false ends the pass. With 0 the size is already at least 1
        // here, so the comparison never matches and the pass goes on.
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

// Consecutive codes: Codes(3) gives sh600000, sh600001 and sh600002. They stay well-formed while
// first + count does not go past 1000000, where a seventh digit would appear.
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
    // Of the five lines, SH600999 is kept in lower case, sh60000X falls out for its last character
    // and 600001 for its missing market prefix. The tab and the line end after a name vary without
    // affecting the result.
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
    // 450 codes at 200 a request make batches of 200, 200 and 50.
    const std::vector<std::string> codes = Codes(450);
    MarketPass pass(SettingsFor(server.Url("")), listener);
    pass.Start(7, codes);
    // The end is awaited before Stop(), since a stopped pass does not report its end.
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
        // The expected answer is rebuilt from the batch's own codes, so a batch paired with
        // another batch's answer fails here. The comparison of asked with codes below then shows
        // that no code was lost, repeated or moved.
        for (const std::string& code : batch.codes)
            answer += QuoteLine(code, "14:59:58", 10.5) + "\n";
        EXPECT_EQ(batch.answer, answer);
        asked.insert(asked.end(), batch.codes.begin(), batch.codes.end());
    }
    EXPECT_EQ(asked, codes);
    EXPECT_EQ(listener.ended, std::vector<int>{7});
    EXPECT_EQ(server.RequestCount(), 3u);
}

// The second service takes 60 codes a request; its answers arrive in the
// first service's form, its figures beside them.
TEST(MarketPassTest, TheSecondServiceArrivesInTheFirstServicesFormWithItsFigures) {
    TestHttpServer server;
    ServeTencentQuotes(server);
    MarketPassSettings settings = SettingsFor(server.Url(""));
    settings.source = QuoteSource::kTencent;
    std::vector<ServiceFigures> figures;
    std::vector<std::size_t> sizes;
    std::string answers;
    const std::vector<std::string> codes = Codes(130);
    // The callback fills plain locals without a lock, and they are read as soon as the call
    // returns, so the pass must be over by then.
    ASSERT_TRUE(RunMarketPass(codes, settings, {}, [&](MarketBatch& batch) {
        sizes.push_back(batch.codes.size());
        answers += batch.answer;
        figures.insert(figures.end(), batch.figures.begin(), batch.figures.end());
        return true;
    }));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{60, 60, 10}));
    std::vector<StockQuote> got;
    StockQuote quote;
    // A line that does not parse is left out, so the size check below also catches an answer in
    // the wrong form. The one quote object is reused, and got keeps a copy for each line.
    ForEachLine(answers, [&](std::string_view line) {
        if (quote.ParseQuoteLine(std::string(line))) got.push_back(quote);
    });
    ASSERT_EQ(got.size(), codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The expected quote comes from parsing the first service's line for the same code, time
        // and price, so both services must lead to equal quotes.
        ASSERT_TRUE(quote.ParseQuoteLine(QuoteLine(codes[i], "14:59:58", 10.5)));
        ExpectSameQuote(got[i], quote);
    }
    ASSERT_EQ(figures.size(), 130u);
    // Figures gather across batches: index 129 is the tenth code of the third batch, 600000 + 129.
    EXPECT_EQ(figures[129].code, "sh600129");
    EXPECT_EQ(figures[129].limitUp, 11.0);
    EXPECT_EQ(figures[129].limitDown, 9.0);
    EXPECT_EQ(figures[129].volumeRatio, 1.5);
    EXPECT_EQ(figures[129].turnover, 0.8);
}

TEST(MarketPassTest, FailedBatchesArriveEmptyAndTheListenerMayEndThePass) {
    for (const std::size_t endAfter : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE(endAfter);
        RecordingListener listener;
        listener.endAfter = endAfter;
        // The test needs nothing to answer on this local port, so that each request fails. 1000
        // codes make five batches.
        MarketPass pass(SettingsFor("http://127.0.0.1:9"), listener);
        pass.Start(1, Codes(1000));
        if (endAfter == 0) {
            ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
            EXPECT_EQ(listener.batches.size(), 5u);
        } else {
            // A pass ended by its listener sends no MarketPassEnded, so this branch waits for the
            // batch count instead. The checks after Stop() then show that neither a third batch
            // nor an end followed.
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
    // Declared after the listener, so it is destroyed first and never outlives the object it
    // reports to.
    MarketPass pass(SettingsFor(server.Url("")), listener);
    pass.Start(1, Codes(1000));
    // All five batches under way, held.
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() == 5; }));
    const auto stopping = std::chrono::steady_clock::now();
    pass.Stop();
    // The answers are still held at this point, so a Stop() that waited for them would run past
    // the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s);
    EXPECT_TRUE(listener.batches.empty());
    EXPECT_TRUE(listener.ended.empty());
}

TEST(MarketPassTest, ANewStartSilencesThePassBeforeIt) {
    TestHttpServer server;
    // The pattern matches only a request whose list begins with sh600000, the first batch of pass
    // 1. Pass 2 starts at sh601000, so its requests are answered normally.
    HeldAnswers held(server, R"(/list=sh600000.*)");
    ServeQuotes(server);
    RecordingListener listener;
    MarketPass pass(SettingsFor(server.Url("")), listener);
    pass.Start(1, Codes(1000));
    // Waits until pass 1 has really sent something, so the second Start() replaces a running pass.
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() > 0; }));
    pass.Start(2, Codes(1000, 601000));
    ASSERT_TRUE(Eventually([&] { return listener.Ended() == 1; }));
    pass.Stop();
    ASSERT_EQ(listener.batches.size(), 5u);
    // Batches are handed over in order and the first of pass 1 is held, so pass 1 could not
    // deliver any batch before the second start. All five must therefore carry pass 2.
    for (const SeenBatch& batch : listener.batches) EXPECT_EQ(batch.pass, 2);
    EXPECT_EQ(listener.ended, std::vector<int>{2});
}

}  // namespace
