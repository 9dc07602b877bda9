// Files of lines in their four forms (text or packed lines, each plain or
// zstd-compressed): every form gives the same lines back, byte for byte, and a
// damaged or cut file gives the lines before the damage and says so.
#include "common/line_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/line_reader.h"
#include "common/packed_lines_reader.h"
#include "common/packed_lines_writer.h"
#include "common/zstd_file.h"
#include "tests/support/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Packs the lines in memory through the writer's callback. Finish() has to come before the bytes
// are used: a packed file that lacks just its last 5 bytes already reads as damaged.
std::string Packed(const Lines& lines) {
    std::string out;
    PackedLinesWriter writer([&out](std::string_view bytes) {
        out.append(bytes);
        return true;
    });
    for (const std::string& line : lines) EXPECT_TRUE(writer.Add(line));
    EXPECT_TRUE(writer.Finish());
    return out;
}

std::string Compressed(std::string_view content) {
    std::string out;
    ZstdCompressor compressor(3, [&out](std::string_view bytes) {
        out.append(bytes);
        return true;
    });
    // Two writes show that the input may be split anywhere, even inside a line; 5 bytes go in as 2
    // and 3.
    EXPECT_TRUE(compressor.Write(content.substr(0, content.size() / 2)));
    EXPECT_TRUE(compressor.Write(content.substr(content.size() / 2)));
    EXPECT_TRUE(compressor.Finish());
    return out;
}

