#include "quotes/quote_poll.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/gbk_text.h"
#include "quotes/quote_manager.h"
#include "quotes/stock_code.h"
#include "tests/support/misbehaving_routes.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"

namespace {

using namespace std::chrono_literals;

// What the poll thread tells the main window and a detail window.
class Recorder : public QuoteListener, public DetailWindowListener {
public:
    void OnQuoteStored(const std::string& code, const MinuteSeries&) override {
        Add(quotes_, code);
    }
    void OnPollStatus(const std::string& text) override { Add(statuses_, GbkToUtf8(text)); }
    void UpdateFromSeries(const MinuteSeries&, int flag) override {
        Add(windowFlags_, std::to_string(flag));
    }
    void OnPollCycle(const PollCycle& cycle) override {
        Add(cycles_, std::string(cycle.asked ? "asked" : "rested") +
                         (cycle.answered ? " answered " + cycle.pricesTime : ""));
    }

    std::vector<std::string> Quotes() const { return Copy(quotes_); }
    std::vector<std::string> Statuses() const { return Copy(statuses_); }
    std::vector<std::string> WindowFlags() const { return Copy(windowFlags_); }
    std::vector<std::string> Cycles() const { return Copy(cycles_); }

private:
    void Add(std::vector<std::string>& list, const std::string& text) {
        std::lock_guard guard(lock_);
        list.push_back(text);
    }
    std::vector<std::string> Copy(const std::vector<std::string>& list) const {
        std::lock_guard guard(lock_);
        return list;
    }
    mutable std::mutex lock_;
    std::vector<std::string> quotes_, statuses_, windowFlags_, cycles_;
};

// The quote service of today: a line per code, or a refusal of the whole
// request when one code is malformed.
void ServeQuotes(TestHttpServer& server) {
    server.Handle("/list=.*", [](const httplib::Request& request, httplib::Response& response) {
        std::string answer;
        std::string codes = request.path.substr(std::string("/list=").size()) + ",";
        for (std::size_t comma; (comma = codes.find(',')) != std::string::npos;
             codes.erase(0, comma + 1)) {
            const std::string code = codes.substr(0, comma);
            if (!IsWellFormedStockCode(code)) {
                response.set_content("var hq_str_sys_auth=\"FAILED\";\n", "text/plain");
                return;
            }
            answer += QuoteLine(code, "10:15:30", 10.5) + "\n";
        }
        response.set_content(answer, "text/plain");
    });
}

// A working folder whose data/config.ini points the quote service at server.
class PollTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + server.Url("") +
                                            "\r\n[QUOTE_REFERER]\r\nhttps://finance.example/\r\n");
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        quotes.SetQuoteListener(&recorder);
    }
    void TearDown() override {
        if (poll_) poll_->Stop();
        quotes.SetQuoteListener(nullptr);
        EXPECT_EQ(chdir(previous), 0);
    }

    TempFolder folder;
    TestHttpServer server;
    char previous[4096] = {};
    Recorder recorder;
    QuoteManager quotes;
    std::unique_ptr<QuotePoll> poll_;

    // A poll with the given interval whose clock says 10:05:07 on a
    // Wednesday (trading), or a Saturday's.
    QuotePoll& Poll(std::chrono::milliseconds interval, int weekday = 3) {
        QuotePollSettings settings;
        settings.interval = interval;
        settings.clock = [weekday] {
            std::tm at{};
            at.tm_wday = weekday;
            at.tm_hour = 10;
            at.tm_min = 5;
            at.tm_sec = 7;
            return at;
        };
        poll_ = std::make_unique<QuotePoll>(quotes, settings);
        return *poll_;
    }
};

}  // namespace

TEST_F(PollTest, FollowWakesThePollWhichAsksForTheNewCodeAlone) {
    ServeQuotes(server);
    // The rows at start, one of them typed with a capital prefix.
    for (const char* code : {"sh600000", "SH600001", "sz000001"}) {
        quotes.AppendToPollList(code);
        quotes.Follow(code, nullptr);
    }
    QuotePoll& poll = Poll(1h);
    poll.Start();
    ASSERT_TRUE(Eventually([&] { return recorder.Quotes().size() == 2; }));
    // The malformed code is not asked for, so the others get their prices.
    EXPECT_EQ(recorder.Quotes(), (std::vector<std::string>{"sh600000", "sz000001"}));
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/list=sh600000,sz000001");
    EXPECT_EQ(server.Requests()[0].referer, "https://finance.example/");

    // Only the wake can bring a second cycle within the hour.
    quotes.Follow("sz000002", &recorder);
    ASSERT_TRUE(Eventually([&] { return recorder.Quotes().size() == 3; }));
    EXPECT_EQ(server.Requests().at(1).path, "/list=sz000002");
    EXPECT_EQ(recorder.Quotes()[2], "sz000002");
    EXPECT_EQ(recorder.WindowFlags(), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(recorder.Statuses(),
              (std::vector<std::string>{"实时数据 10:05:07 tm=0", "实时数据 10:05:07 tm=1"}));
    const auto series = quotes.SeriesOf("sz000002");
    ASSERT_TRUE(series.has_value());
    EXPECT_EQ(series->slots[static_cast<std::size_t>(series->current)].code, "10:15");
}

TEST_F(PollTest, ShortIntervalsRepeatTheWholeList) {
    ServeQuotes(server);
    quotes.AppendToPollList("sh600000");
    quotes.Follow("sh600000", nullptr);
    QuotePoll& poll = Poll(50ms);
    poll.Start();
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() >= 3; }));
    poll.Stop();
    for (const TestHttpServer::Request& request : server.Requests())
        EXPECT_EQ(request.path, "/list=sh600000");
}

