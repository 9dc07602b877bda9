// The journal of a recorded day and the day's file made from it: closed
// minutes survive a crash and a full disk, and the file holds each stock's
// minutes together, in the order the passes asked for the stocks.
#include "recording/minute_journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/line_source.h"
#include "recording/recorded_day.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/temp_folder.h"

namespace {

// A minute of a pass over two batches: sh600000 and sh600004, then sz000001
// and a code the service does not know.
std::vector<JournalBatch> Minute(int minute) {
    const std::string time =
        "10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":05";
    return {
        {0, QuoteLine("sh600000", time, 10 + minute * 0.01) + "\n" +
                QuoteLine("sh600004", time, 20 + minute * 0.01) + "\n"},
        {1, QuoteLine("sz000001", time, 30 + minute * 0.01) + "\r\nvar hq_str_sz000009=\"\";\n"}};
}

std::vector<std::string> LinesOf(const std::string& path) {
    LineSource source;
    std::vector<std::string> lines;
    if (!source.Open(path)) return lines;
    for (std::string_view line; source.Next(line);) lines.emplace_back(line);
    return lines;
}

TEST(MinuteJournalTest, ClosedMinutesSurviveATornTail) {
    TempFolder folder;
    const std::string path = folder / "20261216.journal";
    {
        MinuteJournal journal;
        ASSERT_TRUE(journal.Open(path));
        for (int minute = 0; minute < 3; ++minute) ASSERT_TRUE(journal.Append(Minute(minute)));
        EXPECT_EQ(journal.Minutes(), 3);
        EXPECT_EQ(journal.Size(), std::filesystem::file_size(path));
    }
    const auto whole = std::filesystem::file_size(path);
    // A crash in the middle of the fourth minute leaves part of it.
    MinuteJournal fourth;
    ASSERT_TRUE(fourth.Open(folder / "other.journal"));
    ASSERT_TRUE(fourth.Append(Minute(3)));
    const std::string torn = folder.Read("other.journal").substr(8, 40);
    fourth.Close();
    folder.Write("20261216.journal", folder.Read("20261216.journal") + torn);

    MinuteJournal reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.Minutes(), 3);
    EXPECT_EQ(std::filesystem::file_size(path), whole);
    ASSERT_TRUE(reopened.Append(Minute(3)));
    EXPECT_EQ(reopened.Minutes(), 4);

    MinuteJournal notAJournal;
    EXPECT_FALSE(notAJournal.Open(folder.Write("text.journal", "some text\n")));
}

TEST(MinuteJournalTest, AMinuteThatDoesNotFitTheDiskIsTakenBackWhole) {
    TempFolder folder;
    const std::string path = folder / "20261216.journal";
    MinuteJournal journal;
    ASSERT_TRUE(journal.Open(path));
    ASSERT_TRUE(journal.Append(Minute(0)));
    const auto size = journal.Size();
    // A file may grow no further than a few bytes: as on a full disk.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit full{static_cast<rlim_t>(size + 20), limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    const bool appended = journal.Append(Minute(1));
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(appended);
    EXPECT_EQ(journal.Size(), size);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    ASSERT_TRUE(journal.Append(Minute(2)));
    journal.Close();
    ASSERT_TRUE(journal.Open(path));
    EXPECT_EQ(journal.Minutes(), 2);
}

TEST(RecordedDayTest, EachStocksMinutesTogetherInTheOrderAsked) {
    TempFolder folder;
    const std::string path = folder / "20261216.journal";
    MinuteJournal journal;
    ASSERT_TRUE(journal.Open(path));
    for (int minute = 0; minute < 3; ++minute) ASSERT_TRUE(journal.Append(Minute(minute)));
    const std::string target = folder / "min/day.txt.zst";
    std::filesystem::create_directories(folder / "min");
    // Only what was closed when asked.
    const auto closed = journal.Size();
    ASSERT_TRUE(journal.Append(Minute(3)));
    EXPECT_EQ(WriteRecordedDay(path, closed, target), RecordedDay::kWritten);

    const std::vector<std::string> lines = LinesOf(target);
    std::vector<std::string> expected;
    for (const char* code : {"sh600000", "sh600004", "sz000001"}) {
        for (int minute = 0; minute < 3; ++minute) {
            for (const JournalBatch& batch : Minute(minute)) {
                for (std::size_t at = 0; (at = batch.answer.find("var hq_str_" + std::string(code),
                                                                 at)) != std::string::npos;
                     ++at)
                    expected.push_back(
                        batch.answer.substr(at, batch.answer.find_first_of("\r\n", at) - at));
            }
        }
    }
    EXPECT_EQ(lines, expected);

    EXPECT_EQ(WriteRecordedDay(folder / "none.journal", 100, target), RecordedDay::kUnreadable);
    MinuteJournal empty;
    ASSERT_TRUE(empty.Open(folder / "empty.journal"));
    EXPECT_EQ(WriteRecordedDay(folder / "empty.journal", empty.Size(), target),
              RecordedDay::kEmpty);
    EXPECT_EQ(WriteRecordedDay(path, journal.Size(), folder / "no/folder/day.txt.zst"),
              RecordedDay::kCannotWrite);
    EXPECT_EQ(LinesOf(target), expected) << "the file written before stays";
}

}  // namespace
