/*
 * Checks how the watchlist loads, edits and saves gplist.ini, and how its rows are followed by the
 * quote manager. Each test writes a file into a temporary folder, loads it into a Watchlist and
 * compares the rows in memory with the bytes on disk. Three index rows come first after every load
 * and are not written back, so the first stock is row 3. Adding, moving, deleting and dropping
 * limits save by themselves, and several tests remove the file beforehand to show whether a call
 * wrote it.
 */
#include "quote_list/watchlist.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "quotes/quote_manager.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kBegin = "[gp_list_begin]\r\n";
const std::string kEnd = "[gp_list_end]\r\n";

// The path is built from the folder, so the folder must stay declared before it: members are
// initialised in the order of their declaration.
class WatchlistTest : public ::testing::Test {
protected:
    // Gives an empty text when the file does not exist, which the tests use to show that nothing
    // was written.
    std::string Saved() const { return folder.Read("gplist.ini"); }
    // The name column holds the whole entry, code and limits included, so this returns the entries
    // as they stand in the file, after the index rows.
    std::vector<std::string> Entries(const Watchlist& list) const {
        std::vector<std::string> entries;
        for (int row = 0; row < list.Rows().RowCount(); ++row)
            entries.push_back(list.Rows().Text(row, kColName));
        return entries;
    }

    TempFolder folder;
    const std::string path = folder / "gplist.ini";
    // A full entry has a code, a name, a lower and an upper price limit; the next one is the short
    // form without limits.
    const std::string pufa = "sh600000#" + Gbk("浦发银行") + "#9.50#11.00#";
    const std::string pingan = "sz000001#" + Gbk("平安银行");
};

}  // namespace

TEST_F(WatchlistTest, FilesRoundTripWithoutTheIndexRows) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> loaded;  // after the three index rows
        std::string saved;
    };
    const std::string index = "sz399006#" + Gbk("创业板指") + "#0.00#0.00#";
    // The begin key matches in any case, but the end key only as written: "[gp_list_END]" becomes
    // an entry, and loading goes on behind it. Saving writes both markers in their normal form and
    // drops the comment line. An index is recognised by its code, so the one with limits is left
    // out on saving although its text differs from the built-in row.
    const Case cases[] = {
        {"GBK names, a shortened entry",
         kBegin + pufa + "\r\n" + pingan + "\r\n" + kEnd,
         {pufa, pingan},
         kBegin + pufa + "\r\n" + pingan + "\r\n" + kEnd},
        {"only the markers", kBegin + kEnd, {}, kBegin + kEnd},
        {"no file", "", {}, kBegin + kEnd},
        {"an index entry is shown, not saved",
         kBegin + index + "\r\n" + pufa + "\r\n" + kEnd,
         {index, pufa},
         kBegin + pufa + "\r\n" + kEnd},
        {"begin key in capitals, end key in other case, comments",
         "[GP_LIST_BEGIN]\r\n//note\r\n" + pufa + "\r\n[gp_list_END]\r\n" + pingan + "\r\n",
         {pufa, "[gp_list_END]", pingan},
         kBegin + pufa + "\r\n[gp_list_END]\r\n" + pingan + "\r\n" + kEnd},
        {"no begin key", pufa + "\r\n" + kEnd, {}, kBegin + kEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so the file of the case before must go, or the "no file"
        // case would load it.
        std::remove(path.c_str());
        if (!c.file.empty()) folder.Write("gplist.ini", c.file);
        Watchlist list(nullptr, nullptr, path);
        // The count returned covers the three index rows as well, so an empty list gives 3.
        EXPECT_EQ(list.LoadWatchlist(), 3 + static_cast<int>(c.loaded.size()));
        std::vector<std::string> expected = {"sh000001#" + Gbk("上证指数"),
                                             "sz399001#" + Gbk("深证成指"),
                                             "sz399006#" + Gbk("创业板指")};
        expected.insert(expected.end(), c.loaded.begin(), c.loaded.end());
        EXPECT_EQ(Entries(list), expected);
        ASSERT_TRUE(list.SaveWatchlist());
        EXPECT_EQ(Saved(), c.saved);
    }
}

