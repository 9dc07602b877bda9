// Parsing a whole-market answer (line by line with LineReader, as the poll
// does, and with the hall's ForEachQuoteLine), of either quote service, and
// loading and searching the stock directory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"
#include "quotes/tencent_quote.h"
#include "stock_hall/quote_answer.h"
#include "tests/support/temp_folder.h"
#include "tools/market/quote_lines.h"
#include "tools/market/tencent_lines.h"

namespace {

// Sets the number of lines in both handmade answers, of the quotes that receive them and of the
// directory's stocks, so the item rates count the same thing.
constexpr int kMarketSize = 5400;

// The parity of i picks the market: 0 gives sh600000, 1 gives sz000001, 2 gives sh600002. No code
// repeats within the market size, so each directory entry can be looked up on its own.
std::string CodeAt(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "%s%06d", i % 2 ? "sz" : "sh", i % 2 ? i : 600000 + i);
    return code;
}

// Only the code differs from line to line; name and figures repeat. The name is converted to GBK
// once, before the loop, and its bytes are copied into each line.
std::string MarketAnswer() {
    const std::string name = Gbk("浦发银行");
    std::string answer;
    for (int i = 0; i < kMarketSize; ++i) {
        answer += "var hq_str_" + CodeAt(i) + "=\"" + name +
                  ",10.000,9.990,10.120,10.230,9.870,10.110,10.120,12345600,124567890.000,"
                  "1200,10.110,3400,10.100,5600,10.090,7800,10.080,9000,10.070,"
                  "1100,10.120,2200,10.130,3300,10.140,4400,10.150,5500,10.160,"
                  "2026-12-16,14:59:58,00,\";\n";
    }
    return answer;
}

void BM_ParseWholeMarketAnswer(benchmark::State& state) {
    const std::string answer = MarketAnswer();
    // Allocated once outside the timing and overwritten by each pass, with one quote per line of
    // the answer.
    std::vector<StockQuote> quotes(kMarketSize);
    for (auto _ : state) {
        // A new reader each pass starts again at the top of the answer. The loop below runs while
        // NextRawLine returns 0, and the test of i keeps a longer answer from writing past the
        // quotes.
        LineReader reader;
        reader.SetText(answer);
        std::string line;
        std::size_t i = 0;
        while (reader.NextRawLine(line) == 0 && i < quotes.size()) quotes[i++].ParseQuoteLine(line);
        benchmark::DoNotOptimize(quotes.data());
    }
    // Bytes are those of the whole answer per pass, and items are its lines, so the rates can be
    // compared with those of the other parsers.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
    state.SetItemsProcessed(state.iterations() * kMarketSize);
}
BENCHMARK(BM_ParseWholeMarketAnswer)->Unit(benchmark::kMillisecond);

