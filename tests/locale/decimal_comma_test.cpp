// Everything the core writes as a number, in a process whose locale writes a
// decimal comma (as QApplication sets it from a German, French or Russian
// desktop): the figures must still have a point.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "base/gbk_text.h"
#include "base/text_utils.h"
#include "quote_list/watchlist.h"
#include "quotes/index_tickers.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"
#include "quotes/watch_entry.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/temp_folder.h"
#include "watchlist_window/stock_entry_form.h"

namespace {

TEST(DecimalCommaTest, TheLocaleReallyWritesACommaHere) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 9.5);
    EXPECT_STREQ(text, "9,5");
}

TEST(DecimalCommaTest, EntriesAmountsAndTickersKeepTheirPoint) {
    StockDirectory directory;
    std::string entry;
    ASSERT_TRUE(BuildWatchEntry("600000", "", "9.5", "11", directory, entry));
    EXPECT_EQ(entry, "sh600000#" + Gbk("股票名称") + "#9.50#11.00#");
    EXPECT_DOUBLE_EQ(LimitsOf(entry).lower, 9.5);

    EXPECT_EQ(GbkToUtf8(FormatAmount(-20000)), "-2.00万");
    EXPECT_EQ(GbkToUtf8(FormatAmount(1234.5)), "1234.50元");

    StockQuote quote;
    ASSERT_TRUE(quote.ParseQuoteLine(QuoteLine("sh000001", "10:00:00", 3100.5)));
    const std::string ticker = IndexTickerText(0, quote);
    EXPECT_EQ(GbkToUtf8(ticker).substr(0, 27), "沪指:\t3100.50000\t10.00000");
    EXPECT_EQ(LookOfIndexTicker(ticker).text.substr(ticker.find('\t') + 1, 7), "3100.50");
}

TEST(DecimalCommaTest, TheWatchlistFileRoundTrips) {
    TempFolder folder;
    const std::string path = folder / "gplist.ini";
    const std::string entry = "sh600000#" + Gbk("浦发银行") + "#9.50#11.25#";
    {
        Watchlist list(nullptr, nullptr, path);
        list.LoadWatchlist();
        list.AddEntry(entry);
    }
    Watchlist again(nullptr, nullptr, path);
    again.LoadWatchlist();
    ASSERT_EQ(again.Rows().RowCount(), 4);
    EXPECT_EQ(again.Rows().Text(3, kColName), entry);
    EXPECT_DOUBLE_EQ(LimitsOf(again.Rows().Text(3, kColName)).upper, 11.25);
}

}  // namespace

int main(int argc, char** argv) {
    // Not skipped when the locale is missing: ./test.sh's set-up makes it.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        std::fprintf(stderr,
                     "the locale de_DE.UTF-8 is missing (scripts/install-deps.sh makes it)\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
