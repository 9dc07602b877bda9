// The kinds of data/alert_rules.ini applied by the alert engine to quotes of
// one stock: each fires once at its onset, not while its condition holds
// (also when the figure wobbles within the margin), and again after the
// condition let go; only inside its window; never in a pause.
#include "quotes/setting_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quotes/price_alert.h"

namespace {

const std::string kCode = "sh600000";
const std::string kEntry = "sh600000#a#0.00#11.50#";

class Recorder : public AlertOutput {
public:
    void Fire(const AlertFiring& firing) override { firings.push_back(firing); }
    std::vector<AlertFiring> firings;
};

// One quote: its time, price, cumulative volume and the volumes of the best
// ask and bid (0: none at the price, as at a sealed limit).
struct Tick {
    const char* time;
    double price;
    bool fires;
    double volume = 0;
    int ask = 100;
    int bid = 100;
};

class SettingRuleTest : public ::testing::Test {
protected:
    // Replaces the engine's rules of the code by setting, with a new id.
    void Use(AlertSetting setting) {
        setting.id = ++lastId_;
        setting.code = kCode;
        engine.SetCodeRules(CodeRulesOf({setting}));
    }

    StockQuote QuoteOf(const Tick& tick) const {
        StockQuote quote;
        quote.time = tick.time;
        quote.prevClose = 10;
        quote.open = 10;
        quote.price = quote.high = quote.low = tick.price;
        quote.volume = tick.volume;
        quote.levels[0] = {tick.price, tick.bid};
        quote.levels[5] = {tick.price + 0.01, tick.ask};
        return quote;
    }

    // How many firings the tick made.
    std::size_t Apply(const Tick& tick) {
        const std::size_t before = output.firings.size();
        engine.Apply(kEntry, kCode, QuoteOf(tick));
        return output.firings.size() - before;
    }

    void Expect(const std::vector<Tick>& ticks) {
        for (const Tick& tick : ticks)
            EXPECT_EQ(Apply(tick), tick.fires ? 1u : 0u) << tick.time << " " << tick.price;
    }

