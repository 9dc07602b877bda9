// The public services as a window's worker asks them, against the simulator
// after the close: each minute service's whole day, and each money-flow
// service's figures, held against the minute history and the money-flow page
// of the settings page's form, which the simulator draws from the same market.
#include "detail_window/public_fetcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "base/service_settings.h"
#include "base/text_utils.h"
#include "common/http_downloader.h"
#include "detail_window/minute_history.h"
#include "tests/support/market_process.h"

namespace {

using namespace std::chrono_literals;

// One simulator process serves the whole suite, while each call of Fetcher builds a fresh gate, so
// a refusal noted in one test cannot put a service to rest in the next.
class PublicFetcherTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        market_ = std::make_unique<MarketProcess>(
            std::vector<std::string>{"--time", "2026-12-16 16:00:00"});
    }
    static void TearDownTestSuite() { market_.reset(); }

    // A fatal failure here keeps the test body from running, so no test asks a simulator that did
    // not start.
    void SetUp() override { ASSERT_TRUE(market_->Started()); }

    // The download's result code is dropped; a failure shows only through what the caller makes of
    // the text.
    static std::string Fetch(const std::string& target) {
        std::string answer;
        HttpDownloader().FetchText(market_->Base() + target, answer);
        return answer;
    }
    static std::string Base() { return market_->Base(); }

    // A fetcher that never has to wait: no pace between turns.
    PublicFetcher Fetcher(const PublicRoots& roots) {
        // Each call replaces gate_, which the fetcher shares with the test, so a fetcher from an
        // earlier call must not be used after the next one.
        ServiceGateSettings pace;
        pace.gap = 0ms;
        gate_ = std::make_unique<ServiceGate>(pace);
        return PublicFetcher(roots, *gate_, [](std::chrono::milliseconds) { return true; }, {});
    }

    static std::unique_ptr<MarketProcess> market_;
    std::unique_ptr<ServiceGate> gate_;
};

std::unique_ptr<MarketProcess> PublicFetcherTest::market_;

}  // namespace

TEST_F(PublicFetcherTest, EachMinuteServicesWholeDayIsTheQuoteLinesDay) {
    struct Source {
        PublicRoots roots;
        DataSource source;
        bool perMinute;  // volumes of single minutes, each rounded to lots
    };
    // Each case fills one root only, so no other service can step in and hide a failure.
    const Source sources[] = {{{Base(), "", "", ""}, DataSource::Tencent, false},
                              {{"", Base(), "", ""}, DataSource::EastMoney, true}};
    // A main-board stock, a STAR stock (Tencent counts its shares), ChiNext and an index.
    for (const char* code : {"sh600519", "sh688981", "sz300750", "sh000001"}) {
        const MinuteSeries lines = ParseMinuteHistory(Fetch(std::string("/hq/minute/") + code));
        for (const Source& s : sources) {
            SCOPED_TRACE(std::string(code) + (s.perMinute ? " trends2" : " Tencent"));
            // Starts at a value neither case expects, so the comparison below shows that FetchDay
            // has set it.
            DataSource source = DataSource::SettingsPage;
            const auto day = Fetcher(s.roots).FetchDay(code, source);
            ASSERT_TRUE(day.has_value());
            EXPECT_EQ(source, s.source);
            for (int k = 0; k <= MinuteSeries::kLastLabelledSlot; ++k) {
                const StockQuote& want = lines.slots[static_cast<std::size_t>(k)];
                const StockQuote& got = day->slots[static_cast<std::size_t>(k)];
                // An unfilled slot has no figures worth comparing, so the test ends here instead
                // of failing at every field.
                ASSERT_GT(want.updateCount, 0);
                ASSERT_GT(got.updateCount, 0) << want.code;
                EXPECT_EQ(got.name, want.name);
                EXPECT_NEAR(got.prevClose, want.prevClose, 0.005);
                // Indexes have more decimals in the quote lines.
                EXPECT_NEAR(got.price, want.price, 0.0051) << want.code;
                // A minute rounded to lots of 100 shares is off by up to 50, and the errors add up
                // over a summed day: 50 at slot 0, 500 at slot 9. A running total is rounded once,
                // so 50 holds for every slot.
                const double rounding = s.perMinute ? 50.0 * (k + 1) : 50;
                EXPECT_NEAR(got.volume, want.volume, rounding) << want.code;
                EXPECT_NEAR(got.amount, want.amount, 0.01 * (k + 1)) << want.code;
                EXPECT_LE(got.low, got.price);
                EXPECT_GE(got.high, got.price);
            }
        }
    }
}

TEST_F(PublicFetcherTest, EachMoneyFlowServiceAgreesWithTheMoneyFlowPage) {
    MoneyFlow page{};
    ReadMoneyFlowPage(Fetch("/moneyflow/600000.html?code=sh600000"), page);
    // Without this guard, a page that yielded no figures would be compared as a row of zeros.
    ASSERT_NE(MainNet(page), 0);

    DataSource source = DataSource::SettingsPage;
    // The third root is East Money's money flow and the fourth is Sina's; the first two belong to
    // the minute services.
    const auto eastMoney = Fetcher({"", "", Base(), ""}).FetchMoneyFlow("sh600000", source);
    ASSERT_TRUE(eastMoney.has_value());
    EXPECT_EQ(source, DataSource::EastMoney);
    for (std::size_t i = 0; i < page.amounts.size(); ++i)
        EXPECT_NEAR(eastMoney->amounts[i], page.amounts[i], 50)
            << i;  // the page rounds to 100 yuan
    EXPECT_NEAR(MainNet(*eastMoney) + SizeNet(*eastMoney, 2) + SizeNet(*eastMoney, 3), 0, 1);

    // source still holds East Money from the call above, so the check below also proves that it is
    // rewritten.
    const auto sina = Fetcher({"", "", "", Base()}).FetchMoneyFlow("sh600000", source);
    ASSERT_TRUE(sina.has_value());
    EXPECT_EQ(source, DataSource::Sina);
    // An empty root leaves only the path and query, because Fetch puts the simulator's base in
    // front.
    const auto answer = nlohmann::json::parse(Fetch(SinaFlowAddress("", "sh600000")));
    double net = 0;
    // Sina states its own total, so the nets of the four sizes must add up to it within a cent.
    for (int size = 0; size < 4; ++size) net += SizeNet(*sina, size);
    EXPECT_NEAR(net, ParseDouble(answer["netamount"].get<std::string>()), 0.01);
}

TEST_F(PublicFetcherTest, AnUnknownCodeIsNoRefusalButAnErrorPageIs) {
    // Both roots lead to the same simulator; the fault below names East Money's path and so leaves
    // Sina answering.
    const PublicRoots both{"", "", Base(), Base()};
    DataSource source = DataSource::SettingsPage;
    PublicFetcher fetcher = Fetcher(both);
    EXPECT_FALSE(fetcher.FetchMoneyFlow("sh699999", source).has_value());
    EXPECT_EQ(fetcher.MoneyFlowRest(), 0ms);

    ASSERT_EQ(Fetch("/_control/fault?kind=500&path=/api/qt/stock/get&count=1"), "ok\n");
    EXPECT_TRUE(fetcher.FetchMoneyFlow("sh600000", source).has_value());
    EXPECT_EQ(source, DataSource::Sina);
    // The refused service gets no further turn, while the fetcher as a whole has nothing to wait
    // for.
    EXPECT_EQ(gate_->TakeTurn(kMoneyFlowSourceKey), std::nullopt);
    EXPECT_EQ(fetcher.MoneyFlowRest(), 0ms) << "Sina may still be asked";
}
