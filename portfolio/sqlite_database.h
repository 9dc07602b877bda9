#pragma once
// A small owner of an SQLite connection and its statements: closed and
// finalised when they go, so no path of the code leaves one open; a
// transaction that was not committed is rolled back when it goes.
#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqliteDatabase {
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens (creating when missing) the database at path, read-write, or
    // read-only when the file may not be written. False when it cannot.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    bool ReadOnly() const;
    // Whether closing folds the WAL into the database file (and removes it):
    // off while a file that may be damaged is looked at, so it stays as found.
    void SetCheckpointOnClose(bool on);

    // Runs statements without results; false on the first error.
    bool Execute(const char* sql);
    // The first column of the first row of a query, as text ("" for none or
    // an error); ok tells an error (a file that is no database) from no row.
    std::string QueryText(const char* sql, bool* ok = nullptr);

    std::int64_t LastInsertId() const;
    // Rows changed by the last statement that wrote.
    int Changes() const;
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(const SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Prepared() const { return statement_ != nullptr; }
    // Parameters count from 1.
    void Bind(int index, const std::string& text);
    void Bind(int index, double value);
    void Bind(int index, std::int64_t value);
    // True while a row comes; Done tells a finished run from an error.
    bool NextRow();
    bool Done() const { return done_; }
    // Runs a statement without results; true when it finished.
    bool Run();
    void Reset();

    // Columns count from 0.
    std::string Text(int column) const;
    double Real(int column) const;
    std::int64_t Integer(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    bool done_ = false;
};

class SqliteTransaction {
public:
    // BEGIN IMMEDIATE: the write lock is taken at once.
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool Begun() const { return begun_; }
    // True when everything since the start is on disk.
    bool Commit();

private:
    SqliteDatabase& db_;
    bool begun_ = false;
    bool finished_ = false;
};