TEST_F(PollTest, StopsInTheMiddleOfARequest) {
    server.ServeStall("/list=sh600000");
    quotes.AppendToPollList("sh600000");
    quotes.Follow("sh600000", nullptr);
    QuotePoll& poll = Poll(15s);
    poll.Start();
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() == 1; }));
    poll.Stop();
    EXPECT_TRUE(recorder.Quotes().empty());
}

// While the exchanges rest the whole list is asked for until its answers
// stop changing; a code followed meanwhile is still asked for, alone.
TEST_F(PollTest, OutsideTradingHoursThePollRestsOnceTheMarketStands) {
    ServeQuotes(server);
    quotes.AppendToPollList("sh600000");
    quotes.Follow("sh600000", nullptr);
    QuotePoll& poll = Poll(1h, 6);
    for (int cycle = 0; cycle < 4; ++cycle) poll.RunCycle({});
    EXPECT_EQ(server.RequestCount(), 2u) << "the first answer, and the one that equals it";
    EXPECT_EQ(recorder.Statuses().back(), "休市 10:05:07 tm=3");
    quotes.Follow("sz000001", nullptr);
    poll.RunCycle({});
    EXPECT_EQ(server.Requests().back().path, "/list=sz000001");
}

// An answer that is cut short, or brings no quote, can be the same text cycle
// after cycle; it is no sign that the market stands still.
TEST_F(PollTest, OutsideTradingHoursAnAnswerWithoutWholeQuotesKeepsThePollAsking) {
    const Misbehaviour kinds[] = {Misbehaviour::kDrip, Misbehaviour::kCut, Misbehaviour::kNotFound,
                                  Misbehaviour::kGarbage};
    quotes.AppendToPollList("sh600000");
    quotes.Follow("sh600000", nullptr);
    for (const Misbehaviour kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        TestHttpServer bad;
        ServeMisbehaving(bad, "/list=sh600000", kind, QuoteLine("sh600000", "10:20:00", 9.0));
        folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + bad.Url("") + "\r\n");
        QuotePoll& poll = Poll(1500ms, 6);
        for (int cycle = 0; cycle < 4; ++cycle) poll.RunCycle({});
        EXPECT_EQ(bad.RequestCount(), 4u);
    }
}

// Only quotes make a cycle answered: an error page or garbage leaves the
// prices as old as they were, and the window must be able to say so. An
// answered cycle tells the time of its quotes, not the clock's (10:05:07).
TEST_F(PollTest, ACycleIsAnsweredOnlyWhenQuotesArrive) {
    quotes.AppendToPollList("sh600000");
    quotes.Follow("sh600000", nullptr);
    ServeQuotes(server);
    Poll(1500ms).RunCycle({});
    for (const Misbehaviour kind :
         {Misbehaviour::kNotFound, Misbehaviour::kServerError, Misbehaviour::kGarbage}) {
        TestHttpServer bad;
        ServeMisbehaving(bad, "/list=sh600000", kind, QuoteLine("sh600000", "10:20:00", 9.0));
        folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + bad.Url("") + "\r\n");
        Poll(1500ms).RunCycle({});
    }
    EXPECT_EQ(recorder.Cycles(),
              (std::vector<std::string>{"asked answered 10:15:30", "asked", "asked", "asked"}));
}

// Windows come and go while the poll dispatches: after Detach the poll never
// touches a window again, and the slot of a code no list polls is freed
// under the poll's feet (a sanitizer build sees any late call or race).
TEST_F(PollTest, DetachedWindowsAreNeverCalledAgain) {
    struct Window : DetailWindowListener {
        void UpdateFromSeries(const MinuteSeries& series, int) override { last = series.current; }
        int last = -1;
    };
    ServeQuotes(server);
    quotes.AppendToPollList("sh600000");
    quotes.Follow("sh600000", nullptr);
    // The interval is also each request's deadline, which a sanitizer
    // build's slower requests must not reach.
    QuotePoll& poll = Poll(300ms);
    poll.Start();
    const auto quotesOf = [this](const std::string& code) {
        const std::vector<std::string> stored = recorder.Quotes();
        return std::count(stored.begin(), stored.end(), code);
    };
    for (int i = 0; i < 50; ++i) {
        const std::string code = i % 2 == 0 ? "sh600000" : "sz000001";
        const auto seen = quotesOf(code);
        auto window = std::make_unique<Window>();
        quotes.Follow(code, window.get());
        ASSERT_TRUE(Eventually([&] { return quotesOf(code) > seen; }));
        quotes.Detach(window.get());
        window.reset();
    }
    EXPECT_EQ(quotes.PollList(), std::vector<std::string>{"sh600000"});
}

