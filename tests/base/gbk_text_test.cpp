#include "base/gbk_text.h"

#include <gtest/gtest.h>

// "浦发银行" and other names are GBK inside; some GBK characters carry 'S' (0x53)
// or 'T' (0x54) as trail byte, which a byte-wise search would take for letters.
TEST(GbkTextTest, FindRespectsCharacterBoundaries) {
    const std::string name = Gbk("软件");   // 软 = C8 ED, 件 = BC FE
    const std::string trailS = "\xB0\x53";  // a character whose trail byte is 'S'
    const std::string trailT = "\xB0\x54";
    EXPECT_EQ(GbkFind(trailS + trailT, "ST"), std::string::npos);
    EXPECT_EQ(GbkFind(trailS + "ST", "ST"), 2u);
    EXPECT_TRUE(GbkContains("*ST" + name, "ST"));
    EXPECT_FALSE(GbkContains(name + trailS + "T", "ST"));
    EXPECT_EQ(GbkFind("abcabc", "abc", 1), 3u);
    EXPECT_EQ(GbkFind("abc", ""), 0u);
}

TEST(GbkTextTest, LowerCasingAndComparisonTouchOnlyAscii) {
    const std::string trailA = "\xB0\x41";  // trail byte 'A' must stay upper case
    EXPECT_EQ(GbkAsciiLower("SH600000" + trailA), "sh600000" + trailA);
    EXPECT_EQ(GbkCompareNoCase("SZ000001", "sz000001"), 0);
    EXPECT_LT(GbkCompareNoCase("sh600000", "SZ000001"), 0);
    EXPECT_LT(GbkCompareNoCase("a", Gbk("啊")), 0) << "GBK byte order puts ASCII first";
    EXPECT_NE(GbkCompareNoCase(trailA, "\xB0\x61"), 0);
    EXPECT_LT(GbkCompareNoCase("ab", "abc"), 0);
}

TEST(GbkTextTest, TrimsAsciiWhiteSpaceOnly) {
    EXPECT_EQ(TrimAscii(" \t\r\n\v\f x y \r\n"), "x y");
    EXPECT_EQ(TrimAscii("   "), "");
    const std::string wide = Gbk("　股");  // a full-width blank is a character, not white space
    EXPECT_EQ(TrimAscii(wide), wide);
}

TEST(GbkTextTest, ConvertsAtTheEdgesAndReplacesWhatItCannotTake) {
    EXPECT_EQ(Gbk("浦发银行"), "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0");
    EXPECT_EQ(GbkToUtf8("\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0"), "浦发银行");
    EXPECT_EQ(Utf8ToGbk("a\xFF"
                        "b"),
              "a?b")
        << "invalid UTF-8";
    EXPECT_EQ(Utf8ToGbk("x😀y"), "x?y") << "not in GBK";
    EXPECT_EQ(GbkToUtf8("a\xFF"), "a\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8("\x81\x30\x81\x30"), "\xC2\x80") << "a four-byte GB18030 character";
    EXPECT_EQ(GbkToUtf8(""), "");
    const std::string big(100000, 'a');
    EXPECT_EQ(GbkToUtf8(big), big);
}
