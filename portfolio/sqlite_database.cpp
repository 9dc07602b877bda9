/*
 * Wraps the SQLite C interface in objects whose destructors close, finalise or roll back. Failures
 * come back as false, zero or empty text, and a failed open or prepare leaves a null handle that
 * later calls meet. A statement is bound, stepped with NextRow or Run and read column by column,
 * and needs Reset before it is bound again. Statements and transactions have to go before the
 * database they use.
 */
#include "portfolio/sqlite_database.h"

#include <sqlite3.h>

SqliteDatabase::~SqliteDatabase() {
    Close();
}

bool SqliteDatabase::Open(const std::string& path) {
    Close();
    const int result =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open can still hand back a handle, which has to be closed like a good one.
    if (result != SQLITE_OK) Close();
    return result == SQLITE_OK;
}

void SqliteDatabase::Close() {
    // Statements are finalised by their owners first, so close_v2 frees at once.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqliteDatabase::ReadOnly() const {
    return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1;
}

void SqliteDatabase::SetCheckpointOnClose(bool on) {
    if (db_ != nullptr)
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, on ? 0 : 1, nullptr);
}

bool SqliteDatabase::Execute(const char* sql) {
    return db_ != nullptr && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteDatabase::QueryText(const char* sql, bool* ok) {
    SqliteStatement query(*this, sql);
    const bool row = query.NextRow();
    // A query that finds no row ends as done, so ok is true; a failed prepare or step leaves both
    // false.
    if (ok != nullptr) *ok = row || query.Done();
    return row ? query.Text(0) : std::string();
}

std::int64_t SqliteDatabase::LastInsertId() const {
    return db_ != nullptr ? sqlite3_last_insert_rowid(db_) : 0;
}

int SqliteDatabase::Changes() const {
    return db_ != nullptr ? sqlite3_changes(db_) : 0;
}

SqliteStatement::SqliteStatement(const SqliteDatabase& db, const char* sql) {
    if (db.Handle() != nullptr) sqlite3_prepare_v2(db.Handle(), sql, -1, &statement_, nullptr);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before the
    // statement runs.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void SqliteStatement::Bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
}

void SqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
}

bool SqliteStatement::NextRow() {
    if (statement_ == nullptr) return false;
    const int result = sqlite3_step(statement_);
    done_ = result == SQLITE_DONE;
    return result == SQLITE_ROW;
}

bool SqliteStatement::Run() {
    while (NextRow()) {
    }
    return done_;
}

void SqliteStatement::Reset() {
    if (statement_ == nullptr) return;
    sqlite3_reset(statement_);
    // A reset alone keeps the bound values; after this, a parameter that is not bound again is
    // NULL.
    sqlite3_clear_bindings(statement_);
    done_ = false;
}

std::string SqliteStatement::Text(int column) const {
    // A NULL column reads as empty text. The byte count is asked for after this call, which may
    // convert the value and so change its length.
    const auto* text = sqlite3_column_text(statement_, column);
    return text != nullptr
               ? std::string(reinterpret_cast<const char*>(text),
                             static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
               : std::string();
}

double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
    begun_ = db_.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (begun_ && !finished_) db_.Execute("ROLLBACK");
}

bool SqliteTransaction::Commit() {
    if (!begun_ || finished_) return false;
    // When COMMIT fails, finished_ stays false and the destructor still rolls back.
    finished_ = db_.Execute("COMMIT");
    return finished_;
}
