#pragma once
// The hall's record table: every stock of the last pass, in the order of the
// answers (the directory's), each with its row of the hall's twelve columns.
// Record i is row i of Rows(); filters, searches and sorts are lists of these
// indexes, never copies of records or rows. GUI thread only: the pass hands
// its records over whole.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quote_list/quote_row_table.h"
#include "quotes/day_figures.h"

class DirectoryContent;

struct HallRecord {
    std::string code;      // the StockCode of the answer line
    std::string name;      // GBK, never empty
    std::string industry;  // of the code's directory entry; empty when it has none
    double open = 0, prevClose = 0, price = 0, high = 0, low = 0, volume = 0, amount = 0;
    // The limit prices, by the board's rule unless the service sent them; the
    // volume ratio and turnover as the second service sent them.
    DayFigures figures;
};

// The records of one answer in the first service's form: every line of a
// well-formed code that names a stock (a code the service does not know has
// an empty name), in order, with the second service's figures of the same
// answer (none from the first).
std::vector<HallRecord> HallRecordsOf(std::string_view answer, const DirectoryContent& directory,
                                      const std::vector<ServiceFigures>& figures = {});

class HallTable {
public:
    HallTable() : rows_(kHallColumns, HallOptionalColumns()) {}

    int Count() const { return static_cast<int>(records_.size()); }
    const HallRecord& At(int index) const { return records_.at(static_cast<std::size_t>(index)); }
    const QuoteRowTable& Rows() const { return rows_; }
    QuoteRowTable& Rows() { return rows_; }

    // Appends the records and their rows; returns the indexes they got.
    std::vector<int> Append(std::vector<HallRecord> records);
    // The second service's volume ratio and turnover for the records of their
    // codes (and its limit prices, where it sent them); returns the records
    // whose rows changed.
    std::vector<int> ApplyFigures(const std::vector<ServiceFigures>& figures);
    void Clear();

private:
    std::vector<HallRecord> records_;
    std::unordered_map<std::string, int> byCode_;  // the first record of each code
    QuoteRowTable rows_;
};

// Fills row of rows from record: column 0 one space, 1 the code, 2 code#name;
// while the stock has traded (high above 0) the figures with two decimals:
// 3 price, 4 the change in percent (with a price and a previous close), 5
// previous close, 6 high, 7 low, 8 average price (AveragePrice), 11 open;
// 10 the industry; then the day's figures (FigureColumns). Column 9 is the
// main-force feed's.
void FillHallRow(QuoteRowTable& rows, int row, const HallRecord& record);
