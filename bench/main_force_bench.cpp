// Reading the six fund-flow pages of one feed cycle into a whole-market directory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "quotes/main_force_page.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"

namespace {

// Must exceed the codes the pages ask for: 6 pages of 500 rows use i from 0 to 2999, so each row
// names a stock that the directory was given.
constexpr int kStocks = 5400;
constexpr int kPages = 6;
constexpr int kPageSize = 500;

// Even i gives 600000 + i and odd i gives i itself, so 0 becomes 600000 and 1 becomes 000001. The
// sh or sz prefix of the directory text follows the same parity, so both must change together.
std::string ShortCodeAt(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "%06d", i % 2 ? i : 600000 + i);
    return code;
}

void BM_ApplySixFundFlowPages(benchmark::State& state) {
    TempFolder folder;
    std::string market;
    for (int i = 0; i < kStocks; ++i) market += (i % 2 ? "sz" : "sh") + ShortCodeAt(i) + "\tn\r\n";
    StockDirectory directory;
    directory.Load(folder.Write("gpid.dat", market));
    const std::string name = Gbk("浦发银行");
    std::vector<std::string> pages;
    for (int page = 0; page < kPages; ++page) {
        std::string text = "var eymKlJPK={pages:11,date:\"2026-12-16 15:00:00\",data:[";
        for (int i = page * kPageSize; i < (page + 1) * kPageSize; ++i) {
            text += "\"" + ShortCodeAt(i) + "," + name +
                    ",9.76,-0.41,165580000,8.42,263090000,13.38,-97510000,-4.96,"
                    "-80790000,-4.11,-84790000,-4.31\",";
        }
        text += "]}";
        pages.push_back(text);
    }
    // The pages and the directory are built once, outside the timing; each pass applies the same
    // rows to the same directory.
    for (auto _ : state) {
        for (const std::string& page : pages)
            benchmark::DoNotOptimize(ApplyMainForcePage(page, directory));
    }
    state.SetItemsProcessed(state.iterations() * kPages * kPageSize);
}
BENCHMARK(BM_ApplySixFundFlowPages)->Unit(benchmark::kMillisecond);

}  // namespace
