/*
 * Keeps the watchlist's rows in step with its stored entries and with the quote manager. Each row
 * holds the whole entry in the name column and its code in the code column; saving hands over only
 * the entries, in row order. Adding, modifying, deleting, swapping and dropping limits change the
 * rows first and then save, while LoadWatchlist and FollowRows save nothing. The directory and the
 * quote manager may both be null, which skips the industry or the following.
 */
#include "quote_list/watchlist.h"

#include <vector>

#include "quotes/quote_manager.h"
#include "quotes/stock_directory.h"
#include "quotes/watch_entry.h"
#include "quotes/watchlist_store.h"

Watchlist::Watchlist(const StockDirectory* directory, QuoteManager* quotes, std::string path)
    : directory_(directory), quotes_(quotes), path_(std::move(path)) {}

int Watchlist::AppendEntryRow(const std::string& code, const std::string& entry) {
    const int row = rows_.AppendRow();
    rows_.SetText(row, kColCode, code);
    rows_.SetText(row, kColName, entry);
    if (directory_ != nullptr) {
        if (const DirectoryEntry* stock = directory_->Find(code))
            rows_.SetText(row, kColIndustry, stock->industry);
    }
    return row;
}

// Appends to whatever rows exist, index entries first, and returns how many it added; calling it
// again without clearing the rows would add them a second time.
int Watchlist::LoadWatchlist() {
    const std::vector<std::string> entries = ReadWatchlistEntries(path_);
    const int before = rows_.RowCount();
    for (const std::string& entry : IndexEntries()) {
        const int row = rows_.AppendRow();
        rows_.SetText(row, kColCode, EntryCode(entry));
        rows_.SetText(row, kColName, entry);
    }
    // A line without a "#" after its first character has no code.
    for (const std::string& entry : entries) {
        const std::size_t hash = entry.find('#');
        AppendEntryRow(hash != std::string::npos && hash > 0 ? entry.substr(0, hash) : "", entry);
    }
    return rows_.RowCount() - before;
}

bool Watchlist::SaveWatchlist() const {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(rows_.RowCount()));
    for (int row = 0; row < rows_.RowCount(); ++row) entries.push_back(rows_.Text(row, kColName));
    return WriteWatchlistEntries(path_, entries);
}

int Watchlist::FollowRows() const {
    if (quotes_ == nullptr) return 0;
    int unfollowed = 0;
    for (int row = 0; row < rows_.RowCount(); ++row) {
        const std::string& code = rows_.Text(row, kColCode);
        // Codes of any other length, the empty one among them, are neither polled nor followed and
        // do not count as failures.
        if (code.size() != 8) continue;
        quotes_->AppendToPollList(code);
        if (!quotes_->Follow(code, nullptr)) ++unfollowed;
    }
    return unfollowed;
}

Watchlist::AddedRow Watchlist::AddEntry(const std::string& entry) {
    if (entry.empty()) return {};
    const std::string code = EntryCode(entry);
    const int row = AppendEntryRow(code, entry);
    SaveWatchlist();
    // Having nothing to follow counts as success. The row is already in the table by now, so a
    // refused Follow is only reported and takes nothing back.
    const bool followed = quotes_ == nullptr || code.size() != 8 || quotes_->Follow(code, nullptr);
    return {row, !followed};
}

bool Watchlist::ModifyEntry(int row, const std::string& entry) {
    if (entry.empty() || row < 0 || row >= rows_.RowCount()) return false;
    rows_.SetText(row, kColName, entry);
    rows_.SetText(row, kColCode, EntryCode(entry));
    SaveWatchlist();
    return true;
}

bool Watchlist::DeleteRow(int row) {
    if (row < 0 || row >= rows_.RowCount()) return false;
    // A copy, because Text refers into the row that RemoveRow erases, and the code is still needed
    // after that.
    const std::string code = rows_.Text(row, kColCode);
    rows_.RemoveRow(row);
    SaveWatchlist();
    if (quotes_ != nullptr) quotes_->RemoveFromPollList(code);
    return true;
}

int Watchlist::Swap(int row, int other) {
    // MoveUp on row 0 and MoveDown on the last row arrive here with other out of range and get -1,
    // without a save.
    if (row < 0 || row >= rows_.RowCount() || other < 0 || other >= rows_.RowCount()) return -1;
    rows_.SwapRows(row, other);
    SaveWatchlist();
    return other;
}

int Watchlist::MoveUp(int row) {
    return Swap(row, row - 1);
}

int Watchlist::MoveDown(int row) {
    return Swap(row, row + 1);
}

std::vector<int> Watchlist::DropLimits(const std::string& entry) {
    std::vector<int> changed;
    const std::string shortened = WithoutLimits(entry);
    for (int row = 0; row < rows_.RowCount(); ++row) {
        // entry must not refer to a cell of this table: the first SetText would change the text
        // that later rows are compared with.
        if (rows_.Text(row, kColName) != entry) continue;
        rows_.SetText(row, kColName, shortened);
        changed.push_back(row);
    }
    if (!changed.empty()) SaveWatchlist();
    return changed;
}
