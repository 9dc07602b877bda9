// Parsing a whole-market answer (line by line with LineReader, as the poll
// does, and with the hall's ForEachQuoteLine), and loading and searching the
// stock directory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"
#include "stock_hall/quote_answer.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kMarketSize = 5400;

std::string CodeAt(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "%s%06d", i % 2 ? "sz" : "sh", i % 2 ? i : 600000 + i);
    return code;
}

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
    std::vector<StockQuote> quotes(kMarketSize);
    for (auto _ : state) {
        LineReader reader;
        reader.SetText(answer);
        std::string line;
        std::size_t i = 0;
        while (reader.NextRawLine(line) == 0 && i < quotes.size()) quotes[i++].ParseQuoteLine(line);
        benchmark::DoNotOptimize(quotes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
    state.SetItemsProcessed(state.iterations() * kMarketSize);
}
BENCHMARK(BM_ParseWholeMarketAnswer)->Unit(benchmark::kMillisecond);

void BM_ParseWholeMarketAnswerInPlace(benchmark::State& state) {
    const std::string answer = MarketAnswer();
    StockQuote quote;
    for (auto _ : state) {
        double sum = 0;
        ForEachQuoteLine(answer, quote, [&](const StockQuote& parsed) { sum += parsed.price; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
    state.SetItemsProcessed(state.iterations() * kMarketSize);
}
BENCHMARK(BM_ParseWholeMarketAnswerInPlace)->Unit(benchmark::kMillisecond);

void BM_DirectoryLoadAndFindAll(benchmark::State& state) {
    TempFolder folder;
    std::string text;
    for (int i = 0; i < kMarketSize; ++i)
        text += CodeAt(i) + "\t" + Gbk("股票") + std::to_string(i) + "\t" + Gbk("行业") +
                std::to_string(i % 80) + "\r\n";
    const std::string path = folder.Write("gpid.dat", text);
    for (auto _ : state) {
        StockDirectory directory;
        directory.Load(path);
        for (int i = 0; i < kMarketSize; ++i) benchmark::DoNotOptimize(directory.Find(CodeAt(i)));
    }
    state.SetItemsProcessed(state.iterations() * kMarketSize);
}
BENCHMARK(BM_DirectoryLoadAndFindAll)->Unit(benchmark::kMillisecond);

}  // namespace
