#pragma once
// The user's watchlist: the ordered rows of the main list and the file
// "gplist.ini" they are saved to after every change.
//
// Each row is a QuoteRowTable row of kWatchlistColumns: the code column (1) is
// the entry's code, the name column (2) the whole entry, the industry column
// (10) comes from the stock directory; the quote update fills the others, and
// the optional columns (WatchlistOptionalColumns) their owners. The
// first rows after loading are the three index rows, which are never saved.
//
// The file is read and written by the watchlist store (quotes/watchlist_store.h);
// a failed save leaves the previous file (and the rows) as they were.
//
// Selection and scrolling belong to the window: the operations return the row
// the window selects. GUI thread only.
#include <string>
#include <vector>

#include "quote_list/quote_row_table.h"

class QuoteManager;
class StockDirectory;

class Watchlist {
public:
    // The add button refuses while the list has more rows than this; adds from
    // the stock hall and the detail window do not check.
    static constexpr int kAddButtonRowLimit = 100;

    // directory gives the industry column; quotes learns of deleted codes and
    // follows the rows in FollowRows. Either may be none.
    explicit Watchlist(const StockDirectory* directory = nullptr, QuoteManager* quotes = nullptr,
                       std::string path = "gplist.ini");

    QuoteRowTable& Rows() { return rows_; }
    const QuoteRowTable& Rows() const { return rows_; }

    // Appends the three index rows, then one row per entry of the file (at
    // most 500; a missing file or begin key gives none). Returns the rows added.
    int LoadWatchlist();
    // Writes every row's entry except those of the index codes; false when the
    // file could not be written (nothing is lost: the rows stay, the old file
    // stays, the next successful save writes everything).
    bool SaveWatchlist() const;

    // At start: every row whose code column has eight characters goes into the
    // poll list as it is and is followed with no window. Returns the rows
    // whose code found every quote slot held (they get no prices).
    int FollowRows() const;

    struct AddedRow {
        int row = -1;            // to select and show; -1 for an empty entry
        bool slotsFull = false;  // its code found every quote slot held
    };
    // Appends a row for entry, saves and follows its code at once (as at
    // start), so the row has prices at the next cycle and its limits work.
    AddedRow AddEntry(const std::string& entry);
    // Replaces the row's entry and code and saves; false for a bad row or an
    // empty entry.
    bool ModifyEntry(int row, const std::string& entry);
    // Removes the row, saves and takes its code out of the poll list.
    bool DeleteRow(int row);
    // Swap the row with its neighbour and save; return the row to select, or
    // -1 when nothing moved (no row, first row up, last row down: no save).
    int MoveUp(int row);
    int MoveDown(int row);
    // Every row whose entry equals entry exactly keeps only code#name; saves
    // when a row changed. Returns the rows changed.
    std::vector<int> DropLimits(const std::string& entry);

    bool AddButtonRefuses() const { return rows_.RowCount() > kAddButtonRowLimit; }

private:
    int AppendEntryRow(const std::string& code, const std::string& entry);
    int Swap(int row, int other);

    const StockDirectory* directory_;
    QuoteManager* quotes_;
    std::string path_;
    QuoteRowTable rows_{kWatchlistColumns, WatchlistOptionalColumns()};
};