// After one good answer the quote service misbehaves: the stored quote stays,
// the poll goes on with its cycles, and it stops at once when asked.
TEST_F(PollTest, KeepsItsLastQuoteWhateverTheServiceDoesAndStopsAtOnce) {
    const ShortDownloadLimits limits;
    ServeQuotes(server);
    quotes.AppendToPollList("sh600000");
    quotes.Follow("sh600000", nullptr);
    Poll(5s).RunCycle({});
    const auto goodPrice = [&] {
        const auto series = quotes.SeriesOf("sh600000");
        return series->slots[static_cast<std::size_t>(series->SlotOf("10:15"))].price;
    };
    ASSERT_EQ(goodPrice(), 10.5);
    QuotePoll& poll = Poll(500ms);
    for (const MisbehaviourCase& c : AllMisbehaviours()) {
        SCOPED_TRACE(c.name);
        TestHttpServer bad;
        ServeMisbehaving(bad, "/list=sh600000", c.what, QuoteLine("sh600000", "10:20:00", 99.0));
        folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + bad.Url("") + "\r\n");
        poll.Start();
        // A long bound: 50 MB take a while in a sanitizer build.
        ASSERT_TRUE(Eventually([&] { return bad.RequestCount() >= 2; }, 120s));
        const auto stopped = std::chrono::steady_clock::now();
        poll.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - stopped, 2s);
        EXPECT_EQ(goodPrice(), 10.5);
    }
}

// The stall time of a text is a minute: only the interval's deadline gives the
// request up in time for the next cycle.
TEST_F(PollTest, AServiceThatDoesNotAnswerCostsOneCycle) {
    server.ServeStall("/silent/list=sh600000");
    ServeQuotes(server);
    folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + server.Url("/silent") + "\r\n");
    quotes.AppendToPollList("sh600000");
    quotes.Follow("sh600000", nullptr);
    QuotePoll& poll = Poll(1s);
    poll.Start();
    ASSERT_TRUE(Eventually([&] { return server.RequestCount() >= 3; }, 30s));

    folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + server.Url("") + "\r\n");
    ASSERT_TRUE(Eventually([&] { return !recorder.Quotes().empty(); }, 30s));
    EXPECT_EQ(recorder.Quotes()[0], "sh600000");
}

// An answer is bounded by the codes asked for: room to spare for long lines,
// none for a body far longer than a code's line.
TEST_F(PollTest, AnAnswerFarLongerThanWhatWasAskedIsNotTaken) {
    struct Case {
        int codes;
        std::size_t lineSize;  // each line padded with extra fields to about this size
        bool taken;
    };
    const Case cases[] = {{100, 700, true}, {1, 100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes);
        TestHttpServer padded;
        padded.Handle(
            "/list=.*", [&c](const httplib::Request& request, httplib::Response& response) {
                std::string answer;
                std::string codes = request.path.substr(std::string("/list=").size()) + ",";
                for (std::size_t comma; (comma = codes.find(',')) != std::string::npos;
                     codes.erase(0, comma + 1)) {
                    std::string line = QuoteLine(codes.substr(0, comma), "10:15:30", 10.5);
                    line.insert(line.size() - 2, "," + std::string(c.lineSize - line.size(), '9'));
                    answer += line + "\n";
                }
                response.set_content(answer, "text/plain");
            });
        folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + padded.Url("") + "\r\n");
        QuoteManager asked;
        asked.SetQuoteListener(&recorder);
        for (int i = 0; i < c.codes; ++i) {
            const std::string code = "sh" + std::to_string(600000 + i);
            asked.AppendToPollList(code);
            asked.Follow(code, nullptr);
        }
        const std::size_t before = recorder.Quotes().size();
        QuotePoll(asked).RunCycle({});
        asked.SetQuoteListener(nullptr);
        EXPECT_EQ(recorder.Quotes().size() - before, c.taken ? std::size_t(c.codes) : 0u);
    }
}

// A soak run shortens the interval from outside; nothing else changes it.
TEST(PollIntervalTest, FifteenSecondsUnlessTheEnvironmentAsksForAtLeastATenth) {
    struct Case {
        const char* wanted;  // nullptr: not set
        std::chrono::milliseconds interval;
    };
    const Case cases[] = {{nullptr, 15s}, {"2000", 2s}, {"100", 100ms},
                          {"99", 15s},    {"0", 15s},   {"fast", 15s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted != nullptr ? c.wanted : "(not set)");
        if (c.wanted != nullptr)
            setenv("QUOVIX_POLL_INTERVAL_MS", c.wanted, 1);
        else
            unsetenv("QUOVIX_POLL_INTERVAL_MS");
        EXPECT_EQ(QuotePollSettings().interval, c.interval);
    }
    unsetenv("QUOVIX_POLL_INTERVAL_MS");
}