// The last line gets its line end too, so no form depends on how an unfinished line is treated.
std::string Text(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

Lines ReadAll(const std::string& path, bool* damaged = nullptr) {
    LineSource source;
    EXPECT_TRUE(source.Open(path));
    Lines lines;
    // Each line is copied before the next call of Next(), so the result does not depend on how
    // long a view stays valid. Damaged() is asked after the loop, because damage is met only as
    // reading gets to it.
    for (std::string_view line; source.Next(line);) lines.emplace_back(line);
    if (damaged != nullptr) *damaged = source.Damaged();
    return lines;
}

// A stock's minutes as the quote service writes them, and lines that test the
// cutting of numbers: leading zeros, long digit runs, points without digits.
Lines TrickyLines() {
    Lines lines;
    for (int minute = 0; minute < 40; ++minute) {
        const std::string mm = (minute < 10 ? "0" : "") + std::to_string(minute);
        // Minute 7, for example, gives the price 11.070, the counts 130295 and 1304560.500, and
        // the time 10:07:05.
        lines.push_back("var hq_str_sh600000=\"\xC6\xD6\xB7\xA2,10.000,9.980," +
                        std::to_string(10 + minute % 3) + ".0" + std::to_string(minute % 10) +
                        "0,10.050,9.950,10.000,10.010," + std::to_string(123456 + minute * 977) +
                        "," + std::to_string(1234567 + minute * 9999) +
                        ".500,100,10.000,2300,9.990,2026-12-16,10:" + mm + ":05,00,\";");
    }
    lines.push_back("var hq_str_sh699999=\"\";");
    lines.push_back("0");
    // Numbers that do not survive a plain conversion: "000.000" written back as "0.0" would be a
    // different line.
    lines.push_back("000.000 0.0 00 -0.5 1. .5 a.b 7..8");
    lines.push_back("1234567890123456789012345678901234567890.123456789012345678901");
    lines.push_back("999999999999999999.1 123456789.123456789 1234567890.12345678");
    lines.push_back("no numbers at all");
    // The first number is the largest that 64 unsigned bits can hold; the second no longer fits.
    lines.push_back("18446744073709551615 99999999999999999999999");
    return lines;
}

class LineSourceTest : public ::testing::Test {
protected:
    TempFolder folder_;
};

TEST_F(LineSourceTest, EveryFormGivesTheSameLines) {
    const Lines lines = TrickyLines();
    // ReadAll() passes on only a path, and these names have no extension, so nothing but the
    // content tells the forms apart.
    const std::pair<const char*, std::string> forms[] = {
        {"text", Text(lines)},
        {"compressed text", Compressed(Text(lines))},
        {"packed", Packed(lines)},
        {"compressed packed", Compressed(Packed(lines))},
    };
    for (const auto& [name, content] : forms)
        EXPECT_EQ(ReadAll(folder_.Write(name, content)), lines) << name;
}

TEST_F(LineSourceTest, CutsTextAsTheLineReaderDoes) {
    const std::string longLine(3 << 20, 'x');
    // The count of 21 keeps the NUL and what follows it, where a plain literal would end at "nul".
    // The long lines of 3 MiB have to come back in one piece.
    const std::string texts[] = {
        "",
        "one",
        "\r\n\r\nfirst\r\n\nsecond\rthird\n\n",
        "a\r\n" + longLine + "\r\nb" + longLine,
        std::string("before\nnul\0after\nmore", 21),
    };
    for (const std::string& text : texts) {
        const std::string path = folder_.Write("t.txt", text);
        LineReader reader;
        reader.Load(path);
        // The expected lines are not written out but taken from LineReader, so the two readers are
        // held to the same cutting rules.
        Lines expected;
        for (std::string line; reader.NextRawLine(line) == 0;) expected.push_back(line);
        EXPECT_EQ(ReadAll(path), expected) << text.size();
    }
    LineSource missing;
    // A missing file fails at Open(), unlike the empty file above, which opens.
    EXPECT_FALSE(missing.Open(folder_ / "none.txt"));
}

TEST_F(LineSourceTest, ACutOrDamagedFileGivesTheLinesBeforeTheDamage) {
    Lines lines;
    for (int i = 0; i < 40000; ++i) lines.push_back("line " + std::to_string(i * 7919 % 100003));
    const std::string packed = Packed(lines);
    const std::string compressed = Compressed(Text(lines));
    bool damaged = false;

    const Lines cutPacked =
        ReadAll(folder_.Write("p", packed.substr(0, packed.size() - 5)), &damaged);
    EXPECT_TRUE(damaged);
    // Also guards the comparison below, which would read past the end of lines if more had come
    // back.
    ASSERT_LT(cutPacked.size(), lines.size());
    EXPECT_TRUE(std::equal(cutPacked.begin(), cutPacked.end(), lines.begin()));

    const Lines cutCompressed =
        ReadAll(folder_.Write("z", compressed.substr(0, compressed.size() / 2)), &damaged);
    EXPECT_TRUE(damaged);
    EXPECT_LT(cutCompressed.size(), lines.size());
    // Leaves out the last line, since the cut may fall in the middle of it. Writing i + 1 < size()
    // also holds for an empty result, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < cutCompressed.size(); ++i)
        ASSERT_EQ(cutCompressed[i], lines[i]) << i;

    std::string garbled = compressed;
    // XOR with a value other than zero is certain to change the byte.
    garbled[garbled.size() / 2] ^= 0x55;
    ReadAll(folder_.Write("g", garbled), &damaged);
    EXPECT_TRUE(damaged);

    // The counterpart to the damaged files: a whole one must also set the flag back to false.
    EXPECT_EQ(ReadAll(folder_.Write("whole", packed), &damaged), lines);
    EXPECT_FALSE(damaged);
}

TEST(ZstdFrame, RoundTripsAndRefusesWhatIsNotOneWholeFrame) {
    const std::string text = Text(TrickyLines());
    const std::string frame = CompressFrame(text, 1);
    std::string back;
    // The limit is inclusive: exactly the size of the text is enough, and one byte less is refused
    // below.
    ASSERT_TRUE(DecompressFrame(frame, text.size(), back));
    EXPECT_EQ(back, text);
    EXPECT_FALSE(DecompressFrame(frame, text.size() - 1, back)) << "larger than allowed";
    EXPECT_FALSE(DecompressFrame(frame.substr(0, frame.size() - 1), text.size(), back));
    EXPECT_FALSE(DecompressFrame(frame + "x", text.size(), back));
    std::string garbled = frame;
    // One changed bit leaves the length as it was, so the refusal has to come from the content.
    garbled[garbled.size() - 2] ^= 0x10;
    EXPECT_FALSE(DecompressFrame(garbled, text.size(), back));
}

}  // namespace
