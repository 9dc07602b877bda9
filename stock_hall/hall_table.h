#pragma once
// The hall's record table: every stock of the last pass, in the order of the
// answers (the directory's), each with its row of the hall's twelve columns.
// Record i is row i of Rows(); filters, searches and sorts are lists of these
// indexes, never copies of records or rows. GUI thread only: the pass hands
// its records over whole.
#include <string>
#include <vector>

#include "quote_list/quote_row_table.h"

class DirectoryContent;

struct HallRecord {
    std::string code;      // the StockCode of the answer line
    std::string name;      // GBK, never empty
    std::string industry;  // of the code's directory entry; empty when it has none
    double open = 0, prevClose = 0, price = 0, high = 0, low = 0, volume = 0, amount = 0;
};

// The records of one answer of the quote service: every line of a well-formed
// code that names a stock (a code the service does not know has an empty
// name), in order.
std::vector<HallRecord> HallRecordsOf(std::string_view answer, const DirectoryContent& directory);

class HallTable {
public:
    HallTable() : rows_(kHallColumns) {}

    int Count() const { return static_cast<int>(records_.size()); }
    const HallRecord& At(int index) const { return records_.at(static_cast<std::size_t>(index)); }
    const QuoteRowTable& Rows() const { return rows_; }
    QuoteRowTable& Rows() { return rows_; }

    // Appends the records and their rows; returns the indexes they got.
    std::vector<int> Append(std::vector<HallRecord> records);
    void Clear();

private:
    std::vector<HallRecord> records_;
    QuoteRowTable rows_;
};

// Fills row of rows from record: column 0 one space, 1 the code, 2 code#name;
// while the stock has traded (high above 0) the figures with two decimals:
// 3 price, 4 the change in percent (with a price and a previous close), 5
// previous close, 6 high, 7 low, 8 average price (AveragePrice), 11 open;
// 10 the industry. Column 9 is the main-force feed's.
void FillHallRow(QuoteRowTable& rows, int row, const HallRecord& record);
