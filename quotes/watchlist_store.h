#pragma once
// The file the watchlist is kept in, "gplist.ini": "[gp_list_begin]", one
// watch entry a line, "[gp_list_end]"; GBK, CR LF. The index entries are never
// written. The file is written whole beside its place and renamed over it, so
// a failed save leaves the previous file as it was.
#include <string>
#include <vector>

// The entries of the file (at most 500); none for a missing file or begin key.
std::vector<std::string> ReadWatchlistEntries(const std::string& path);

// Writes every entry but those of the index codes; false when the file could
// not be written.
bool WriteWatchlistEntries(const std::string& path, const std::vector<std::string>& entries);

// The rows the watchlist shows first, one per index ticker: "sh000001#上证指数" (GBK).
std::vector<std::string> IndexEntries();
