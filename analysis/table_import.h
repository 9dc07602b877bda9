#pragma once
// The stock table exported by the 同花顺 client (thsdata/Table_<date>.txt: a
// stock a line, fields joined by TAB): its screening 同花顺 取值 and the
// import that writes the stock directory file from it. Texts are GBK, paths
// UTF-8.
#include <string>
#include <vector>

#include "analysis/screening.h"
#include "quotes/stock_directory.h"

// folder + "thsdata/Table_" + date + ".txt".
std::string TablePath(const std::string& folder, const std::string& date);

// A line whose first field begins with "SZ" or "SH" is a stock row: code =
// field 0 as it stands, shortCode = its six digits, name = field 1, industry
// = field 7, values = fields 3, 4, 6, 8, 9 and 10. Two adjacent TABs count
// as one (one pass from the left). False for other lines.
bool ParseTableRow(const std::string& line, DirectoryEntry& row);
// The stock rows of a table file; none when it is missing.
std::vector<DirectoryEntry> ReadTableRows(const std::string& path);

// 同花顺 取值: rows with field 10 < field 9, field 3 < 25 and field 6 > 2,
// not ChiNext and without "ST" in the name; the six digits as the result and
// in the list of stocks, "name six-digits date" in the list of results;
// stops after kScreeningLimit.
Screening ScreenTableRows(const std::vector<DirectoryEntry>& rows, const std::string& date);

// The directory file of the rows: code TAB name TAB industry TAB CR LF each.
std::string DirectoryFileText(const std::vector<DirectoryEntry>& rows);

enum class TableImport {
    kDone,         // the directory file was replaced; the previous one is its backup
    kNoRows,       // the table is missing or has no stock row: the file stays
    kReadOnly,     // the directory file may not be written: it stays
    kCannotWrite,  // writing failed: the file stays as it was
};

// What an import would replace: the table's stock rows, and the stocks of
// the directory file as it is (0 when it is missing).
struct TableImportPlan {
    std::vector<DirectoryEntry> rows;
    int currentStocks = 0;

    // Far fewer stocks than before (under half): a cut export, most likely,
    // so the user is asked before the list shrinks. No rows replace nothing.
    bool Shrinks() const {
        return !rows.empty() && static_cast<int>(rows.size()) * 2 < currentStocks;
    }
};

TableImportPlan PlanTableImport(const std::string& tablePath, const std::string& directoryPath);

// directoryPath + ".bak": the directory file as it was before the last import.
std::string DirectoryBackupPath(const std::string& directoryPath);

// Writes the directory file of the rows whole (a temporary file, then a
// rename; its folder made when missing). The previous file is first kept
// whole as its backup; when that cannot be written, nothing is replaced.
TableImport ImportTable(const std::vector<DirectoryEntry>& rows, const std::string& directoryPath);

// Whether the launcher will put the update server's file back over the
// imported one at the next start: the update list of the settings page kept
// in folder names relativePath with a digest that the file does not have.
bool UpdateListReplaces(const std::string& folder, const std::string& relativePath);
