// The library keeps figures, not lines: what it keeps must read back exactly
// as the lines' text reads, whatever form the numbers take, and a day loads
// the same from its plain file and from its compressed one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/low_drop_screening.h"
#include "analysis/minute_library.h"
#include "common/compressed_lines_file.h"
#include "recording/monitoring_files.h"
#include "tests/analysis/analysis_fixtures.h"
#include "tests/support/market_process.h"

namespace {

// A line whose prices (fields 1-5) or whose volume and amount (8-9) are all
// one text.
std::string LineWithFields(int minute, const std::string& field, bool prices) {
    // The name is field 0, so i is the field's number in the line. Fields 6 and 7 stay at 1; of
    // the two other groups one gets the text under test and the other a plain number. With "-3.5"
    // and prices true the payload starts as the name, five times -3.5, then 1,1,100,100.
    std::string payload = Gbk("浦发银行");
    for (int i = 1; i <= 9; ++i) {
        const bool price = i <= 5;
        payload += "," + (i == 6 || i == 7  ? std::string("1")
                          : price == prices ? field
                          : price           ? std::string("10.00")
                                            : std::string("100"));
    }
    // Minutes count from 10:00, so 75 gives 11:15. A caller must not pass more than 90, because
    // 11:30 is the last morning minute that has a slot.
    const std::string hour = minute < 60 ? "10:" : "11:";
    minute %= 60;
    const std::string time = hour + (minute < 10 ? "0" : "") + std::to_string(minute) + ":00";
    return "var hq_str_sh600000=\"" + payload + ",100,10.00,2026-12-16," + time + ",00\";";
}

TEST(MinuteFiguresTest, StoredFiguresAreWhatTheTextReadsInEveryForm) {
    const std::vector<std::string> fields = {
        "10.01",
        "0",
        "",
        "-3.5",
        "-0",
        "-0.00",
        "+7.25",
        " 8.5",
        "12.34567",
        "5.",
        ".5",
        "-",
        "1e3",
        "inf",
        "nan",
        "214748.36",
        "999999.99",
        "12abc",
        "0007.50",
        "123456789012345",
        "1234567890123456",
        "9999999999999999999999",
        "-0.5",
        "12345678.9876",
        "3281.2502",
        "4.860",
        "18446744073709551616",
        "2147483647",
    };
    std::vector<std::string> lines;
    // Each text is tried in both groups, in minutes i and i + 30, so that no line overwrites the
    // slot of another: the 28 texts take 10:00 to 10:27 and 10:30 to 10:57. The list has room for
    // 30 texts; a 31st would put its first line on 10:30, which is taken.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        lines.push_back(LineWithFields(static_cast<int>(i), fields[i], true));
        lines.push_back(LineWithFields(static_cast<int>(i + 30), fields[i], false));
    }
    // Lines whose payload is cut short: the missing fields read as 0.
    lines.push_back("var hq_str_sh600000=\"" + Gbk("浦发银行") + ",10.5,10.1,10.7\"; 13:40:00");
    // Here even the first comma is missing. The time stands behind the closing quote, since
    // without one the line would have no slot to go to.
    lines.push_back("var hq_str_sh600000=\"x\"; 13:41:00");

    TempFolder folder;
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    CompressedLinesFile compressed(folder / "m.txt.zst");
    for (const std::string& line : lines) compressed.Add(line);
    ASSERT_TRUE(compressed.Commit());
    StockDirectory directory;
    LoadFourStocks(directory);
    // Both files hold the same lines, and each is read into a fresh library, so figures left by
    // the first cannot hide a gap in the second.
    for (const std::string& path : {folder.Write("m.txt", text), folder / "m.txt.zst"}) {
        MinuteLibrary library;
        library.ResetWithDirectory(directory);
        ASSERT_TRUE(library.AddFile(path));
        const StockMinutes& series = library.Series(0);
        // The expected figures come from the text of the line itself, cut and read anew, not from
        // constants. A new form of number therefore needs only an entry in the list above.
        for (const std::string& line : lines) {
            MinuteLine parts;
            ASSERT_TRUE(CutMinuteLine(line, parts));
            const int slot = MinuteSlotOf(parts.minute);
            ASSERT_TRUE(series.Stored(slot)) << path << " " << slot << " " << parts.minute;
            EXPECT_TRUE(series.Figures(slot).SameAs(FiguresOf(parts.payload)))
                << path << ": " << line;
        }
        // Described, each minute shows its line again.
        const std::string described = library.DescribeStock("sh600000");
        // The name shown runs from behind the first quote to the end of the line, closing quote
        // and semicolon included, so the tail must survive as well.
        for (const std::string& line : lines)
            EXPECT_NE(described.find("name=" + line.substr(line.find('"') + 1)), std::string::npos)
                << line;
    }
}

// A day of every twentieth stock of the market (every board, an index,
// several packed chunks) written by qvmarket, plain and compressed.
TEST(MinuteFiguresTest, ACompressedDayLoadsTheSameAsItsPlainFile) {
    TempFolder folder;
    ASSERT_TRUE(MarketProcess::WriteDirectorySample(folder / "gpid.dat", 20));
    // The slash binds tighter than the plus, so the path is complete before it is appended. Both
    // runs share the seed and the directory; the comparison below depends on their writing the
    // same day.
    const std::string market =
        MarketProcess::Program() + " --seed 3 --directory " + folder / "gpid.dat" + " ";
    // The folder and the date are joined as one path here, but the shell splits them at the space
    // into two arguments.
    ASSERT_EQ(std::system((market + "--write-monitoring " + folder / "plain 20261216").c_str()), 0);
    ASSERT_EQ(
        std::system(
            (market + "--compressed --write-monitoring " + folder / "packed 20261216").c_str()),
        0);
    StockDirectory directory;
    // With an empty directory both libraries would be empty and every comparison below would pass
    // without testing anything.
    ASSERT_GT(directory.Load(folder / "gpid.dat"), 0);
    const std::string name = MonitoringFileName("20261216");
    MinuteLibrary plain, packed;
    plain.ResetWithDirectory(directory);
    packed.ResetWithDirectory(directory);
    ASSERT_TRUE(plain.AddFile(folder / ("plain/" + name)));
    ASSERT_TRUE(packed.AddFile(folder / ("packed/" + name + kCompressedSuffix)));

    EXPECT_EQ(packed.LoadedCount(), plain.LoadedCount());
    EXPECT_EQ(packed.Cursor(), plain.Cursor());
    // This must stop the test on a difference, because the loop uses the count of one library to
    // index both.
    ASSERT_EQ(packed.SeriesCount(), plain.SeriesCount());
    for (int i = 0; i < plain.SeriesCount(); ++i) {
        const StockMinutes &a = plain.Series(i), &b = packed.Series(i);
        ASSERT_EQ(b.CodeText(), a.CodeText()) << i;
        ASSERT_EQ(b.DisplayText(), a.DisplayText()) << i;
        ASSERT_EQ(b.Filled(), a.Filled()) << a.CodeText();
        for (int slot = 0; slot < kMinuteSlots; ++slot)
            ASSERT_TRUE(b.Figures(slot).SameAs(a.Figures(slot))) << a.CodeText() << " " << slot;
        // The full text of a stock has a line for every slot, so only series 0, 35, 70 and so on
        // are compared this way; the figures above are compared for all of them.
        if (i % 35 == 0) {
            EXPECT_EQ(packed.DescribeStock(a.CodeText()), plain.DescribeStock(a.CodeText()));
        }
    }
    EXPECT_EQ(ScreenLowDrops(packed).ResultText(), ScreenLowDrops(plain).ResultText());
}

}  // namespace