void BM_ParseWholeMarketAnswerInPlace(benchmark::State& state) {
    const std::string answer = MarketAnswer();
    // One quote serves all lines, where the benchmark above fills a vector. The callback therefore
    // takes what it needs, here the price, before the next line is parsed.
    StockQuote quote;
    for (auto _ : state) {
        // The sum uses the price of each line, and handing it to DoNotOptimize keeps the compiler
        // from dropping the work.
        double sum = 0;
        ForEachQuoteLine(answer, quote, [&](const StockQuote& parsed) { sum += parsed.price; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
    state.SetItemsProcessed(state.iterations() * kMarketSize);
}
BENCHMARK(BM_ParseWholeMarketAnswerInPlace)->Unit(benchmark::kMillisecond);

// The same figures as MarketAnswer's lines, in the second service's form.
std::string TencentMarketAnswer() {
    const std::string name = Gbk("浦发银行");
    std::string answer;
    // Volumes are in hundreds of shares here: 123456 stands for the 12345600 of MarketAnswer, and
    // 12 at 10.11 for its 1200. The order differs as well: latest price 10.12, previous close
    // 9.99, then open 10.00, while the first service begins with open and previous close.
    for (int i = 0; i < kMarketSize; ++i) {
        const std::string code = CodeAt(i);
        // The leading field follows the parity used by CodeAt, 51 for sz and 1 for sh. substr(2)
        // drops the market prefix, so sz000001 is also given as 000001.
        answer += "v_" + code + "=\"" + (i % 2 ? "51" : "1") + "~" + name + "~" + code.substr(2) +
                  "~10.12~9.99~10.00~123456~61728~61728~"
                  "10.11~12~10.10~34~10.09~56~10.08~78~10.07~90~"
                  "10.12~11~10.13~22~10.14~33~10.15~44~10.16~55~"
                  "~20261216145958~0.13~1.30~10.23~9.87~10.12/123456/124567890~123456~12457~"
                  "0.45~8.76~~10.23~9.87~3.60~1234.56~2345.67~0.98~10.99~8.99~1.23~-1567~"
                  "10.11~4.17~4.60~~~3.60~12456.7890~0.0000~0~ ~GP-A~-8.54~-0.90~4.53~7.59~"
                  "0.48~9.63~7.56~-2.03~-2.53~-10.87~29350.1992~29352.1032~-32.79~-5.41~"
                  "-21.47~~~~~\";\n";
    }
    return answer;
}

void BM_ParseWholeMarketTencentAnswer(benchmark::State& state) {
    const std::string answer = TencentMarketAnswer();
    for (auto _ : state) {
        // Adds a figure from each of the two structures handed to the callback, so that both the
        // quote and its extras are used.
        double sum = 0;
        ForEachTencentQuote(answer, [&](const StockQuote& parsed, const QuoteExtras& extras) {
            sum += parsed.price + extras.limitUp;
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
    state.SetItemsProcessed(state.iterations() * kMarketSize);
}
BENCHMARK(BM_ParseWholeMarketTencentAnswer)->Unit(benchmark::kMillisecond);

// The simulated market's whole answer of either service: every line's
// figures differ, as a real answer's do (0: the first service, 1: the second).
void BM_ParseSimulatedMarket(benchmark::State& state) {
    const StockUniverse universe(1);
    const PriceModel model(universe);
    // The time string is a constant in the expected form, so the parsed result is dereferenced
    // without a test.
    const MarketMoment moment = MomentAt(*ParseMarketTime("2026-12-16 14:30:00"));
    std::string codes;
    for (const StockInfo& stock : universe.Stocks()) codes += stock.code + ",";
    // Chooses the form of the answer here and the matching parser in the loop; the two must agree.
    // Both forms are made from the same model, moment and codes.
    const bool second = state.range(0) == 1;
    const std::string answer =
        second ? TencentQuoteAnswer(model, moment, codes) : QuoteListAnswer(model, moment, codes);
    StockQuote quote;
    for (auto _ : state) {
        double sum = 0;
        // Tested once per pass and not per line, so the choice adds next to nothing to the time.
        if (second)
            ForEachTencentQuote(
                answer, [&](const StockQuote& parsed, const QuoteExtras&) { sum += parsed.price; });
        else
            ForEachQuoteLine(answer, quote, [&](const StockQuote& parsed) { sum += parsed.price; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
    // Counts the simulated universe's own stocks, since its size is not tied to kMarketSize.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * universe.Stocks().size()));
}
BENCHMARK(BM_ParseSimulatedMarket)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DirectoryLoadAndFindAll(benchmark::State& state) {
    TempFolder folder;
    std::string text;
    // Tab-separated code, name and industry. The names are all different, while i % 80 spreads the
    // stocks over 80 industries of 67 or 68 each.
    for (int i = 0; i < kMarketSize; ++i)
        text += CodeAt(i) + "\t" + Gbk("股票") + std::to_string(i) + "\t" + Gbk("行业") +
                std::to_string(i % 80) + "\r\n";
    const std::string path = folder.Write("gpid.dat", text);
    for (auto _ : state) {
        // A new directory each pass, so each one loads into an empty directory.
        StockDirectory directory;
        directory.Load(path);
        // Each lookup is for a listed code, in file order. CodeAt formats that code inside the
        // timing, so the figure covers loading, formatting and finding.
        for (int i = 0; i < kMarketSize; ++i) benchmark::DoNotOptimize(directory.Find(CodeAt(i)));
    }
    state.SetItemsProcessed(state.iterations() * kMarketSize);
}
BENCHMARK(BM_DirectoryLoadAndFindAll)->Unit(benchmark::kMillisecond);

}  // namespace
