// The exported stock table: its rows, its screening and the import that
// writes the directory file.
#include "analysis/table_import.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "common/md5.h"
#include "tests/support/temp_folder.h"

namespace {

// A table row: code, name, then fields 2 .. 10 with the industry as field 7.
std::string Row(const std::string& code, const std::string& name, const std::string& f3,
                const std::string& f6, const std::string& f9, const std::string& f10) {
    // Fields 4 and 8 hold their own numbers and the two x fields hold no number, so a value read
    // from the wrong column shows.
    return code + "\t" + name + "\tx\t" + f3 + "\t4\tx\t" + f6 + "\t" + Gbk("银行") + "\t8\t" + f9 +
           "\t" + f10 + "\r\n";
}

TEST(TableRowTest, StockRowsBeginWithSZOrSH) {
    DirectoryEntry row;
    ASSERT_TRUE(ParseTableRow(Row("SH600000", Gbk("浦发银行"), "1.5", "3", "9", "6"), row));
    EXPECT_EQ(row.code, "SH600000");
    EXPECT_EQ(row.shortCode, "600000");
    EXPECT_EQ(row.name, Gbk("浦发银行"));
    EXPECT_EQ(row.industry, Gbk("银行"));
    // Fields 3, 4, 6, 8, 9 and 10 in that order; the text in field 5 and the industry in field 7
    // are passed over.
    const double values[6] = {1.5, 4, 3, 8, 9, 6};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(row.values[i], values[i]) << i;

    // Two TABs count as one, so an empty field moves the next one up; three
    // become two.
    ASSERT_TRUE(ParseTableRow("SZ000001\t\t" + Gbk("平安银行") + "\t\t\t3", row));
    EXPECT_EQ(row.name, Gbk("平安银行"));
    // The three TABs after the name shrink to two: field 2 is empty and the 3 lands in field 3,
    // the first value. The row ends there and is still accepted.
    EXPECT_DOUBLE_EQ(row.values[0], 3);

    // The prefix has to be in capitals and at the very start: a heading, a lower-case code, an
    // empty line and a leading TAB are all refused.
    for (const std::string& line : {Gbk("代码\t名称\t现价"), std::string("sh600000\tname"),
                                    std::string(""), std::string("\tSH600000")})
        EXPECT_FALSE(ParseTableRow(line, row)) << line;
}

TEST(TableRowTest, TheScreeningKeepsRowsByTheirColumns) {
    const std::string name = Gbk("浦发银行");
    struct Case {
        const char* what;
        std::string line;
        bool kept;
    };
    // The first row passes, and each other row changes one thing in it. f10 must be below f9, so 9
    // against 9 fails; f3 fails at 25 and f6 at 2.
    const Case cases[] = {
        {"all tests pass", Row("SH600000", name, "10", "3", "9", "6"), true},
        {"f10 not below f9", Row("SH600000", name, "10", "3", "9", "9"), false},
        {"f3 at 25", Row("SH600000", name, "25", "3", "9", "6"), false},
        {"f6 at 2", Row("SH600000", name, "10", "2", "9", "6"), false},
        {"ChiNext", Row("SZ300750", name, "10", "3", "9", "6"), false},
        {"an ST name", Row("SH600000", Gbk("*ST浦发"), "10", "3", "9", "6"), false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        // Reading does not screen: the rows to be dropped, ChiNext and ST included, still come
        // back here, so a pick count of 0 is the work of ScreenTableRows.
        const auto rows = ReadTableRows(folder.Write("t.txt", c.line));
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(ScreenTableRows(rows, "20261216").picks.size(), c.kept ? 1u : 0u) << c.what;
    }
    const auto rows =
        ReadTableRows(folder.Write("t.txt", Row("SH600000", name, "1", "3", "9", "6")));
    const Screening screening = ScreenTableRows(rows, "20261216");
    EXPECT_EQ(screening.picks[0].resultLine, "600000");
    EXPECT_EQ(screening.picks[0].logItem, name + " 600000 20261216");
    EXPECT_EQ(screening.picks[0].stockItem, "600000");
    // The same row 700 times is cut to 600 picks, so repeated codes count separately.
    EXPECT_EQ(ScreenTableRows(std::vector<DirectoryEntry>(700, rows[0]), "").picks.size(), 600u);
}

class TableImportTest : public ::testing::Test {
protected:
    // count lines of a table (codes SH600000 onwards) or a directory file.
    static std::string Lines(int count, bool table) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            const std::string code = "SH" + std::to_string(600000 + i);
            text += table ? Row(code, "n", "1", "3", "9", "6") : code + "\tN\t\r\n";
        }
        return text;
    }
    // Rewrites the same t.txt on each call and only plans: target_ is counted here and changes
    // when ImportTable runs.
    TableImportPlan Plan(int tableRows) {
        return PlanTableImport(folder_.Write("t.txt", Lines(tableRows, true)), target_);
    }