TEST_F(WatchlistTest, RowsTakeCodeAndIndustry) {
    StockDirectory directory;
    directory.Load(
        folder.Write("gpid.dat", "sh600000\t" + Gbk("浦发银行") + "\t" + Gbk("银行") + "\r\n"));
    // A loaded line without a "#", or with nothing before it, still becomes a row but gets an
    // empty code.
    folder.Write("gplist.ini", kBegin + pufa + "\r\nnohash\r\n#sh600000\r\n" + kEnd);
    Watchlist list(&directory, nullptr, path);
    list.LoadWatchlist();
    // The reference stays in use across the edits below, so rows added later are seen through it.
    const QuoteRowTable& rows = list.Rows();
    ASSERT_EQ(rows.RowCount(), 6);
    EXPECT_EQ(rows.Text(0, kColCode), "sh000001");
    EXPECT_EQ(rows.Text(3, kColCode), "sh600000");
    EXPECT_EQ(rows.Text(3, kColIndustry), Gbk("银行"));
    EXPECT_EQ(rows.Text(4, kColCode), "");
    EXPECT_EQ(rows.Text(5, kColCode), "");

    // An added entry takes its code (the whole text without a "#") and industry.
    EXPECT_EQ(list.AddEntry("").row, -1);
    EXPECT_EQ(list.AddEntry(pufa).row, 6);
    EXPECT_EQ(list.AddEntry("sz000002").row, 7);
    EXPECT_EQ(rows.Text(6, kColIndustry), Gbk("银行"));
    EXPECT_EQ(rows.Text(7, kColCode), "sz000002");
    // The empty text added nothing, and the two accepted entries were saved without a call to
    // SaveWatchlist. An entry already in the list is stored a second time.
    EXPECT_EQ(Saved(),
              kBegin + pufa + "\r\nnohash\r\n#sh600000\r\n" + pufa + "\r\nsz000002\r\n" + kEnd);

    EXPECT_TRUE(list.ModifyEntry(7, pingan + "#1.00#2.00#"));
    EXPECT_EQ(rows.Text(7, kColCode), "sz000001");
    // An empty text is refused, and so is row 8, since the eight rows end at 7.
    EXPECT_FALSE(list.ModifyEntry(7, ""));
    EXPECT_FALSE(list.ModifyEntry(8, pingan));
}

TEST_F(WatchlistTest, MovesSwapNeighboursAndSaveOnlyWhenTheyMove) {
    folder.Write("gplist.ini", kBegin + pufa + "\r\n" + pingan + "\r\n" + kEnd);
    Watchlist list(nullptr, nullptr, path);
    list.LoadWatchlist();
    // With the file gone, any save by the refused moves would create it again.
    std::remove(path.c_str());
    EXPECT_EQ(list.MoveUp(0), -1);
    EXPECT_EQ(list.MoveDown(4), -1);
    EXPECT_EQ(list.MoveUp(-1), -1);
    EXPECT_EQ(Saved(), "");  // nothing moved, nothing written

    // The return value is the row's new position, so a caller can keep the moved row selected.
    EXPECT_EQ(list.MoveUp(4), 3);
    EXPECT_EQ(list.Rows().Text(3, kColCode), "sz000001");
    EXPECT_EQ(Saved(), kBegin + pingan + "\r\n" + pufa + "\r\n" + kEnd);
    // Index rows can be moved like the others; this changes only the order in memory, as they are
    // not part of the file.
    EXPECT_EQ(list.MoveDown(0), 1);
    EXPECT_EQ(list.Rows().Text(0, kColCode), "sz399001");
}

