// One poll cycle of a full watchlist: dispatching a 100-code answer into the
// minute series, and the main list's update with the alert evaluation of its
// 100 rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "quote_list/quote_row_update.h"
#include "quotes/price_alert.h"
#include "quotes/quote_manager.h"

namespace {

constexpr int kCodes = 100;

// The index is added to 600000, so CodeAt(7) gives "sh600007"; for every index below kCodes the
// result is eight characters, well inside the buffer.
std::string CodeAt(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "sh%06d", 600000 + i);
    return code;
}

// All lines carry the same name and figures and differ only in the code. Each ends with a newline,
// which BM_UpdateAndEvaluate100Rows relies on to cut the answer back into lines.
std::string Answer() {
    const std::string name = Gbk("浦发银行");
    std::string answer;
    for (int i = 0; i < kCodes; ++i) {
        answer += "var hq_str_" + CodeAt(i) + "=\"" + name +
                  ",10.000,9.990,10.120,10.230,9.870,10.110,10.120,12345600,124567890.000,"
                  "1200,10.110,3400,10.100,5600,10.090,7800,10.080,9000,10.070,"
                  "1100,10.120,2200,10.130,3300,10.140,4400,10.150,5500,10.160,"
                  "2026-12-16,10:15:58,00,\";\n";
    }
    return answer;
}

// The rows of a full watchlist, each with limits that are not reached.
QuoteRowTable WatchRows() {
    QuoteRowTable rows(kWatchlistColumns);
    for (int i = 0; i < kCodes; ++i) {
        const int row = rows.AppendRow();
        rows.SetText(row, kColCode, CodeAt(i));
        // The prices in the answer run from 9.870 to 10.230, so they all lie between 9.50 and
        // 11.00.
        rows.SetText(row, kColName, CodeAt(i) + "#" + Gbk("浦发银行") + "#9.50#11.00#");
    }
    return rows;
}

void BM_DispatchAnswerOf100Codes(benchmark::State& state) {
    QuoteManager quotes;
    // Following the codes and building the answer stay outside the timed loop. Every iteration
    // then dispatches the same text with the same time, 10:15:58.
    for (int i = 0; i < kCodes; ++i) quotes.Follow(CodeAt(i), nullptr);
    const std::string answer = Answer();
    for (auto _ : state) quotes.Dispatch(answer);
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_DispatchAnswerOf100Codes);

// The limits are not reached: nothing is told.
class NoAlerts : public AlertOutput {
public:
    // Aborting makes a fired alert end the run instead of quietly adding its cost to the figures.
    void Fire(const AlertFiring&) override { std::abort(); }
};

void BM_UpdateAndEvaluate100Rows(benchmark::State& state) {
    QuoteRowTable rows = WatchRows();
    NoAlerts output;
    AlertEngine alerts(output);
    alerts.AddRule(std::make_unique<PriceLimitRule>());
    std::vector<StockQuote> quotes(kCodes);
    const std::string answer = Answer();
    std::size_t start = 0;
    // Takes one line for each quote. Answer must therefore hold exactly kCodes lines, since a
    // missing newline would leave end at npos and wrap start to 0.
    for (StockQuote& quote : quotes) {
        const std::size_t end = answer.find('\n', start);
        quote.ParseQuoteLine(answer.substr(start, end - start));
        start = end + 1;
    }
    for (auto _ : state) {
        for (const StockQuote& quote : quotes)
            benchmark::DoNotOptimize(UpdateQuoteRows(rows, quote.code, quote, &alerts));
    }
    // Counts rows, not passes, so the reported rate is per row updated and evaluated.
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_UpdateAndEvaluate100Rows);

}  // namespace
