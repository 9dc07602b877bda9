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
    void OnPriceSource(bool simulated) override { sources.push_back(simulated); }
    std::vector<bool> sources;
};

// One poll cycle for sh600000 in the current working folder: what it told.
std::vector<bool> SourcesOfOneCycle() {
    QuoteManager quotes;
    SourceRecorder recorder;
    quotes.SetQuoteListener(&recorder);
    quotes.Follow("sh600000", nullptr);
    QuotePoll poll(quotes);
    poll.RunCycle({});
    quotes.SetQuoteListener(nullptr);
    return recorder.sources;
}

// One poll cycle against a loopback quote service that marks its answers
// with the simulator's header when told to.
TEST(SimulatedMarketTest, ThePollTellsSimulatedPricesOnlyFromAMarkedLoopbackMarket) {
    TestHttpServer server;
    std::string mark;
    server.Handle("/list=.*", [&mark](const httplib::Request&, httplib::Response& response) {
        if (!mark.empty()) response.set_header(kSimulatorHeader, mark);
        response.set_content(QuoteLine("sh600000", "10:15:30", 10.5) + "\n", "text/plain");
    });
    const std::string market = server.Url("");
    const struct {
        const char* what;
        std::string mark, chart, fundFlow;
        bool simulated;
    } cases[] = {
        {"every service on the marked market", "1", market, market, true},
        {"an unmarked answer", "", market, market, false},
        {"another mark", "0", market, market, false},
        {"chart pictures from outside", "1", "http://image.example", market, false},
        {"the fund flow from outside", "1", market, "http://data.example", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingFolder folder;
        folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + market + "\r\n[CHART_SERVICE]\r\n" +
                                            c.chart + "\r\n[FUND_FLOW_SERVICE]\r\n" + c.fundFlow +
                                            "\r\n");
        mark = c.mark;
        EXPECT_EQ(SourcesOfOneCycle(), std::vector<bool>{c.simulated});
    }
}

// Without an answer the poll says nothing: the mark stays as it was.
TEST(SimulatedMarketTest, NoAnswerTellsNothing) {
    WorkingFolder folder;
    folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\nhttp://127.0.0.1:1\r\n");
    EXPECT_TRUE(SourcesOfOneCycle().empty());
}

}  // namespace
