// One poll cycle of the alert engine: a quote of each of 500 followed codes,
// each code with 20 settings of every kind, and the main-force feed's cycle
// over the same codes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quotes/alert_engine.h"
#include "quotes/setting_rule.h"

namespace {

constexpr int kCodes = 500;
constexpr int kRulesPerCode = 20;

// Stands in for a real alert output, so that a cycle's cost is the engine's own and not that of
// showing alerts.
class CountingOutput : public AlertOutput {
public:
    void Fire(const AlertFiring&) override { ++firings; }
    long firings = 0;
};

// Gives sh600000 to sh600499 for the 500 codes.
std::string CodeAt(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "sh%06d", 600000 + i);
    return code;
}

std::vector<AlertSetting> Settings(const std::vector<std::string>& codes) {
    std::vector<AlertSetting> settings;
    const std::vector<AlertKindInfo>& kinds = AlertKindTable();
    int id = 0;
    for (const std::string& code : codes) {
        for (int r = 0; r < kRulesPerCode; ++r) {
            AlertSetting setting;
            setting.id = ++id;
            setting.code = code;
            // Walks through the table of kinds and starts again at its end, the same way for every
            // code.
            setting.kind = kinds[static_cast<std::size_t>(r) % kinds.size()].kind;
            // The two net kinds need thresholds on the scale of the feed below, whose values run
            // from -1.5e7 to 1.5e7 and so pass both; the others get 1, 2 or 3.
            setting.threshold = setting.kind == AlertKind::kNetBelow   ? -1e7
                                : setting.kind == AlertKind::kNetAbove ? 1e7
                                                                       : 1 + r % 3;
            setting.minutes = 1 + r % 10;
            // Every fourth setting, 5 of the 20, is limited to 9:30 to 14:59 in minutes of the
            // day; the quote times all lie inside, so the window is tested but doesn't silence the
            // rule.
            if (r % 4 == 0) setting.window = TradingWindow{9 * 60 + 30, 14 * 60 + 59};
            settings.push_back(setting);
        }
    }
    return settings;
}

StockQuote QuoteAt(int code, int second) {
    StockQuote quote;
    char time[16];
    // Four polls a minute, 15 seconds apart: 0 to 239 run from 10:00:00 to 10:59:45.
    std::snprintf(time, sizeof time, "10:%02d:%02d", (second / 4) % 60, second % 4 * 15);
    quote.time = time;
    quote.prevClose = quote.open = 10;
    // Drifts a tick a poll, across every threshold now and then.
    quote.price = 10 + 0.01 * ((code * 7 + second) % 120) - 0.6;
    quote.high = quote.low = quote.price;
    quote.volume = 1e5 * (1 + second);
    quote.levels[0] = {quote.price, 100};
    quote.levels[5] = {quote.price + 0.01, 100};
    return quote;
}

void BM_AlertRulesOneCycle(benchmark::State& state) {
    std::vector<std::string> codes, entries;
    for (int i = 0; i < kCodes; ++i) {
        codes.push_back(CodeAt(i));
        entries.push_back(codes.back() + "#a#0.00#0.00#");
    }
    CountingOutput output;
    AlertEngine engine(output);
    engine.SetCodeRules(CodeRulesOf(Settings(codes)));
    for (int i = 0; i < kCodes; ++i) engine.Facts().SetFiveDayVolume(codes[i], 4.8e6);
    // A quote per code a poll, a tick apart from the one before.
    std::vector<std::vector<StockQuote>> quotes(240);
    // Built before the timed loop, so formatting the quotes isn't measured.
    for (int second = 0; second < 240; ++second)
        for (int i = 0; i < kCodes; ++i) quotes[second].push_back(QuoteAt(i, second));
    std::size_t cycle = 0;
    for (auto _ : state) {
        // After 240 cycles the quotes start over. The feed value repeats every 7 cycles, which
        // doesn't divide 240, so each round pairs them differently.
        const std::vector<StockQuote>& now = quotes[cycle++ % quotes.size()];
        for (int i = 0; i < kCodes; ++i) engine.Apply(entries[i], codes[i], now[i]);
        for (int i = 0; i < kCodes; ++i) {
            engine.Facts().SetMainForceNet(codes[i], (static_cast<double>(cycle % 7) - 3) * 5e6);
            engine.ApplyFeed(entries[i], codes[i]);
        }
    }
    benchmark::DoNotOptimize(output.firings);
    state.counters["firings"] = static_cast<double>(output.firings);
    // One item is one setting in one cycle, 10000 a cycle.
    state.SetItemsProcessed(state.iterations() * kCodes * kRulesPerCode);
}
BENCHMARK(BM_AlertRulesOneCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
