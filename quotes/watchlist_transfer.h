#pragma once
// A watchlist that travels: exported to a text file and imported from one.
//
// The exported file is UTF-8, one stock a line: code,name,lower,upper (the
// limits "%.2f", 0 for none). An imported file may be UTF-8 or GBK and is
// read loosely: codes (six digits, or sh/sz and six digits, any case)
// separated by commas, blanks, TABs, ";" or "#", one or many a line; after a
// code, up to two numbers are its lower and upper limits and other text is
// its name (the directory's name wins). Anything else is reported, with why.
#include <set>
#include <string>
#include <vector>

class StockDirectory;

struct SkippedImport {
    int line = 0;      // 1-based
    std::string text;  // UTF-8, as it stood
    std::string why;   // UTF-8
};

struct WatchlistImport {
    std::vector<std::string> entries;  // watch entries, GBK, in file order
    std::vector<SkippedImport> skipped;
};

// entries: the watchlist's entries (GBK); the index entries are left out.
std::string ExportWatchlist(const std::vector<std::string>& entries);

// text: the file's bytes. A code already watched (known) or earlier in the
// file is skipped as a duplicate; room: how many entries may still be added.
WatchlistImport ImportWatchlist(const std::string& text, const std::set<std::string>& known,
                                const StockDirectory& directory, int room);
