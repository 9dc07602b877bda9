// The discreet look: greys of the same lightness instead of colours, a sign
// before every rise, and names shortened to an alias or their initials.
#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "quotes/figure_colour.h"
#include "quotes/index_tickers.h"
#include "quotes/shown_names.h"
#include "quotes/ticker_lines.h"
#include "tests/support/discreet_look.h"
#include "tests/support/temp_folder.h"

namespace {

bool IsGrey(Rgb rgb) {
    return rgb.red == rgb.green && rgb.green == rgb.blue;
}

}  // namespace

// The first three checks need the standard look, so they must stay above the object that switches
// the discreet one on.
TEST(DiscreetLookTest, ColoursBecomeGreysOfTheirLightnessAndRisesShowASign) {
    EXPECT_EQ(ScreenColour(FigureColour::Red), (Rgb{255, 0, 0}));
    EXPECT_EQ(ScreenColour(FigureColour::Green, kDetailPalette), (Rgb{0, 128, 0}));
    EXPECT_EQ(RiseSign(1, 0), "");

    const DiscreetLookOn discreet;
    for (const FigurePalette& palette : {kListPalette, kDetailPalette}) {
        for (FigureColour colour : {FigureColour::Red, FigureColour::Green, FigureColour::Black})
            EXPECT_TRUE(IsGrey(ScreenColour(colour, palette)));
    }
    // Red and green stay apart, as dark and light greys; black stays black.
    EXPECT_EQ(ScreenColour(Rgb{255, 0, 0}), (Rgb{76, 76, 76}));
    // Both values agree with the usual lightness weights: red 0.299 x 255 = 76.2 gives 76, green
    // 0.587 x 128 = 75.1 gives 75.
    EXPECT_EQ(ScreenColour(Rgb{0, 128, 0}), (Rgb{75, 75, 75}));
    EXPECT_EQ(ScreenColour(Rgb{255, 255, 255}), (Rgb{255, 255, 255}));
    EXPECT_EQ(ScreenColour(FigureColour::Black), (Rgb{0, 0, 0}));

    // Only a value above its reference gets a sign. An equal one gets none, and neither does a
    // fall.
    const struct {
        double value, reference;
        const char* sign;
    } signs[] = {{1, 0, "+"}, {0.001, 0, "+"}, {0, 0, ""},
                 {-1, 0, ""}, {10.5, 10, "+"}, {9.5, 10, ""}};
    for (const auto& c : signs) EXPECT_EQ(RiseSign(c.value, c.reference), c.sign) << c.value;
}

TEST(DiscreetLookTest, AliasesAreTidiedKeptInTheirFileAndReadBack) {
    const TempFolder folder;
    const std::string path = folder / "gplist_alias.ini";
    StockAliases aliases(path);
    aliases.Load();
    EXPECT_EQ(aliases.Of("sh600000"), "") << "no file: no aliases";

    // The code is put in lower case, the outer spaces go, and so does the #, which would otherwise
    // end the field early in the file.
    EXPECT_TRUE(aliases.Set("SH600000", Gbk("  银#行 ")));
    // Ten characters are cut to eight. In GBK each of them takes two bytes, so a cut at an odd
    // byte would leave half a character.
    EXPECT_TRUE(aliases.Set("sz000001", Gbk("一二三四五六七八九十")));
    EXPECT_TRUE(aliases.Set("sh600036", "zs"));
    EXPECT_TRUE(aliases.Set("sh600036", ""));
    // Nothing is saved explicitly: the file already holds what the calls of Set left.
    EXPECT_EQ(GbkToUtf8(ReadWholeFile(path)), "sh600000#银行#\r\nsz000001#一二三四五六七八#\r\n");

    StockAliases again(path);
    again.Load();
    EXPECT_EQ(GbkToUtf8(again.Of("sh600000")), "银行");
    EXPECT_EQ(GbkToUtf8(again.Of("SZ000001")), "一二三四五六七八") << "cut at a character";
    EXPECT_EQ(again.Of("sh600036"), "") << "an empty alias drops the stock's";

    // Only the first line has both a code and an alias; the others are passed over.
    folder.Write("gplist_alias.ini", "sh600000#yh#\r\n#nocode#\r\nsz000002##\r\ngarbage\r\n");
    again.Load();
    EXPECT_EQ(again.Of("sh600000"), "yh");
    EXPECT_EQ(again.Of("sz000001"), "") << "Load replaces what was there";
    EXPECT_EQ(again.Of("sz000002"), "");
}

TEST(DiscreetLookTest, NamesShowAsAliasElseInitialsElseCode) {
    const TempFolder folder;
    // The aliases belong to the whole program, so the test puts its own in place and resets them
    // at the end.
    ProgramAliases() = StockAliases(folder / "gplist_alias.ini");
    ASSERT_TRUE(ProgramAliases().Set("sh600000", "AAA"));
    const std::string bank = Gbk("浦发银行");
    EXPECT_EQ(ShownName("sh600000", bank), bank) << "the standard look shows the name";

    const DiscreetLookOn discreet;
    EXPECT_EQ(ShownName("sh600000", bank), "AAA");
    // Without an alias each Chinese character gives its pinyin initial: Pu Fa Yin Hang becomes
    // PFYH. Latin letters and the star stay as they are, and a name that yields no initial falls
    // back to the code.
    EXPECT_EQ(ShownName("sh600001", bank), "PFYH");
    EXPECT_EQ(ShownName("sz000001", Gbk("*ST康美")), "*STKM");
    EXPECT_EQ(ShownName("sz000002", Gbk("、")), "sz000002");

    StockQuote quote;
    quote.name = bank;
    quote.price = 10.5;
    quote.prevClose = 10;
    EXPECT_EQ(TickerLineOf("sh600001", &quote).text, "PFYH  10.50  +5.00%");

    // The label is shortened too. The change is 3100.50 - 3080.25 = 20.25, and 20.25 / 3080.25
    // gives 0.66 %.
    const IndexTickerLook index = LookOfIndexTicker(Gbk("沪指:") + "\t3100.50\t3080.25\t");
    EXPECT_EQ(index.text, "HZ: 3100.50    +20.25    +0.66%");
    EXPECT_EQ(LookOfIndexTicker(Gbk("深指:") + "\t9000\t9100").text,
              "SZ: 9000.00    -100.00    -1.10%");
    // Without this, later tests in the same process would still find AAA for sh600000.
    ProgramAliases() = StockAliases();
}
