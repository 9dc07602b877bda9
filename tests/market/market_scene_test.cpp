// qvmarket's scenes against the alert engine: each kind of alert setting
// fires once at the onset the scene makes, on each day the scene plays, and
// a time window keeps a setting silent outside it. The engine is fed as the
// program feeds it: a quote a minute with the second service's limits and
// volume ratio, and the fund-flow list's main-force net after each.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "quotes/setting_rule.h"
#include "tools/market/money_flow.h"
#include "tools/market/quote_lines.h"

namespace {

const StockUniverse& Market() {
    static const StockUniverse universe(7);
    return universe;
}

// The first main-board stocks of the market, one a scene.
std::vector<std::string> MainBoardCodes(std::size_t count) {
    std::vector<std::string> codes;
    for (const StockInfo& stock : Market().Stocks())
        if (!stock.index && stock.limit == 0.1 && codes.size() < count) codes.push_back(stock.code);
    return codes;
}

class Recorder : public AlertOutput {
public:
    void Fire(const AlertFiring& firing) override { firings.push_back(firing); }
    std::vector<AlertFiring> firings;
};

int LabelOf(const char* hhmm) {
    return ParseMarketScene(std::string("sh600000=rise@") + hhmm)->label;
}

}  // namespace

TEST(MarketSceneTest, EveryKindFiresOnceAtTheOnsetTheSceneMakes) {
    const std::vector<std::string> codes = MainBoardCodes(6);
    const char* kinds[] = {"limit-up", "limit-down", "rise", "fall", "volume", "flow"};
    std::vector<MarketScene> scenes;
    for (std::size_t i = 0; i < codes.size(); ++i)
        scenes.push_back(*ParseMarketScene(codes[i] + "=" + kinds[i] + "@10:00"));
    const PriceModel model(Market(), scenes);
    const int start = LabelOf("10:00");

    // Each setting with the labels at which it may fire, on each day.
    struct Expected {
        AlertSetting setting;
        int from, to;  // -1: never
    };
    std::vector<Expected> expected;
    auto add = [&](std::size_t scene, AlertKind kind, double threshold, int from, int to,
                   std::optional<TradingWindow> window = std::nullopt) {
        AlertSetting setting;
        setting.id = static_cast<int>(expected.size()) + 1;
        setting.code = codes[scene];
        setting.kind = kind;
        setting.threshold = threshold;
        setting.minutes = 5;
        setting.window = window;
        expected.push_back({setting, from, to});
    };
    // The run to the limit: near it on the way, sealed after five minutes,
    // open ten minutes later.
    add(0, AlertKind::kNearLimitUp, 1, start, start + 4);
    add(0, AlertKind::kSealedUp, 0, start + 4, start + 4);
    add(0, AlertKind::kOpenedUp, 0, start + 15, start + 15);
    add(0, AlertKind::kSealedUp, 0, -1, -1, TradingWindow{13 * 60, 14 * 60});
    add(1, AlertKind::kNearLimitDown, 1, start, start + 4);
    add(1, AlertKind::kSealedDown, 0, start + 4, start + 4);
    add(1, AlertKind::kOpenedDown, 0, start + 15, start + 15);
    // 5 % in three minutes.
    add(2, AlertKind::kSpeedUp, 4, start + 2, start + 2);
    add(3, AlertKind::kSpeedDown, 4, start + 2, start + 2);
    // The ratio is high in the first minutes of every day: the window leaves
    // them out.
    add(4, AlertKind::kVolumeRatio, 4, start, start + 14, TradingWindow{9 * 60 + 50, 11 * 60});
    // Half way between the net before the spike and the net it makes.
    const MarketQuote before =
        model.Quote(*Market().Find(codes[5]), MomentAt(*ParseMarketTime("2026-12-16 09:59:30")));
    const MarketQuote after =
        model.Quote(*Market().Find(codes[5]), MomentAt(*ParseMarketTime("2026-12-16 10:05:30")));
    const int ordinal = MomentAt(*ParseMarketTime("2026-12-16 10:00:00")).ordinal;
    const double netBefore = FlowOf(before, ordinal).MainNet();
    const double netAfter = FlowOf(after, ordinal).MainNet();
    ASSERT_GT(netAfter - netBefore, 5e6) << "a spike of main-force buying";
    add(5, AlertKind::kNetAbove, (netBefore + netAfter) / 2, start, start + 5);

    std::vector<AlertSetting> settings;
    for (const Expected& e : expected) settings.push_back(e.setting);
    Recorder output;
    AlertEngine engine(output);
    engine.SetCodeRules(CodeRulesOf(settings));

    for (const char* date : {"2026-12-16", "2026-12-17"}) {
        std::map<int, std::vector<int>> fired;  // setting id: labels
        for (int label = 1; label < kMinuteCount; ++label) {
            const MarketMoment moment =
                MomentAt(*ParseMarketTime(std::string(date) + " " + LabelText(label) + ":30"));
            for (const std::string& code : codes) {
                const StockInfo& stock = *Market().Find(code);
                const MarketQuote quote = model.Quote(stock, moment);
                const std::string entry = code + "#x#0.00#0.00#";
                const std::size_t seen = output.firings.size();
                engine.Facts().SetServiceFigures(code, {quote.limitUp, quote.limitDown},
                                                 model.VolumeRatio(stock, moment, quote.volume));
                engine.Apply(entry, code, StockQuoteOf(quote));
                engine.Facts().SetMainForceNet(code, FlowOf(quote, moment.ordinal).MainNet());
                engine.ApplyFeed(entry, code);
                for (std::size_t f = seen; f < output.firings.size(); ++f)
                    fired[output.firings[f].event.rule].push_back(label);
            }
        }
        for (const Expected& e : expected) {
            SCOPED_TRACE(std::string(date) + " setting " + std::to_string(e.setting.id));
            const std::vector<int>& labels = fired[e.setting.id];
            if (e.from < 0) {
                EXPECT_TRUE(labels.empty());
                continue;
            }
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_GE(labels[0], e.from);
            EXPECT_LE(labels[0], e.to);
        }
    }
}

