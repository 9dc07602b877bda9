/*
 * Checks how one line of the quote service becomes a quote record, and the helpers around it for
 * ratios, minute labels, stock codes and request addresses. Lines are built by hand, parsed, and
 * compared field by field. Parsing clears the record's figures first, even when the line is then
 * refused, so a record can be used again. The minute variant is the exception: it clears only on
 * request and stores only a line of its own minute.
 */
#include "quotes/stock_quote.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/gbk_text.h"
#include "base/text_utils.h"
#include "quotes/quote_list_request.h"
#include "quotes/stock_code.h"

namespace {

// A Shanghai line of today's service: 33 payload fields and a trailing comma.
std::string StockLine() {
    // Field 0 is the name and field 3 the price. From field 10 on come ten pairs of volume and
    // price, then date and time. In a pair the volume stands first.
    return "var hq_str_sh600000=\"" + Gbk("浦发银行") +
           ",10.00,9.90,10.10,10.20,9.80,10.09,10.10,1000,10100.00,"
           "100,10.09,200,10.08,300,10.07,400,10.06,500,10.05,"
           "600,10.10,700,10.11,800,10.12,900,10.13,1000,10.14,"
           "2026-12-16,14:59:58,00,\";";
}

}  // namespace

TEST(StockQuoteTest, ParsesAStockLine) {
    StockQuote quote;
    ASSERT_TRUE(quote.ParseQuoteLine(StockLine()));
    EXPECT_EQ(quote.code, "sh600000");
    EXPECT_EQ(GbkToUtf8(quote.name), "浦发银行");
    EXPECT_DOUBLE_EQ(quote.open, 10.00);
    EXPECT_DOUBLE_EQ(quote.prevClose, 9.90);
    EXPECT_DOUBLE_EQ(quote.price, 10.10);
    EXPECT_DOUBLE_EQ(quote.high, 10.20);
    EXPECT_DOUBLE_EQ(quote.low, 9.80);
    EXPECT_DOUBLE_EQ(quote.volume, 1000);
    EXPECT_DOUBLE_EQ(quote.amount, 10100);
    // Levels 0 and 9 are the first and last of the ten pairs, so a shift in the field numbers
    // would show at either end.
    EXPECT_DOUBLE_EQ(quote.levels[0].price, 10.09);
    EXPECT_EQ(quote.levels[0].volume, 100);
    EXPECT_DOUBLE_EQ(quote.levels[9].price, 10.14);
    EXPECT_EQ(quote.levels[9].volume, 1000);
    EXPECT_EQ(quote.time, "14:59:58");
    EXPECT_EQ(quote.updateCount, 1);
    char shown[32];
    // (10.10 - 9.90) / 9.90 is 0.0202, shown as 2.02 percent; the ratio itself is not multiplied
    // by a hundred.
    std::snprintf(shown, sizeof shown, "%.2f", quote.ChangeRatio() * 100);
    EXPECT_STREQ(shown, "2.02");
    EXPECT_EQ(QuoteLineMinute(StockLine()), "14:59");
}

TEST(StockQuoteTest, LinesOfOtherShapesParseOrAreRefused) {
    struct Case {
        std::string line;
        bool parses;
        const char* code;
        double price;
    };
    std::string manyFields = "var hq_str_sz000001=\"n";
    // Makes 150 fields, far more than a quote uses. Field i holds the number i, so the price must
    // read as 3 and the surplus must do no harm.
    for (int i = 1; i < 150; ++i) manyFields += "," + std::to_string(i);
    manyFields += "\";";
    // A pair of quotes is enough for a line to parse, even with nothing between them or no code
    // before them. A missing or single quote is refused. In the last case the price field is
    // 1e400, which is out of range for a double and reads as 0.
    const Case cases[] = {
        {"var hq_str_sh699999=\"\";", true, "sh699999", 0},
        {"var hq_str_sh000001=\"x,3000.1234,2990.0000,3010.5678,3020,2980,0,0,"
         "300000000,400000000000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2026-12-16,15:00:03,00,"
         "\";",
         true, "sh000001", 3010.5678},
        {"var "
         "hq_str_sz000001=\"n,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,"
         "27,"
         "28,29,2026-12-16,15:00:03,00,D|123|456\";",
         true, "sz000001", 3},
        {manyFields, true, "sz000001", 3},
        {"var hq_str_sys_auth=\"FAILED\";", true, "sys_auth", 0},
        {"var hq_str_rt_hkHSI=\"HSI,x\";", true, "rt_hkHSI", 0},
        {"=\"\"", true, "", 0},
        {"\"x\"", true, "", 0},
        {"no quotes at all", false, "", 0},
        {"var hq_str_sh600000=\"unterminated", false, "", 0},
        {"", false, "", 0},
        {"var hq_str_sh600000=\"n,abc,,1e400,-5\";", true, "sh600000", 0},
    };
    for (const Case& c : cases) {
        StockQuote quote;
        // A value no case expects, so a price that was not cleared can't pass unnoticed.
        quote.price = 99;
        EXPECT_EQ(quote.ParseQuoteLine(c.line), c.parses) << c.line;
        EXPECT_DOUBLE_EQ(quote.price, c.price) << "cleared before parsing: " << c.line;
        if (c.parses) {
            EXPECT_EQ(quote.code, c.code) << c.line;
        }
    }
}