    Recorder output;
    AlertEngine engine{output};

private:
    int lastId_ = 0;
};

AlertSetting Setting(AlertKind kind, double threshold, int minutes = 5) {
    AlertSetting setting;
    setting.kind = kind;
    setting.threshold = threshold;
    setting.minutes = minutes;
    return setting;
}

TEST_F(SettingRuleTest, VolumeRatioStartsAtItsThresholdAndLetsGoFivePercentBelow) {
    // A five-day average of 2,400,000 shares a day is 10,000 a minute.
    engine.Facts().SetFiveDayVolume(kCode, 2'400'000);
    Use(Setting(AlertKind::kVolumeRatio, 2));
    Expect({
        {"09:40:00", 10.0, false, 150'000},  // 1.5
        {"09:50:00", 10.0, true, 400'000},   // 2.0
        {"09:51:00", 10.0, false, 410'000},  // 1.95: within the margin
        {"09:52:00", 10.0, false, 400'000},  // 1.92: still held
        {"10:00:00", 10.0, false, 560'000},  // 1.87: let go
        {"10:01:00", 10.0, true, 620'000},   // 2.03
    });
    const AlertEvent& event = output.firings.back().event;
    EXPECT_EQ(event.kind, AlertKind::kVolumeRatio);
    EXPECT_EQ(event.rule, 1);  // the id Use gave it
    EXPECT_DOUBLE_EQ(event.limit, 2);
    EXPECT_NEAR(event.value, 620'000 / 31.0 / 10'000, 1e-12);
    EXPECT_EQ(event.entry, kEntry);
    EXPECT_EQ(event.code, kCode);
    EXPECT_TRUE(output.firings.back().onset);
}

TEST_F(SettingRuleTest, ASpeedIsTheChangeOverItsMinutesOfTrading) {
    Use(Setting(AlertKind::kSpeedUp, 2, 5));
    Expect({
        {"10:00:10", 10.00, false},
        {"10:01:10", 10.05, false},
        {"10:02:10", 10.10, false},
        {"10:05:20", 10.20, true},   // +2.00 % against 10:00
        {"10:06:20", 10.25, false},  // +1.99 % against 10:01: held
        {"10:07:20", 10.27, false},  // +1.68 % against 10:02: beyond the margin, let go
        {"10:08:20", 10.40, true},   // +2.97 % against 10:02, as 10:03 was not seen
    });
    EXPECT_NEAR(output.firings.back().event.value, 30 / 10.1, 1e-9);
}

TEST_F(SettingRuleTest, ASpeedDownAcrossTheMiddayBreakAndFromTheOpen) {
    Use(Setting(AlertKind::kSpeedDown, 1, 3));
    Expect({
        {"09:30:05", 10.00, false},
        {"09:31:40", 9.89, true},  // the day has traded less than 3 minutes: from the open
        {"11:29:00", 10.00, false},
        {"11:30:00", 10.00, false},
        {"13:01:30", 9.90, false},  // 3 minutes traded back is 11:28, not seen: 11:29's price
        {"13:02:30", 9.89, true},   // against 11:29: -1.10 %
    });
    EXPECT_NEAR(output.firings.back().event.value, -1.1, 1e-9);
    EXPECT_EQ(output.firings.back().event.minutes, 3);
}

// The price wobbles around 1 % from the limit-up price 11.00 (the previous
// close 10.00 of a main-board stock).
TEST_F(SettingRuleTest, NearTheLimitWithAMarginBeforeItLetsGo) {
    Use(Setting(AlertKind::kNearLimitUp, 1));
    Expect({
        {"10:00:00", 10.85, false},  // 1.36 % below
        {"10:01:00", 10.90, true},   // 0.91 %
        {"10:02:00", 10.88, false},  // 1.09 %: within 0.1 points of margin
        {"10:03:00", 10.85, false},  // let go
        {"10:04:00", 10.89, true},   // 1.00 %
        {"10:05:00", 11.00, false},  // at the limit: still near
    });
    Use(Setting(AlertKind::kNearLimitDown, 0.5));
    Expect({{"10:06:00", 9.10, false}, {"10:07:00", 9.04, true}});
}

TEST_F(SettingRuleTest, ASealHoldsWhileThePriceStaysAtTheLimit) {
    Use(Setting(AlertKind::kSealedUp, 0));
    Expect({
        {"10:00:00", 10.99, false, 0, 0},
        {"10:01:00", 11.00, false, 0, 300},  // at the limit, sellers there
        {"10:02:00", 11.00, true, 0, 0},     // no one sells
        {"10:03:00", 11.00, false, 0, 500},  // sellers come, the price stays
        {"10:04:00", 10.98, false, 0, 100},  // left
        {"10:05:00", 11.00, true, 0, 0},     // sealed again
    });
    EXPECT_DOUBLE_EQ(output.firings.back().event.value, 11.00);
}

TEST_F(SettingRuleTest, ABoardOpensWhenThePriceLeavesALimitItWasSealedAt) {
    Use(Setting(AlertKind::kOpenedUp, 0));
    Expect({
        {"10:00:00", 10.95, false},
        {"10:01:00", 11.00, false, 0, 300},  // at the limit, never sealed
        {"10:02:00", 10.96, false},          // so nothing opened
        {"10:03:00", 11.00, false, 0, 0},    // sealed
        {"10:04:00", 11.00, false, 0, 200},  // sellers, price at the limit
        {"10:05:00", 10.97, true},           // opened
        {"10:06:00", 11.00, false, 0, 50},   // back at the limit, not sealed
        {"10:07:00", 11.00, false, 0, 0},    // sealed again: let go
        {"10:08:00", 10.99, true},
    });
    Use(Setting(AlertKind::kSealedDown, 0));
    Expect({{"10:09:00", 9.00, false, 0, 100, 20}, {"10:10:00", 9.00, true, 0, 100, 0}});
    Use(Setting(AlertKind::kOpenedDown, 0));
    Expect({{"10:11:00", 9.00, false, 0, 100, 0}, {"10:12:00", 9.01, true}});
}

// The main-force net changes with the feed: the rule is applied again at
// each of its cycles, at the code's last quote.
TEST_F(SettingRuleTest, MainForceNetIsAppliedAtEachCycleOfTheFeed) {
    Use(Setting(AlertKind::kNetAbove, 50'000'000));
    engine.ApplyFeed(kEntry, kCode);  // no quote yet: nothing to show
    Expect({{"10:00:00", 10.2, false}});
    const struct {
        double net;
        bool fires;
    } cycles[] = {{30e6, false}, {50e6, true}, {48e6, false}, {47e6, false}, {60e6, true}};
    for (const auto& cycle : cycles) {
        engine.Facts().SetMainForceNet(kCode, cycle.net);
        const std::size_t before = output.firings.size();
        engine.ApplyFeed(kEntry, kCode);
        EXPECT_EQ(output.firings.size() - before, cycle.fires ? 1u : 0u) << cycle.net;
    }
    EXPECT_DOUBLE_EQ(output.firings.back().event.price, 10.2);
    Use(Setting(AlertKind::kNetBelow, -10e6));
    engine.Facts().SetMainForceNet(kCode, -12e6);
    Expect({{"10:10:00", 10.1, true}});
}

// Outside its window a rule is silent and lets go: a condition that holds
// when the window opens starts there.
TEST_F(SettingRuleTest, ATimeWindowKeepsARuleSilentOutsideIt) {
    AlertSetting setting = Setting(AlertKind::kNearLimitUp, 1);
    setting.window = ParseTradingWindow("14:50-14:59");
    Use(setting);
    Expect({
        {"14:45:00", 10.95, false},
        {"14:49:59", 10.95, false},
        {"14:50:00", 10.95, true},
        {"14:59:59", 10.95, false},
        {"15:00:00", 10.95, false},
        {"15:00:05", 10.80, false},
    });
}

// The pause silences every rule, the rows' own limits too; conditions are
// followed in it, so an alert that began in the pause does not come after.
TEST_F(SettingRuleTest, APauseSilencesEveryRule) {
    engine.AddRule(std::make_unique<PriceLimitRule>());
    Use(Setting(AlertKind::kNearLimitUp, 1));
    engine.SetPaused(true);
    Expect({{"10:00:00", 11.00, false}, {"10:01:00", 10.95, false}});
    engine.SetPaused(false);
    Expect({{"10:02:00", 10.95, false}, {"10:03:00", 10.80, false}, {"10:04:00", 10.95, true}});
    Expect({{"10:05:00", 11.60, true}});  // the entry's upper limit 11.50, near-limit held
}

// Switched off, a setting is no rule; a rule given again with its id keeps
// what it found, with a new id it starts afresh.
TEST_F(SettingRuleTest, RulesKeepTheirOnsetStateByIdAndTwoRowsOfAStockFireOnce) {
    AlertSetting setting = Setting(AlertKind::kNearLimitUp, 1);
    setting.id = 7;
    setting.code = kCode;
    engine.SetCodeRules(CodeRulesOf({setting}));
    engine.Apply("sh600000#a", kCode, QuoteOf({"10:00:00", 10.95, true}));
    engine.Apply("sh600000#b", kCode, QuoteOf({"10:00:00", 10.95, true}));
    EXPECT_EQ(output.firings.size(), 1u);
    engine.SetCodeRules(CodeRulesOf({setting}));
    Expect({{"10:01:00", 10.95, false}});
    setting.id = 8;
    engine.SetCodeRules(CodeRulesOf({setting}));
    Expect({{"10:02:00", 10.95, true}});
    setting.enabled = false;
    engine.SetCodeRules(CodeRulesOf({setting}));
    Expect({{"10:03:00", 10.80, false}, {"10:04:00", 10.95, false}});
}

TEST(AlertFactsTest, ANewDayStartsAfresh) {
    AlertFacts facts;
    StockQuote quote;
    quote.prevClose = 10;
    const auto observe = [&](const char* time, double price, int ask) -> const CodeFacts& {
        quote.time = time;
        quote.price = price;
        quote.levels[5].volume = ask;
        return facts.Observe(kCode, quote);
    };
    observe("14:58:00", 10.5, 100);
    EXPECT_TRUE(observe("15:00:00", 11.0, 0).WasSealedUp());
    EXPECT_NEAR(*observe("15:00:00", 11.0, 0).SpeedPercent(2), 100.0 / 21, 1e-9);
    // The next morning: nothing of yesterday is left, today's limits are new.
    quote.prevClose = 11;
    const CodeFacts& morning = observe("09:25:00", 11.2, 100);
    EXPECT_FALSE(morning.WasSealedUp());
    EXPECT_DOUBLE_EQ(morning.Limits().up, 12.1);
    EXPECT_FALSE(observe("10:00:00", 11.3, 100).SpeedPercent(5).has_value());
    // The service's limit prices come before the board's rule.
    facts.SetServiceFigures(kCode, {12.0, 10.0}, 1.5);
    const CodeFacts& told = observe("10:01:00", 12.0, 0);
    EXPECT_TRUE(told.SealedUp());
    EXPECT_DOUBLE_EQ(told.VolumeRatio(), 1.5);
    EXPECT_EQ(facts.Find("sz000001"), nullptr);
}

}  // namespace
