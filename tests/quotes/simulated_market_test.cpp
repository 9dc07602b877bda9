/*
 * Checks when an address counts as loopback and when a poll calls its prices simulated. Each
 * polling case writes a config naming the services, runs a single cycle through a quote manager
 * and compares the price source its listener heard. The local test server supplies the quote line
 * and, when told to, the headers that mark it. Prices count as simulated when the answer bears the
 * mark and the quote, chart and fund flow addresses are all local.
 */
#include "quotes/simulated_market.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "quotes/quote_manager.h"
#include "quotes/quote_poll.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/test_http_server.h"
#include "tests/support/working_folder.h"

namespace {

TEST(SimulatedMarketTest, LoopbackAddresses) {
    const struct {
        const char* url;
        bool loopback;
    } cases[] = {
        {"http://127.0.0.1:8123", true},
        {"HTTP://LocalHost", true},
        {"https://127.10.0.254/path", true},
        {"http://[::1]:8123/", true},
        {"http://user@127.0.0.1:80", true},
        {"http://127.0.0.1@quotes.example", false},
        {"http://127.0.0.1.quotes.example", false},
        {"http://127.0.0", false},
        {"http://127.0.0.256", false},
        {"http://128.0.0.1", false},
        {"http://10.0.0.1", false},
        {"http://hq.sinajs.cn", false},
        {"ftp://127.0.0.1", false},
        {"127.0.0.1:8123", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsLoopbackAddress(c.url), c.loopback) << c.url;
}

// Collects what the poll says about the source of its prices.
class SourceRecorder : public QuoteListener {
public:
    void OnQuoteStored(const std::string&, const MinuteSeries&) override {}
    void OnPollStatus(const std::string&) override {}
    void OnPriceSource(const PriceSource& source) override { sources.push_back(source); }
    std::vector<PriceSource> sources;
};

// One poll cycle for sh600000 in the current working folder: what it told.
std::vector<PriceSource> SourcesOfOneCycle() {
    QuoteManager quotes;
    SourceRecorder recorder;
    // The listener must be in place before the cycle, since the source is told while it runs.
    quotes.SetQuoteListener(&recorder);
    quotes.Follow("sh600000", nullptr);
    QuotePoll poll(quotes);
    poll.RunCycle({});
    // The recorder is declared after quotes and so destroyed before it; taking the pointer back
    // keeps quotes from holding a dead listener.
    quotes.SetQuoteListener(nullptr);
    return recorder.sources;
}

// One poll cycle against a loopback quote service that marks its answers
// with the simulator's header when told to.
TEST(SimulatedMarketTest, ThePollTellsSimulatedPricesOnlyFromAMarkedLoopbackMarket) {
    TestHttpServer server;
    // The handler captures both strings by reference, so each case changes the next answer by
    // assigning them. An empty string leaves its header out altogether, which is a different case
    // from a header of "0".
    std::string mark, replay;
    server.Handle("/list=.*", [&](const httplib::Request&, httplib::Response& response) {
        if (!mark.empty()) response.set_header(kSimulatorHeader, mark);
        if (!replay.empty()) response.set_header(kReplayHeader, replay);
        response.set_content(QuoteLine("sh600000", "10:15:30", 10.5) + "\n", "text/plain");
    });
    const std::string market = server.Url("");
    const struct {
        const char* what;
        std::string mark, replay, chart, fundFlow;
        PriceSource source;
    } cases[] = {
        {"every service on the marked market", "1", "", market, market, {true, ""}},
        {"an unmarked answer", "", "", market, market, {}},
        {"another mark", "0", "", market, market, {}},
        {"chart pictures from outside", "1", "", "http://image.example", market, {}},
        {"the fund flow from outside", "1", "", market, "http://data.example", {}},
        {"a replayed day", "1", "2026-12-16", market, market, {true, "2026-12-16"}},
        {"a replay without the simulator's mark", "", "2026-12-16", market, market, {}},
        {"a replay mark that is no date", "1", "<b>x</b>", market, market, {true, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps the config of one case from reaching the next.
        WorkingFolder folder;
        folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + market + "\r\n[CHART_SERVICE]\r\n" +
                                            c.chart + "\r\n[FUND_FLOW_SERVICE]\r\n" + c.fundFlow +
                                            "\r\n");
        mark = c.mark;
        replay = c.replay;
        const std::vector<PriceSource> told = SourcesOfOneCycle();
        // Stops the test here when nothing was told, since the lines below index the first
        // element. It also requires that one cycle tells its source once.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].simulated, c.source.simulated);
        EXPECT_EQ(told[0].replayDate, c.source.replayDate);
    }
}

// Without an answer the poll says nothing: the mark stays as it was.
TEST(SimulatedMarketTest, NoAnswerTellsNothing) {
    WorkingFolder folder;
    // Nothing is expected to listen on port 1, so the connection fails and no answer arrives.
    folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\nhttp://127.0.0.1:1\r\n");
    EXPECT_TRUE(SourcesOfOneCycle().empty());
}

}  // namespace