TEST_F(WatchlistTest, DeleteStopsPollingAndDropLimitsShortensTheEntry) {
    folder.Write("gplist.ini", kBegin + pufa + "\r\n" + pingan + "\r\n" + pufa + "\r\n" + kEnd);
    QuoteManager quotes;
    Watchlist list(nullptr, &quotes, path);
    list.LoadWatchlist();
    list.FollowRows();
    EXPECT_EQ(quotes.PollList(), (std::vector<std::string>{"sh000001", "sz399001", "sz399006",
                                                           "sh600000", "sz000001", "sh600000"}));
    EXPECT_EQ(quotes.PollSelection(), "");

    // A stock added later is followed at once and asked for alone next.
    list.AddEntry("sz000002#" + Gbk("万科A") + "#1.00#");
    EXPECT_EQ(quotes.PollList().back(), "sz000002");
    EXPECT_EQ(quotes.PollSelection(), "sz000002");
    ASSERT_TRUE(quotes.SeriesOf("sz000002").has_value());
    EXPECT_TRUE(quotes.WakeRequested());
    list.DeleteRow(6);

    // The whole entry text is compared, so both rows with this text lose their limits and the
    // other stock between them is left alone.
    EXPECT_EQ(list.DropLimits(pufa), (std::vector<int>{3, 5}));
    const std::string shortened = "sh600000#" + Gbk("浦发银行");
    EXPECT_EQ(Saved(), kBegin + shortened + "\r\n" + pingan + "\r\n" + shortened + "\r\n" + kEnd);
    std::remove(path.c_str());
    // No row has the full text any more, so nothing matches and nothing is written.
    EXPECT_TRUE(list.DropLimits(pufa).empty());
    EXPECT_EQ(Saved(), "");

    // An index row can be deleted; it comes back at the next start.
    EXPECT_TRUE(list.DeleteRow(3));
    EXPECT_TRUE(list.DeleteRow(0));
    EXPECT_FALSE(list.DeleteRow(10));
    EXPECT_EQ(quotes.PollList(), (std::vector<std::string>{"sz399001", "sz399006", "sz000001"}));
    EXPECT_EQ(Saved(), kBegin + pingan + "\r\n" + shortened + "\r\n" + kEnd);
    Watchlist reloaded(nullptr, nullptr, path);
    // Two stocks were saved, and the three index rows, the deleted one among them, are put in
    // front again.
    EXPECT_EQ(reloaded.LoadWatchlist(), 5);
}

// Rows whose codes find every quote slot held are told, so the window can say
// why they get no prices.
TEST_F(WatchlistTest, RowsWithoutAQuoteSlotAreCounted) {
    folder.Write("gplist.ini", kBegin + pufa + "\r\n" + pingan + "\r\n" + kEnd);
    // A listener that does nothing, needed only so that the codes below can occupy slots. It is
    // declared before the manager and so outlives it.
    struct : DetailWindowListener {
        void UpdateFromSeries(const MinuteSeries&, int) override {}
    } window;
    QuoteManager quotes;
    // Leaves four slots free, while the list has five codes to follow: the second stock finds
    // none.
    for (int i = 0; i < QuoteManager::kSlotCount - 4; ++i)
        ASSERT_TRUE(quotes.Follow("sz" + std::to_string(100000 + i), &window));
    Watchlist list(nullptr, &quotes, path);
    list.LoadWatchlist();
    EXPECT_EQ(list.FollowRows(), 1);  // three indexes and one stock fit
    EXPECT_TRUE(list.AddEntry("sz000002").slotsFull);
    EXPECT_FALSE(list.AddEntry(pufa).slotsFull);  // followed already
    EXPECT_FALSE(list.AddEntry("nocode").slotsFull);
}

// A save that cannot complete (here: a file size limit, as a full disk would)
// leaves the previous file whole and the rows in memory.
TEST_F(WatchlistTest, AFailedSaveLosesNothing) {
    const std::string before = kBegin + pingan + "\r\n" + kEnd;
    folder.Write("gplist.ini", before);
    Watchlist list(nullptr, nullptr, path);
    list.LoadWatchlist();

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // One added entry takes 31 bytes with its line end, so the first of the five saves already
    // passes the 10 bytes of room. Only the soft limit is lowered, so it can be raised again
    // without special rights.
    small.rlim_cur = before.size() + 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 5; ++i) list.AddEntry(pufa);
    // The result is kept and checked later, so that the limit and the handler are restored before
    // an expectation can fail. The limit goes back first; otherwise the signal could end the
    // process while the small limit still holds.
    const bool failedSave = list.SaveWatchlist();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(failedSave);
    EXPECT_EQ(Saved(), before);
    // Three index rows, the loaded stock and the five added ones: the failed saves took nothing
    // out of memory, so the next save writes them all.
    EXPECT_EQ(list.Rows().RowCount(), 9);
    ASSERT_TRUE(list.SaveWatchlist());
    EXPECT_EQ(Saved(), kBegin + pingan + "\r\n" + pufa + "\r\n" + pufa + "\r\n" + pufa + "\r\n" +
                           pufa + "\r\n" + pufa + "\r\n" + kEnd);
}
