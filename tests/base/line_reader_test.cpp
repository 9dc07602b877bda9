/*
 * Checks LineReader, which walks through a text line by line from a position it remembers. Its
 * reading and finding calls return 0 on success and 1 when nothing is left, so loops run while the
 * result is 0.
 */
#include "base/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// Collects raw lines until the reader reports the end.
std::vector<std::string> RawLines(const std::string& text) {
    LineReader reader;
    reader.SetText(text);
    std::vector<std::string> lines;
    std::string line;
    while (reader.NextRawLine(line) == 0) lines.push_back(line);
    EXPECT_EQ(line, "") << "the end empties the caller's line";
    return lines;
}

}  // namespace

TEST(LineReaderTest, AnyRunOfLineEndsIsOneBreak) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(RawLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
    // Breaks at the start or in a row yield no empty lines, while blanks inside a line are kept.
    EXPECT_EQ(RawLines("\r\n\r\n a \r\n\n\r\nb\r\n"), (Lines{" a ", "b"}));
    EXPECT_EQ(RawLines(""), Lines{});
    EXPECT_EQ(RawLines(std::string(1 << 20, 'x')).at(0).size(), 1u << 20);
}

TEST(LineReaderTest, TrimmedLinesKeyLinesAndComments) {
    LineReader reader;
    reader.SetText("  [gp_data]  \r\n// note\r\n  value \r\n");
    std::string line = "unchanged";
    EXPECT_EQ(reader.FindLine("[GP_DATA]"), 0);
    EXPECT_EQ(reader.NextValueLine(line), 0);
    EXPECT_EQ(line, "value");
    EXPECT_EQ(reader.NextLine(line), 1);
    EXPECT_EQ(line, "value") << "NextLine leaves the line at the end";
    // FindLine searches onward from the current position, so the reader goes back to the top
    // first.
    reader.Rewind();
    EXPECT_EQ(reader.FindLine("[MISSING]"), 1);
}

TEST(LineReaderTest, LineCountIsOnePlusTheLineFeeds) {
    LineReader reader;
    reader.SetText("a\r\nb");
    EXPECT_EQ(reader.LineCount(), 2);
    reader.SetText("a\r\nb\r\n");
    // Counts line feeds, not lines delivered: the closing one adds a third line here.
    EXPECT_EQ(reader.LineCount(), 3);
    reader.SetText("");
    EXPECT_EQ(reader.LineCount(), 1);
}

TEST(LineReaderTest, LoadStopsAtNulAndReportsMissingFiles) {
    TempFolder folder;
    // The explicit length of 16 carries the text past its NUL.
    const std::string path = folder.Write("nul.txt", std::string("one\r\ntw\0o\r\nthree", 16));
    LineReader reader;
    ASSERT_EQ(reader.Load(path), 0);
    EXPECT_EQ(reader.Text(), "one\r\ntw");
    EXPECT_EQ(reader.Load(folder / "missing.txt"), 1);
    EXPECT_EQ(reader.Text(), "");
}
