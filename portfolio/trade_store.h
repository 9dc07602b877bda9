#pragma once
// The trades on disk: an SQLite database (data/portfolio.db), one row a trade,
// in WAL mode with full syncs, so a crash loses nothing that was committed.
// Its schema carries a version (PRAGMA user_version) that the migrations bring
// up to date when the database opens. Every write is one transaction.
//
// A file that will not open as a database, fails its integrity check or lacks
// the trades table is never deleted: it is moved aside, with its -wal and -shm
// files, under a dated name beside it, and a new database starts.
//
// GUI thread only: a write takes a few milliseconds.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "base/aside_name.h"
#include "portfolio/sqlite_database.h"
#include "portfolio/trade.h"

struct StoredTrade {
    std::int64_t id = 0;  // the row's id, for edits and deletes
    Trade trade;
};

enum class StoreState {
    Ready,        // read and written
    ReadOnly,     // read; the file may not be written
    Unavailable,  // neither: no database could be opened or made there
};

class TradeStore {
public:
    static constexpr int kSchemaVersion = 1;

    // now dates the name of a file moved aside (China time).
    StoreState Open(const std::string& path, std::time_t now);
    StoreState State() const { return state_; }
    // The path a damaged file was moved to by the last Open, or "".
    const std::string& MovedAside() const { return movedAside_; }

    // Every trade, by date, time and id.
    std::vector<StoredTrade> LoadTrades() const;
    // Each a transaction of its own: nothing or everything is written. The
    // same trade (every field equal) is stored once.
    std::optional<std::int64_t> Add(const Trade& trade);
    std::optional<std::vector<std::int64_t>> AddAll(const std::vector<Trade>& trades);
    bool Replace(std::int64_t id, const Trade& trade);
    bool Remove(std::int64_t id);

private:
    bool Sound();
    bool Migrate();
    bool MoveAside(const std::string& path, std::time_t now);
    bool Insert(SqliteStatement& insert, const Trade& trade);

    SqliteDatabase db_;
    StoreState state_ = StoreState::Unavailable;
    std::string movedAside_;
};
