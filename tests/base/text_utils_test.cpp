/*
 * Table tests of the text helpers: amounts with their Chinese units, index codes, URL encoding,
 * placeholders and number parsing. FormatAmount returns GBK, so its results are converted to UTF-8
 * before they are compared.
 */
#include "base/text_utils.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

TEST(TextUtilsTest, FormatAmountPicksItsUnit) {
    struct Case {
        double yuan;
        const char* shown;
    };
    // The size without its sign picks the unit: 万 from 6000, 亿 from 100000000. The choice comes
    // before rounding, so 99999999 shows as 10000.00万 and not as 1.00亿.
    const Case cases[] = {
        {0, "0.00元"},        {5999.99, "5999.99元"},   {6000, "0.60万"},
        {-6000, "-0.60万"},   {99999999, "10000.00万"}, {100000000, "1.00亿"},
        {-2.5e9, "-25.00亿"}, {-1.5, "-1.50元"},
    };
    for (const Case& c : cases) EXPECT_EQ(GbkToUtf8(FormatAmount(c.yuan)), c.shown) << c.yuan;
    // A figure far beyond any real one still comes out whole: all 293 digits
    // of 1e292 (the nearest double) before the point.
    const std::string huge = GbkToUtf8(FormatAmount(1e300));
    // The 3 stands for the point and two decimals.
    EXPECT_EQ(huge.size(), 293u + 3 + std::string("亿").size());
    EXPECT_EQ(huge.substr(0, 20), "10000000000000000132");
    EXPECT_EQ(huge.substr(huge.size() - 13), "5510656.00亿");
}

TEST(TextUtilsTest, IndexCodes) {
    // The code may stand anywhere in the text, but its case and market prefix count: sh000001 is
    // an index, sz000001 is not.
    for (const char* code : {"sh000001", "sz399001", "sz399006", "sz399005", "xsh000001x"})
        EXPECT_TRUE(IsIndexCode(code)) << code;
    for (const char* code : {"sz000001", "sh600000", "sz300001", "SH000001", ""})
        EXPECT_FALSE(IsIndexCode(code)) << code;
}

TEST(TextUtilsTest, UrlEncodeEscapesEverythingButLettersAndDigits) {
    EXPECT_EQ(UrlEncode("aZ09 -_.~"), "aZ09%20%2D%5F%2E%7E");
    EXPECT_EQ(UrlEncode(" " + Gbk("股")), "%20%B9%C9");
    // The explicit length keeps the NUL in the string, and it is escaped like other bytes.
    EXPECT_EQ(UrlEncode(std::string("\0\xFF", 2)), "%00%FF");
}

TEST(TextUtilsTest, ReplacePlaceholderReplacesEveryOccurrenceOnce) {
    struct Case {
        std::string text, placeholder, value, replaced;
    };
    // The inserted value is not searched again; otherwise the third case, whose value contains its
    // own placeholder, would never end.
    const Case cases[] = {
        {"/a/***ID***?c=***ID***", "***ID***", "sh600000", "/a/sh600000?c=sh600000"},
        {"***S_ID******ID***", "***ID***", "x", "***S_ID***x"},
        {"***ID***", "***ID***", "<***ID***>", "<***ID***>"},
        {"no mark", "***ID***", "x", "no mark"},
        {"***TM***", "***TM***", "", ""},
    };
    // Copied, not referenced, because ReplacePlaceholder changes the text in place.
    for (Case c : cases) {
        ReplacePlaceholder(c.text, c.placeholder, c.value);
        EXPECT_EQ(c.text, c.replaced) << c.placeholder << " in " << c.text;
    }
}

TEST(TextUtilsTest, NumbersParseLikeTheCLibraryWithoutTheLocale) {
    struct Case {
        const char* text;
        double value;
    };
    // Parsing stops at the first character that does not fit, and a number too large for a double
    // gives 0, unlike ParseInt, which stops at the limits of int.
    const Case cases[] = {{"10.50", 10.5}, {"  -3.25x", -3.25}, {"", 0},     {"abc", 0},
                          {"+7", 7},       {"1e3", 1000},       {".5", 0.5}, {"1e999", 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseDouble(c.text), c.value) << c.text;
    EXPECT_EQ(ParseInt("  1200 "), 1200);
    EXPECT_EQ(ParseInt("12.9"), 12);
    EXPECT_EQ(ParseInt("x"), 0);
    EXPECT_EQ(ParseInt("99999999999"), 2147483647);
    EXPECT_EQ(ParseInt("-99999999999999999999999"), -2147483647 - 1);
}
