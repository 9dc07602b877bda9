// Trades through a CSV file: the exact values come back, and every line that
// cannot be read is reported with why.
#include "portfolio/trade_csv.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

// The sum 0.1 + 0.2 is not the double nearest to 0.3, so an export rounded to a few digits would
// fail the exact comparison below. At the same time 10.123 must be written just so, without a tail
// of digits.
TEST(TradeCsvTest, ExportedTradesComeBackExactly) {
    const std::vector<Trade> trades = {
        {"sh600000", "2024-03-15", "09:31:05", TradeSide::Buy, 10.123, 1000, 5.10253},
        {"sz000001", "2024-03-15", "14:59:59", TradeSide::Sell, 0.1 + 0.2, 37, 0},
        {"sz300750", "2024-03-16", "10:00:00", TradeSide::Buy, 100000, 100, 260},
    };
    const std::string csv = ExportTradesCsv(trades);
    EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "代码,日期,时间,买卖,价格,数量,费用\r\n");
    EXPECT_NE(csv.find("sh600000,2024-03-15,09:31:05,买入,10.123,1000,5.10253\r\n"),
              std::string::npos);
    const TradesCsv read = ReadTradesCsv(csv);
    EXPECT_TRUE(read.skipped.empty());
    ASSERT_EQ(read.trades.size(), trades.size());
    for (std::size_t i = 0; i < trades.size(); ++i) {
        EXPECT_EQ(read.trades[i].trade, trades[i]) << i;
        EXPECT_EQ(read.trades[i].line, static_cast<int>(i) + 2);
    }
}

TEST(TradeCsvTest, UnreadableLinesAreReportedWithWhy) {
    const std::string text =
        "\xEF\xBB\xBF代码,日期,时间,买卖,价格,数量,费用\r\n"
        "SH600000, 2024-03-15 ,\"09:30:00\",卖,10.5,100,5\r\n"
        "\r\n"
        "sh600000,2024-03-15,09:30:00,买入,10.5,100\n"
        "600000,2024-03-15,09:30:00,买入,10.5,100,5\n"
        "sh600000,2024-02-30,09:30:00,买入,10.5,100,5\n"
        "sh600000,2024-03-15,9:30,买入,10.5,100,5\n"
        "sh600000,2024-03-15,09:30:00,融资,10.5,100,5\n"
        "sh600000,2024-03-15,09:30:00,买入,0,100,5\n"
        "sh600000,2024-03-15,09:30:00,买入,10.5,1.5,5\n"
        "sh600000,2024-03-15,09:30:00,买入,10.5,100,-5\n"
        "sh000001,2024-03-15,09:30:00,买入,3000,100,5\n";
    const TradesCsv read = ReadTradesCsv(text);
    ASSERT_EQ(read.trades.size(), 1u);
    EXPECT_EQ(read.trades[0].trade,
              (Trade{"sh600000", "2024-03-15", "09:30:00", TradeSide::Sell, 10.5, 100, 5}));
    const std::vector<std::pair<int, std::string>> expected = {{4, "不足7项"},
                                                               {5, "代码应为sh或sz加6位数字"},
                                                               {6, "日期应为YYYY-MM-DD"},
                                                               {7, "时间应为HH:MM:SS"},
                                                               {8, "买卖应为买入或卖出"},
                                                               {9, "价格不对"},
                                                               {10, "数量应为正整数"},
                                                               {11, "费用不对"},
                                                               {12, "指数不能交易"}};
    ASSERT_EQ(read.skipped.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.skipped[i].line, expected[i].first);
        EXPECT_EQ(read.skipped[i].why, expected[i].second) << read.skipped[i].text;
    }
    // The text is kept without its line ending, ready to be shown beside the reason.
    EXPECT_EQ(read.skipped[0].text, "sh600000,2024-03-15,09:30:00,买入,10.5,100");
}

// Spreadsheets here save CSV as GBK.
TEST(TradeCsvTest, AGbkFileIsReadToo) {
    // The side is the field at risk: its two characters have other bytes in GBK than in UTF-8, so
    // without conversion 买入 would not be recognised and the line would be skipped.
    const TradesCsv read =
        ReadTradesCsv(Gbk("代码,日期,时间,买卖,价格,数量,费用\r\n"
                          "sz000001,2024-03-15,10:00:00,买入,9.5,200,5\r\n"));
    ASSERT_EQ(read.trades.size(), 1u);
    EXPECT_EQ(read.trades[0].trade.side, TradeSide::Buy);
    EXPECT_TRUE(read.skipped.empty());
}
