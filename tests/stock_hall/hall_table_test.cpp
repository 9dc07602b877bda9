// The hall's records from answers of the quote service, and their rows.
#include "stock_hall/hall_table.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "quote_list/figure_columns.h"
#include "quotes/stock_directory.h"
#include "tests/stock_hall/hall_test_records.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/temp_folder.h"

namespace {

// Follows the hall's data from the text of a quote answer to the cells of a row. HallRecordsOf
// parses the answer and adds industries from a directory snapshot and, where given, the day's
// figures. HallTable's Append turns the records into rows, and ApplyFigures fills in figures that
// arrive later and tells which rows changed. The tests read the cells through Rows.
TEST(HallTableTest, AnAnswerGivesARecordForEveryNamedStockInOrder) {
    TempFolder folder;
    StockDirectory directory;
    directory.Load(folder.Write(
        "gpid.dat", "sh600000\t" + Gbk("浦发银行") + "\t" + Gbk("银行") + "\r\nsz000002\tX\t\r\n"));
    // The stocks stand here in another order than in the directory, because the records must
    // follow the answer. The empty quote, the HTML line and the auth line between them give no
    // record.
    const std::string answer = QuoteLine("sz000002", "14:59:58", 7.5) +
                               "\nvar hq_str_sh699999=\"\";\n" + "<html>not a quote</html>\r\n" +
                               "var hq_str_sys_auth=\"FAILED\";\n" +
                               QuoteLine("sh600000", "14:59:58", 10.5) + "\r\n" +
                               QuoteLine("sz300999", "14:59:58", 3) + "\n";
    const std::vector<HallRecord> records = HallRecordsOf(answer, *directory.Content());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].code, "sz000002");
    EXPECT_EQ(records[0].industry, "") << "its directory entry has none";
    EXPECT_DOUBLE_EQ(records[0].price, 7.5);
    EXPECT_EQ(records[1].code, "sh600000");
    EXPECT_EQ(records[1].name, Gbk("浦发银行"));
    EXPECT_EQ(records[1].industry, Gbk("银行"));
    EXPECT_DOUBLE_EQ(records[1].prevClose, 10);
    EXPECT_EQ(records[2].code, "sz300999");
    EXPECT_EQ(records[2].industry, "") << "a code the directory lacks";
}

TEST(HallTableTest, RowsShowFiguresOnlyForStocksThatTraded) {
    HallRecord traded = Record("sh600000", "浦发银行", 10.5, 10, 10.8, "银行");
    traded.open = 10.1;
    traded.low = 9.96;
    traded.volume = 1000;
    traded.amount = 10234;
    // Record sets the open to the previous close, so this stock has 7.2 in both although it did
    // not trade.
    HallRecord halted = Record("sz000002", "万科Ａ", 0, 7.2, 0);
    HallRecord noPreviousClose = Record("sh688999", "新股", 30, 0, 31);
    // 13225 over 1150 would give an average of 11.50 beside a price of 3239.48, so the cell has to
    // stay empty.
    HallRecord index = Record("sh000001", "上证指数", 3239.48, 3276.76, 3288.39);
    index.volume = 1150;
    index.amount = 13225;
    const HallTable table = TableOf({traded, halted, noPreviousClose, index});
    const QuoteRowTable& rows = table.Rows();
    ASSERT_EQ(rows.RowCount(), 4);
    // The change is 10.5 against 10, so 5.00, and the average is 10234 / 1000 = 10.234, shown as
    // 10.23. The name cell holds code#name, and the empty cell before the industry is the main
    // force, which no quote supplies.
    const std::vector<std::string> expected = {" ",     "sh600000",  "sh600000#" + Gbk("浦发银行"),
                                               "10.50", "5.00",      "10.00",
                                               "10.80", "9.96",      "10.23",
                                               "",      Gbk("银行"), "10.10"};
    for (int column = 0; column < kHallColumns; ++column)
        EXPECT_EQ(rows.Text(0, column), expected[static_cast<std::size_t>(column)]) << column;
    // Without a trade even the known previous close and open of 7.2 stay hidden. The industry is
    // skipped because it is no figure.
    for (int column = kColPrice; column <= kColOpen; ++column) {
        if (column == kColIndustry) continue;
        EXPECT_EQ(rows.Text(1, column), "") << column;
    }
    EXPECT_EQ(rows.Text(1, kColName), "sz000002#" + Gbk("万科Ａ"));
    EXPECT_EQ(rows.Text(2, kColChange), "") << "no change without a previous close";
    EXPECT_EQ(rows.Text(2, kColPrice), "30.00");
    EXPECT_EQ(rows.Text(2, kColAverage), "") << "no average without a volume";
    EXPECT_EQ(rows.Text(3, kColPrice), "3239.48");
    EXPECT_EQ(rows.Text(3, kColAverage), "") << "an index's amount over its volume is no price";
}

// Limits by the board's rule from the quote; the second service's figures,
// with the quotes or after them, fill their columns.
TEST(HallTableTest, TheDaysFiguresFillTheirColumnsWithOrAfterTheQuotes) {
    // Left empty on purpose: the limits and figures do not depend on a directory entry.
    StockDirectory directory;
    const std::string answer =
        QuoteLine("sh600000", "14:59:58", 10.5) + "\n" + QuoteLine("sz300001", "14:59:58", 10.5);
    HallTable table;
    table.Append(
        HallRecordsOf(answer, *directory.Content(), {{"sh600000", 11.02, 8.98, 1.25, 0.5}}));
    const QuoteRowTable& rows = table.Rows();
    // Looks the columns up by key, so the check does not depend on where they stand in the row.
    const auto cells = [&](int row) {
        std::vector<std::string> texts;
        for (const char* key :
             {kLimitUpColumnKey, kLimitDownColumnKey, kVolumeRatioColumnKey, kTurnoverColumnKey})
            texts.push_back(rows.Text(row, rows.ColumnOfKey(key)));
        return texts;
    };
    using Texts = std::vector<std::string>;
    // The given limits 11.02 and 8.98 are shown as they are, not worked out from the quote.
    EXPECT_EQ(cells(0), (Texts{"11.02", "8.98", "1.25", "0.50%"}));
    // Without given figures the limits are worked out: 20% around a previous close of 10 is 12.00
    // and 8.00. Ratio and turnover cannot be derived and stay empty.
    EXPECT_EQ(cells(1), (Texts{"12.00", "8.00", "", ""}));

    // A limit of 0 means not known and must not overwrite the 12.00 and 8.00 already there.
    // sh600999 has no row and is passed over, so only row 1 is reported.
    EXPECT_EQ(table.ApplyFigures({{"sz300001", 0, 0, 2.5, 3.1}, {"sh600999", 11, 9, 1, 1}}),
              std::vector<int>{1});
    EXPECT_EQ(cells(1), (Texts{"12.00", "8.00", "2.50", "3.10%"}));
    EXPECT_EQ(table.At(1).figures.volumeRatio, 2.5);
    // The same figures a second time change no cell, so no row is reported.
    EXPECT_EQ(table.ApplyFigures({{"sz300001", 0, 0, 2.5, 3.1}}), std::vector<int>{});
}

}  // namespace
