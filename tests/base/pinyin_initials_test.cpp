// Pinyin initials of GBK characters: every reading of a Chinese character of
// GB2312 (level 2 too, which is not in pinyin order), letters as themselves.
#include "base/pinyin_initials.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace {

// Builds the expected bit set, with a at bit 0 and z at bit 25: "hx" sets bits 7 and 23. Takes
// lower-case letters only; an empty string gives 0.
std::uint32_t Letters(const char* letters) {
    std::uint32_t bits = 0;
    for (const char* c = letters; *c != '\0'; ++c) bits |= std::uint32_t{1} << (*c - 'a');
    return bits;
}

TEST(PinyinInitialsTest, EachCharacterHasTheInitialsOfItsReadings) {
    // A character with several readings has the initials of all of them, and full-width letters
    // count as letters. Signs, digits and characters outside GB2312, such as 豐, have none.
    const struct {
        const char* character;  // UTF-8
        const char* initials;
    } cases[] = {
        {"浦", "p"}, {"行", "hx"}, {"长", "cz"}, {"厦", "sx"}, {"重", "cz"}, {"乐", "ly"},
        {"鑫", "x"}, {"珈", "j"},  {"A", "a"},   {"z", "z"},   {"Ａ", "a"},  {"ｂ", "b"},
        {"*", ""},   {"7", ""},    {"豐", ""},   {"、", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InitialsAt(Gbk(c.character), 0), Letters(c.initials)) << c.character;
    }
    EXPECT_EQ(InitialsAt(std::string(1, '\xD2'), 0), 0u) << "a lead byte without its trail";
}

TEST(PinyinInitialsTest, OnlyLettersAreTakenAsInitials) {
    EXPECT_TRUE(IsInitialsQuery("pfYH"));
    EXPECT_FALSE(IsInitialsQuery("600"));
    EXPECT_FALSE(IsInitialsQuery("pf yh"));
    EXPECT_FALSE(IsInitialsQuery(""));
    // One character that is no letter spoils the whole query, although the p alone would fit.
    EXPECT_FALSE(MatchesInitials(Gbk("浦发银行"), "p1"));
}

// Here one reading is chosen per character: 行 gives H in both bank names, and 长 gives C in 长江.
// ASCII is kept as it stands, full-width letters become ASCII, and full-width digits and
// characters without initials are dropped.
TEST(PinyinInitialsTest, ANameGivesTheUsualReadingOfEachCharacter) {
    const struct {
        const char* name;  // UTF-8
        const char* initials;
    } cases[] = {
        {"浦发银行", "PFYH"},
        {"*ST康美", "*STKM"},
        {"万科Ａ", "WKA"},
        {"中国平安-W", "ZGPA-W"},
        {"TCL科技", "TCLKJ"},
        {"６００ＡＢ", "AB"},
        {"上证50ETF", "SZ50ETF"},
        {"招商银行", "ZSYH"},
        {"重庆啤酒", "CQPJ"},
        {"长江电力", "CJDL"},
        {"厦门象屿", "XMXY"},
        {"快乐8", "KL8"},
        {"", ""},
        {"、豐", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(InitialsOf(Gbk(c.name)), c.initials) << c.name;
}
}  // namespace