// Numbers are read while the fields are cut; whatever a field holds, the
// result is the one ParseDouble and ParseInt give for it.
TEST(StockQuoteTest, EveryFieldReadsAsParseDoubleAndParseIntReadIt) {
    // The list covers plain decimals, signs, missing digits, trailing letters, numbers of 15 and
    // 16 digits, and values just outside the 32-bit range, where a quick reading of digits might
    // differ from the full one.
    const char* fields[] = {"10.120",
                            "-3.5",
                            "7",
                            "0",
                            "-0",
                            ".5",
                            "5.",
                            "",
                            "-",
                            ".",
                            " 12.5",
                            "+4.25",
                            "1e3",
                            "12abc",
                            "10.1.2",
                            "abc",
                            "inf",
                            "0x1A",
                            "123456789012345",
                            "1234567890123456",
                            "99999999999.99",
                            "-2147483649",
                            "2147483648",
                            "3.000000000000001"};
    for (const char* text : fields) {
        SCOPED_TRACE(text);
        std::string line = "var hq_str_sz000001=\"n";
        // Puts the same text into fields 1 to 30 and a time into field 31, so each price and
        // volume of the record is read from the text under test.
        for (int i = 1; i < 32; ++i) line += std::string(",") + (i == 31 ? "15:00:00" : text);
        line += "\";";
        StockQuote quote;
        ASSERT_TRUE(quote.ParseQuoteLine(line));
        const double number = ParseDouble(text);
        // Compared with EXPECT_EQ and not a tolerance: both ways of reading must give the very
        // same double.
        for (const double value : {quote.open, quote.prevClose, quote.price, quote.high, quote.low,
                                   quote.volume, quote.amount, quote.levels[4].price})
            EXPECT_EQ(value, number);
        // Level volumes are whole numbers and follow ParseInt, while the day's volume above
        // follows ParseDouble.
        EXPECT_EQ(quote.levels[9].volume, ParseInt(text));
    }
}

TEST(StockQuoteTest, MinuteSlotsStoreOnlyTheirOwnLabel) {
    StockQuote slot;
    // In a minute slot the code field holds the minute's label in place of a stock code.
    slot.code = "14:59";
    slot.price = 5;
    // The line is of 14:59, so it doesn't fit the label 14:58. The result is still true: it tells
    // that the line could be read, not that it was stored.
    EXPECT_TRUE(slot.ParseQuoteLineAt(StockLine(), "14:58", false));
    EXPECT_DOUBLE_EQ(slot.price, 5) << "another label stores nothing";
    EXPECT_EQ(slot.updateCount, 0);
    EXPECT_TRUE(slot.ParseQuoteLineAt(StockLine(), "14:59", false));
    EXPECT_DOUBLE_EQ(slot.price, 10.10);
    EXPECT_EQ(slot.code, "14:59") << "the label stays";
    // With the last argument true the slot is cleared before the labels are compared, so a line of
    // another minute leaves it empty.
    EXPECT_TRUE(slot.ParseQuoteLineAt(StockLine(), "14:58", true));
    EXPECT_DOUBLE_EQ(slot.price, 0) << "cleared first";
    EXPECT_FALSE(slot.ParseQuoteLineAt("garbage", "14:59", false));

    StockQuote copy;
    copy.code = "sz000001";
    // CopyFrom takes over the figures and the name but leaves the target's own code.
    copy.CopyFrom(slot);
    EXPECT_EQ(copy.code, "sz000001");
    EXPECT_EQ(copy.updateCount, slot.updateCount);
    EXPECT_EQ(copy.name, slot.name);
}

TEST(StockQuoteTest, RatiosWithoutAPreviousCloseAreZero) {
    StockQuote quote;
    quote.price = 10;
    quote.open = 9;
    EXPECT_EQ(quote.ChangeRatio(), 0);
    EXPECT_EQ(quote.OpenChangeRatio(), 0);
    // With a previous close of 8 and an open of 9 the ratio is (9 - 8) / 8 = 0.125. Before this
    // line the close was 0 and the division had to be avoided.
    quote.prevClose = 8;
    EXPECT_DOUBLE_EQ(quote.OpenChangeRatio(), 0.125);
}

TEST(StockCodeTest, TypedCodesAndRequests) {
    // A leading 6 gives Shanghai; the 1 and the 9 tried here give Shenzhen.
    EXPECT_EQ(ToStockCode("600000"), "sh600000");
    EXPECT_EQ(ToStockCode("100000"), "sz100000");
    EXPECT_EQ(ToStockCode("900000"), "sz900000");
    for (const char* good : {"sh600000", "sz000001", "sh000001"})
        EXPECT_TRUE(IsWellFormedStockCode(good));
    for (const char* bad : {"SH600000", "sh60000x", "sh6000001", "sx600000", "", "sh 60000"})
        EXPECT_FALSE(IsWellFormedStockCode(bad)) << bad;
    EXPECT_EQ(QuoteListRequest("http://h", {"sh000001", "sz399001", "sh600000"}),
              "http://h/list=sh000001,sz399001,sh600000");
    // An empty list still gives an address, so a caller that wants no request must check for it
    // beforehand.
    EXPECT_EQ(QuoteListRequest("http://h", {}), "http://h/list=");
}
