// The monitoring file and the snapshot qvmarket writes for a day, read as the
// analysis tools read them.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "quotes/stock_quote.h"
#include "tests/market/test_market.h"
#include "tests/support/market_process.h"
#include "tests/support/temp_folder.h"
#include "tools/market/day_files.h"
#include "tools/market/quote_lines.h"

namespace {

int RunMarket(const std::string& arguments) {
    return std::system((MarketProcess::Program() + " --seed 7 " + arguments).c_str());
}

}  // namespace

// The stocks of a directory that lists every 25th stock of the market
// backwards, and one the market lacks.
TEST(DayFilesTest, MonitoringFileHoldsEveryStockMinuteByMinuteInDirectoryOrder) {
    const TempFolder folder;
    std::vector<const StockInfo*> stocks;  // the model's own: it knows them by address
    std::vector<StockInfo> listed;
    const auto& market = TestModel().Universe().Stocks();
    for (std::size_t i = 0; i < market.size(); i += 25) {
        stocks.insert(stocks.begin(), &market[i]);
        listed.insert(listed.begin(), market[i]);
    }
    StockInfo unknown;
    unknown.code = "sh699999";
    listed.insert(listed.begin() + 3, unknown);
    folder.Write("gpid.dat", DirectoryText(listed));
    ASSERT_EQ(RunMarket("--directory " + folder / "gpid.dat" + " --write-monitoring " +
                        folder / "gpdata3" + " 20261216"),
              0);
    std::ifstream file(folder / ("gpdata3/" + MonitoringFileName("20261216")), std::ios::binary);
    ASSERT_TRUE(file);
    EXPECT_EQ(MonitoringFileName("20261216"), "股票监测列表_20261216_1500.txt");

    // Every line parses; the stocks follow the directory, each with its
    // minutes in order: the minute history the server gives after the close.
    const MarketMoment close = MomentOf("2026-12-16 16:00:00");
    std::size_t lines = 0, stock = 0;
    int label = 0;
    std::string line, block;
    StockQuote quote;
    while (std::getline(file, line)) {
        ++lines;
        ASSERT_LT(stock, stocks.size()) << line;
        ASSERT_TRUE(quote.ParseQuoteLine(line)) << line;
        ASSERT_EQ(quote.code, stocks[stock]->code) << lines;
        ASSERT_EQ(quote.time.substr(0, 5), LabelText(label)) << lines;
        EXPECT_GT(quote.price, 0) << line;
        block += line + '\n';
        if (++label < kMinuteCount) continue;
        EXPECT_EQ(block, MinuteHistoryAnswer(TestModel(), *stocks[stock], close))
            << stocks[stock]->code;
        block.clear();
        label = 0;
        ++stock;
    }
    EXPECT_EQ(lines, stocks.size() * kMinuteCount);
    EXPECT_EQ(label, 0);
}

TEST(DayFilesTest, SnapshotHoldsEveryStockAtTheClose) {
    const TempFolder folder;
    // A Saturday's snapshot holds Friday's close, as the service answers then.
    ASSERT_EQ(RunMarket("--write-snapshot " + folder / "gpdata2" + " 20261219"), 0);
    std::string expected;
    for (const StockInfo& stock : TestModel().Universe().Stocks())
        AppendQuoteLine(TestModel().Quote(stock, MomentOf("2026-12-18 15:00:00")), expected);
    const std::string text = folder.Read("gpdata2/股票监测列表_20261219.txt");
    EXPECT_EQ(text, expected);
    StockQuote quote;
    ASSERT_TRUE(quote.ParseQuoteLine(text.substr(0, text.find('\n'))));
    EXPECT_EQ(quote.time, "15:00:00");

    EXPECT_NE(RunMarket("--write-snapshot " + folder.Path() + " 20261332 2>/dev/null"), 0);
    EXPECT_NE(RunMarket("--write-snapshot /proc/qv 20261216 2>/dev/null"), 0);
}
