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
    kDone,         // the directory file was replaced
    kNoRows,       // the table is missing or has no stock row: the file stays
    kReadOnly,     // the directory file may not be written: it stays
    kCannotWrite,  // writing failed: the file stays as it was
};

// Writes the directory file of the table's rows whole (a temporary file,
// then a rename; its folder made when missing).
TableImport ImportTable(const std::string& tablePath, const std::string& directoryPath);