    // Must stay above target_: members are initialised in order of declaration, and target_ is
    // built from this folder's path.
    TempFolder folder_;
    const std::string target_ = folder_ / "data/gpid.dat";
};

TEST_F(TableImportTest, WritesTheDirectoryFileOfTheStockRowsAndKeepsThePreviousOne) {
    const std::string table =
        folder_.Write("thsdata/Table_20261216.txt",
                      Gbk("代码\t名称\r\n") + Row("SH600000", Gbk("浦发银行"), "1", "3", "9", "6") +
                          "total\t2\r\n" + Row("SZ000001", Gbk("平安银行"), "1", "3", "9", "6"));
    EXPECT_EQ(TablePath(folder_.Path(), "20261216"), table);
    const TableImportPlan plan = PlanTableImport(table, target_);
    // There is no directory file yet, which counts as 0 stocks and is no error.
    EXPECT_EQ(plan.currentStocks, 0);
    ASSERT_EQ(ImportTable(plan.rows, target_), TableImport::kDone);
    // Rows keep the table's order and capital codes, with a TAB after the industry too. The
    // heading and the total line are gone because they do not begin with a stock code.
    const std::string written = "SH600000\t" + Gbk("浦发银行") + "\t" + Gbk("银行") +
                                "\t\r\nSZ000001\t" + Gbk("平安银行") + "\t" + Gbk("银行") +
                                "\t\r\n";
    EXPECT_EQ(folder_.Read("data/gpid.dat"), written);
    EXPECT_FALSE(std::filesystem::exists(DirectoryBackupPath(target_))) << "there was none";
    StockDirectory directory;
    ASSERT_EQ(directory.Load(target_), 2);
    // Load gives the capital SZ of the file back in small letters, so compare loaded codes in that
    // form.
    EXPECT_EQ(directory.EntryAt(1).code, "sz000001");
    EXPECT_EQ(directory.EntryAt(1).industry, Gbk("银行"));

    // The file replaced is kept beside, byte for byte.
    ASSERT_EQ(ImportTable(Plan(3).rows, target_), TableImport::kDone);
    EXPECT_EQ(DirectoryBackupPath(target_), folder_ / "data/gpid.dat.bak");
    // The backup holds the two stocks of the first import, so the copy is taken before the new
    // three go in.
    EXPECT_EQ(folder_.Read("data/gpid.dat.bak"), written);
    EXPECT_EQ(StockDirectory().Load(target_), 3);
}

TEST_F(TableImportTest, ATableOfUnderHalfTheStocksShrinksTheList) {
    folder_.Write("data/gpid.dat", Lines(10, false) + "\r\n\r\n");
    // With 10 stocks in place, 4 rows are under half and shrink the list, 5 rows are not. A table
    // of 0 rows is not reported as shrinking; ImportTable refuses it with kNoRows.
    const struct {
        int tableRows;
        bool shrinks;
    } cases[] = {{0, false}, {1, true}, {4, true}, {5, false}, {20, false}};
    for (const auto& c : cases) {
        // Nothing is imported in the loop, so every case is measured against the same 10 stocks.
        const TableImportPlan plan = Plan(c.tableRows);
        EXPECT_EQ(plan.currentStocks, 10) << "blank lines are no stocks";
        EXPECT_EQ(plan.rows.size(), static_cast<std::size_t>(c.tableRows));
        EXPECT_EQ(plan.Shrinks(), c.shrinks) << c.tableRows;
    }
}

