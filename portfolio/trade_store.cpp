/*
 * Keeps trades in an SQLite table and settles, when the file is opened, whether it is used, only
 * read or renamed away. Open comes first: it checks the file, brings its schema up to date and
 * sets state_. The writing methods refuse unless state_ is Ready, and each makes Commit its last
 * step, so a failure on the way returns with nothing committed. Reading needs no transaction and
 * goes through kSelect.
 */
#include "portfolio/trade_store.h"

#include <filesystem>
#include <system_error>

#include "base/text_utils.h"

namespace fs = std::filesystem;

namespace {

// kMigrations[v] brings a database of version v to version v + 1.
constexpr const char* kMigrations[] = {
    // 1: one row a trade; the same trade twice is one mistake, kept once.
    "CREATE TABLE trades ("
    " id INTEGER PRIMARY KEY,"
    " code TEXT NOT NULL,"
    " date TEXT NOT NULL,"
    " time TEXT NOT NULL,"
    " side INTEGER NOT NULL CHECK (side IN (0, 1)),"
    " price REAL NOT NULL,"
    " quantity INTEGER NOT NULL CHECK (quantity > 0),"
    " fee REAL NOT NULL);"
    "CREATE UNIQUE INDEX trades_once ON trades (code, date, time, side, price, quantity, fee);",
};
// Ties the constant to the array: a migration added without raising kSchemaVersion, or the
// reverse, does not compile, so the loop in Migrate ends at the last entry.
static_assert(std::size(kMigrations) == TradeStore::kSchemaVersion);

// LoadTrades reads these columns by position, 0 to 7, so the order here and there must change
// together. The id settles the order of trades with the same date and time.
constexpr char kSelect[] =
    "SELECT id, code, date, time, side, price, quantity, fee FROM trades"
    " ORDER BY date, time, id";
constexpr char kInsert[] =
    "INSERT INTO trades (code, date, time, side, price, quantity, fee)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

// Fills parameters 1 to 7, which kInsert and the UPDATE in Replace number alike; Replace binds the
// id as 8 itself.
void BindTrade(SqliteStatement& statement, const Trade& trade) {
    statement.Bind(1, trade.code);
    statement.Bind(2, trade.date);
    statement.Bind(3, trade.time);
    // 1 and 0 are the two values that the table's CHECK admits and that LoadTrades turns back into
    // a side.
    statement.Bind(4, std::int64_t{trade.side == TradeSide::Sell ? 1 : 0});
    statement.Bind(5, trade.price);
    statement.Bind(6, trade.quantity);
    statement.Bind(7, trade.fee);
}

}  // namespace

StoreState TradeStore::Open(const std::string& path, std::time_t now) {
    db_.Close();
    movedAside_.clear();
    std::error_code error;
    // Asked before db_.Open, which creates a missing file: only a file that was there before is
    // checked and moved aside.
    const bool existed = fs::exists(path, error);
    bool opened = db_.Open(path);
    // While the file is still being judged, a close must not write its WAL back into it. Turned on
    // again once the file is accepted.
    db_.SetCheckpointOnClose(false);
    if (existed && !(opened && Sound())) {
        db_.Close();
        // Closed before the rename. If MoveAside fails, the second Open is not tried and the store
        // ends as Unavailable, with the old file still in its place.
        opened = MoveAside(path, now) && db_.Open(path);
    }
    if (!opened) {
        db_.Close();
        return state_ = StoreState::Unavailable;
    }
    db_.SetCheckpointOnClose(true);
    if (db_.ReadOnly()) return state_ = StoreState::ReadOnly;
    // WAL keeps readers off the writer's way; a full sync at each commit
    // keeps a committed trade through a power cut too.
    db_.Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
    if (!Migrate()) {
        db_.Close();
        return state_ = StoreState::Unavailable;
    }
    return state_ = StoreState::Ready;
}

// SQLite reports version 0 for a database whose version was never set, so an empty one passes
// without a table and Migrate creates it. For other versions, preparing kSelect proves that the
// table and its columns are there.
bool TradeStore::Sound() {
    bool ok = false;
    if (db_.QueryText("PRAGMA integrity_check", &ok) != "ok" || !ok) return false;
    const std::string version = db_.QueryText("PRAGMA user_version", &ok);
    if (!ok) return false;
    // A database of ours from version 1 on has its table.
    return version == "0" || SqliteStatement(db_, kSelect).Prepared();
}

