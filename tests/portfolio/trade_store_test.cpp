// The trade database on disk: what it keeps, through a crash too, and what it
// does with a file that is no sound database of ours.
#include "portfolio/trade_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// 2024-03-15 10:20:30 China time.
constexpr std::time_t kNow = 1710469230;

// Two calls that differ in quantity or time make different trades; two with the same arguments
// make a repeat.
Trade Buy(std::int64_t quantity, const char* time = "10:00:00") {
    return {"sh600000", "2024-03-15", time, TradeSide::Buy, 10.5, quantity, 5.1};
}

// Drops the ids and keeps the order in which the store returns the trades, so comparisons with
// this also check that order.
std::vector<Trade> TradesOf(const TradeStore& store) {
    std::vector<Trade> trades;
    for (const StoredTrade& stored : store.LoadTrades()) trades.push_back(stored.trade);
    return trades;
}

// Opening for reading and writing keeps the rest of the file; with out alone the stream would
// empty it first. The file must exist already.
void Overwrite(const std::string& path, std::streamoff at, const std::string& bytes) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(at);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The path is built from the folder, so the folder must stay declared above it.
class TradeStoreTest : public ::testing::Test {
protected:
    TempFolder folder_;
    const std::string path_ = folder_ / "portfolio.db";
};

TEST_F(TradeStoreTest, TradesAreKeptOnceEachAcrossRuns) {
    Trade sell = Buy(400, "14:00:00");
    sell.side = TradeSide::Sell;
    {
        TradeStore store;
        ASSERT_EQ(store.Open(path_, kNow), StoreState::Ready);
        EXPECT_TRUE(store.MovedAside().empty());
        // The sale goes in before any buy: the store does not apply the oversell rule, which is
        // the book's part. It is also the later trade, so the list checked below shows that
        // loading sorts by time and not by insertion.
        ASSERT_TRUE(store.Add(sell));
        const std::optional<std::int64_t> id = store.Add(Buy(1000));
        ASSERT_TRUE(id);
        EXPECT_FALSE(store.Add(Buy(1000)));                 // the same trade again
        // Buy(300) is new and would fit by itself, but the repeat beside it takes the whole batch
        // back, as the unchanged list below shows.
        EXPECT_FALSE(store.AddAll({Buy(300), Buy(1000)}));  // all or nothing
        EXPECT_EQ(TradesOf(store), (std::vector<Trade>{Buy(1000), sell}));
        ASSERT_TRUE(store.Replace(*id, Buy(900)));
        EXPECT_FALSE(store.Remove(*id + 100));
    }
    // The block above ended the first store, so what is read here came from the file, including
    // the replaced quantity.
    TradeStore store;
    ASSERT_EQ(store.Open(path_, kNow), StoreState::Ready);
    EXPECT_EQ(TradesOf(store), (std::vector<Trade>{Buy(900), sell}));
    // The last trade in time order is the sale of 14:00:00.
    ASSERT_TRUE(store.Remove(store.LoadTrades().back().id));
    EXPECT_EQ(TradesOf(store), std::vector<Trade>{Buy(900)});

    // A plain connection reads what the file itself records. WAL mode is stored in an SQLite file,
    // so a connection that did not set it still reports it.
    SqliteDatabase raw;
    ASSERT_TRUE(raw.Open(path_));
    EXPECT_EQ(raw.QueryText("PRAGMA user_version"), "1");
    EXPECT_EQ(raw.QueryText("PRAGMA journal_mode"), "wal");
}

// A process that dies right after a commit, closing nothing, loses nothing.
TEST_F(TradeStoreTest, ACommittedTradeOutlivesACrash) {
    // The parent has no store open at this point: an SQLite connection must not be carried across
    // a fork, so each process opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TradeStore store;
        const bool added = store.Open(path_, kNow) == StoreState::Ready && store.Add(Buy(700));
        // _exit runs no destructors, so the store is left open as in a crash, and the child does
        // not go on to run the remaining tests. The exit code tells whether the trade was added at
        // all.
        _exit(added ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checked first, so that a child that failed to save is not mistaken for a trade lost
    // afterwards.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    TradeStore store;
    ASSERT_EQ(store.Open(path_, kNow), StoreState::Ready);
    EXPECT_EQ(TradesOf(store), std::vector<Trade>{Buy(700)});
}

TEST_F(TradeStoreTest, ADamagedFileIsMovedAsideWithItsJournalAndANewOneStarts) {
    // The stamp in the name is kNow in China time, 10:20:30.
    const std::string aside = folder_ / "portfolio_damaged_20240315_102030.db";
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"no database at all", [&] { folder_.Write("portfolio.db", "just some text\n"); }},
        {"a page overwritten",
         [&] {
             {
                 TradeStore store;
                 store.Open(path_, kNow);
                 std::vector<Trade> trades;
                 // Different quantities keep the 300 trades from being refused as repeats, which
                 // would undo the whole batch.
                 for (int i = 1; i <= 300; ++i) trades.push_back(Buy(i));
                 store.AddAll(trades);
             }
             // The header of the table's root page.
             Overwrite(path_, 4096, std::string(16, '\xA5'));
         }},
        {"a database of ours without its table",
         [&] {
             // A sound SQLite file with the expected version number: the version alone must not be
             // enough to accept it.
             SqliteDatabase other;
             other.Open(path_);
             other.Execute("CREATE TABLE notes (text TEXT); PRAGMA user_version = 1;");
         }},
    };
    for (const auto& c : cases) {
        // Emptying the folder frees the name for the file moved aside, so each case can expect the
        // same one.
        for (const auto& entry : fs::directory_iterator(folder_.Path())) fs::remove(entry);
        c.damage();
        const std::string before = folder_.Read("portfolio.db");
        // Written after the damage, so that it is there when the store opens. Left in place, it
        // would lie beside the new database under the name SQLite gives that database's own
        // journal.
        folder_.Write("portfolio.db-wal", "the journal");

        TradeStore store;
        EXPECT_EQ(store.Open(path_, kNow), StoreState::Ready) << c.what;
        EXPECT_EQ(store.MovedAside(), aside) << c.what;
        // Compared inside EXPECT_TRUE, so a failure does not print the binary contents.
        EXPECT_TRUE(ReadWholeFile(aside) == before) << c.what;  // as it was
        EXPECT_EQ(ReadWholeFile(aside + "-wal"), "the journal") << c.what;
        EXPECT_TRUE(store.LoadTrades().empty()) << c.what;
        EXPECT_TRUE(store.Add(Buy(100))) << c.what;
    }
    // A second damaged file on the same second does not take the first's name.
    EXPECT_EQ(MovedAsideName(path_, kNow), folder_ / "portfolio_damaged_20240315_102030_2.db");
}

TEST_F(TradeStoreTest, NoDatabaseWhereNoneCanBeMade) {
    TradeStore store;
    // Opening does not create the missing folder. The store stays usable as an object: adding
    // fails and loading gives an empty list.
    EXPECT_EQ(store.Open(folder_ / "missing/portfolio.db", kNow), StoreState::Unavailable);
    EXPECT_FALSE(store.Add(Buy(100)));
    EXPECT_TRUE(store.LoadTrades().empty());
}