TEST_F(TableImportTest, AMissingOrEmptyTableLeavesTheDirectoryFile) {
    folder_.Write("data/gpid.dat", "SH600000\tname\t\r\n");
    EXPECT_EQ(ImportTable(PlanTableImport(folder_ / "thsdata/none.txt", target_).rows, target_),
              TableImport::kNoRows);
    EXPECT_EQ(ImportTable(ReadTableRows(folder_.Write("t.txt", Gbk("代码\t名称\r\n"))), target_),
              TableImport::kNoRows);
    EXPECT_EQ(folder_.Read("data/gpid.dat"), "SH600000\tname\t\r\n");
    // The refusal comes before any backup is made.
    EXPECT_FALSE(std::filesystem::exists(DirectoryBackupPath(target_)));
}

TEST_F(TableImportTest, AFileThatCannotBeWrittenOrKeptIsLeftAlone) {
    folder_.Write("data/gpid.dat", "SH600000\tname\t\r\n");
    // 0444 takes write permission from the owner too; mode bits alone do not stop root from
    // writing.
    ASSERT_EQ(chmod(target_.c_str(), 0444), 0);
    EXPECT_EQ(ImportTable(Plan(1).rows, target_), TableImport::kReadOnly);
    EXPECT_EQ(folder_.Read("data/gpid.dat"), "SH600000\tname\t\r\n");

    // Write permission has to come back first, or the import would end with kReadOnly again and
    // not reach the backup.
    ASSERT_EQ(chmod(target_.c_str(), 0644), 0);
    folder_.Write("data/gpid.dat.bak", "older");
    ASSERT_EQ(chmod(DirectoryBackupPath(target_).c_str(), 0444), 0);
    EXPECT_EQ(ImportTable(Plan(1).rows, target_), TableImport::kCannotWrite);
    // When the previous file cannot be kept, the directory file is not touched: the backup has to
    // succeed before anything is overwritten.
    EXPECT_EQ(folder_.Read("data/gpid.dat"), "SH600000\tname\t\r\n");
    EXPECT_EQ(folder_.Read("data/gpid.dat.bak"), "older");
}

// The launcher brings back the update server's file at its next start when
// the stored update list names it with another digest.
TEST_F(TableImportTest, TheUpdateListTellsWhetherTheImportWillBeReplaced) {
    const std::string imported = "SH600000\tname\t\r\n";
    folder_.Write("data/gpid.dat", imported);
    // The digest is taken over the exact bytes of the file, line end included; other has the
    // length of an MD5 in hex but another value.
    const std::string same = Md5::HexOf(imported), other(32, 'a');
    // An entry counts after the begin mark and up to the end mark, which may be absent. Either
    // separator in the listed path matches data/gpid.dat.
    const struct {
        const char* what;
        std::string page;
        bool replaces;
    } cases[] = {
        {"no settings page", "", false},
        {"listed with another digest",
         "x\r\n[FILE_LIST_BEGIN]\r\n" + other + " data\\gpid.dat http://h/g.zip\r\n", true},
        {"listed with its digest", "[FILE_LIST_BEGIN]\r\n" + same + " data/gpid.dat http://h/g\r\n",
         false},
        {"other files only", "[FILE_LIST_BEGIN]\r\n" + other + " gplist.ini http://h/l\r\n", false},
        {"after the list's end",
         "[FILE_LIST_BEGIN]\r\n[FILE_LIST_END]\r\n" + other + " data/gpid.dat http://h/g\r\n",
         false},
    };
    for (const auto& c : cases) {
        // Removed each time, so the case with an empty page runs with no file at all and no page
        // is left over from the case before. Removing a missing file is no error.
        std::filesystem::remove(folder_ / "data/main.htm");
        if (!c.page.empty()) folder_.Write("data/main.htm", c.page);
        EXPECT_EQ(UpdateListReplaces(folder_.Path(), "data/gpid.dat"), c.replaces) << c.what;
    }
}

}  // namespace