// Runs the steps from the stored version upwards: at 0, kMigrations[0] creates the table and the
// version becomes 1; at 1 the loop does nothing.
bool TradeStore::Migrate() {
    bool ok = false;
    const int version = ParseInt(db_.QueryText("PRAGMA user_version", &ok));
    if (!ok) return false;
    // A newer program's database is used as it is: its migrations only add.
    for (int step = version; step < kSchemaVersion; ++step) {
        // The step and its new version number are committed together, as user_version is part of
        // the transaction. A step cut short is therefore run again at the next opening.
        SqliteTransaction transaction(db_);
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(step + 1);
        if (!transaction.Begun() || !db_.Execute(kMigrations[step]) ||
            !db_.Execute(setVersion.c_str()) || !transaction.Commit())
            return false;
    }
    return true;
}

bool TradeStore::MoveAside(const std::string& path, std::time_t now) {
    const std::string target = MovedAsideName(path, now);
    std::error_code error;
    fs::rename(path, target, error);
    if (error) return false;
    // The journal files belong to the moved file: they go with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, error)) fs::rename(path + suffix, target + suffix, error);
    }
    movedAside_ = target;
    return true;
}

// Does not look at state_, since a ReadOnly store is read as well.
std::vector<StoredTrade> TradeStore::LoadTrades() const {
    std::vector<StoredTrade> trades;
    SqliteStatement select(db_, kSelect);
    while (select.NextRow()) {
        StoredTrade stored;
        stored.id = select.Integer(0);
        stored.trade.code = select.Text(1);
        stored.trade.date = select.Text(2);
        stored.trade.time = select.Text(3);
        stored.trade.side = select.Integer(4) == 1 ? TradeSide::Sell : TradeSide::Buy;
        stored.trade.price = select.Real(5);
        stored.trade.quantity = select.Integer(6);
        stored.trade.fee = select.Real(7);
        trades.push_back(std::move(stored));
    }
    return trades;
}

bool TradeStore::Insert(SqliteStatement& insert, const Trade& trade) {
    // One prepared statement serves a whole batch, and SQLite refuses new bindings on a statement
    // that has run until it is reset.
    insert.Reset();
    BindTrade(insert, trade);
    return insert.Run();
}

std::optional<std::int64_t> TradeStore::Add(const Trade& trade) {
    // A batch of one gives exactly one id, so front() is valid whenever ids has a value.
    const std::optional<std::vector<std::int64_t>> ids = AddAll({trade});
    if (!ids) return std::nullopt;
    return ids->front();
}

// The ids come back in the order of trades. A trade equal in every field to a stored one, or to an
// earlier one of the batch, breaks the trades_once index and ends the batch: if the third of five
// is such a repeat, none of the five is committed.
std::optional<std::vector<std::int64_t>> TradeStore::AddAll(const std::vector<Trade>& trades) {
    if (state_ != StoreState::Ready) return std::nullopt;
    SqliteTransaction transaction(db_);
    SqliteStatement insert(db_, kInsert);
    if (!transaction.Begun() || !insert.Prepared()) return std::nullopt;
    std::vector<std::int64_t> ids;
    for (const Trade& trade : trades) {
        if (!Insert(insert, trade)) return std::nullopt;
        ids.push_back(db_.LastInsertId());
    }
    if (!transaction.Commit()) return std::nullopt;
    return ids;
}

bool TradeStore::Replace(std::int64_t id, const Trade& trade) {
    if (state_ != StoreState::Ready) return false;
    SqliteTransaction transaction(db_);
    SqliteStatement update(db_,
                           "UPDATE trades SET code = ?1, date = ?2, time = ?3, side = ?4,"
                           " price = ?5, quantity = ?6, fee = ?7 WHERE id = ?8");
    if (!transaction.Begun() || !update.Prepared()) return false;
    BindTrade(update, trade);
    update.Bind(8, id);
    // An UPDATE that matches no row still succeeds in SQLite, so the change count is what exposes
    // an unknown id. Making a trade equal to another stored one fails in Run, by the unique index.
    return update.Run() && db_.Changes() == 1 && transaction.Commit();
}

bool TradeStore::Remove(std::int64_t id) {
    if (state_ != StoreState::Ready) return false;
    SqliteTransaction transaction(db_);
    SqliteStatement remove(db_, "DELETE FROM trades WHERE id = ?1");
    if (!transaction.Begun() || !remove.Prepared()) return false;
    remove.Bind(1, id);
    // As in Replace, the count turns an id without a row into false.
    return remove.Run() && db_.Changes() == 1 && transaction.Commit();
}