TEST(MarketSceneTest, TheDayRejoinsItsWalkAndKeepsItsClose) {
    const std::string code = MainBoardCodes(1)[0];
    const StockInfo& stock = *Market().Find(code);
    const PriceModel plain(Market());
    const PriceModel played(Market(), {*ParseMarketScene(code + "=limit-up@10:00")});
    const int ordinal = MomentAt(*ParseMarketTime("2026-12-16 10:00:00")).ordinal;
    const DayPath a = plain.Day(stock, ordinal), b = played.Day(stock, ordinal);
    const int start = LabelOf("10:00");
    EXPECT_EQ(b.prices[static_cast<std::size_t>(start + 4)], b.limitUp);
    EXPECT_LT(b.prices[static_cast<std::size_t>(start + 15)], b.limitUp);
    for (int label = 0; label < kMinuteCount; ++label) {
        const auto i = static_cast<std::size_t>(label);
        if (label < start || label >= start + 45) {
            EXPECT_EQ(a.prices[i], b.prices[i]) << label;
        }
    }
    EXPECT_EQ(a.close, b.close);
}

TEST(MarketSceneTest, AFlowSceneMakesTheBigOrdersBuyWhateverTheStockDoes) {
    const char* kAt = "2026-12-16 10:05:30";
    const int ordinal = MomentAt(*ParseMarketTime(kAt)).ordinal;
    const std::vector<std::string> codes = MainBoardCodes(60);
    std::vector<MarketScene> scenes;
    for (const std::string& code : codes) scenes.push_back(*ParseMarketScene(code + "=flow@10:00"));
    const PriceModel model(Market(), scenes);
    for (const std::string& code : codes) {
        const MarketQuote quote =
            model.Quote(*Market().Find(code), MomentAt(*ParseMarketTime(kAt)));
        EXPECT_GT(FlowOf(quote, ordinal).MainNet(), 0) << code;
    }
}
