/*
 * Reads and writes the list of watch entries between a begin and an end key, and builds the index
 * rows from a fixed table. Those rows are made anew from the table, so the writer filters them out
 * of what it is given.
 */
#include "quotes/watchlist_store.h"

#include "base/atomic_file.h"
#include "base/gbk_text.h"
#include "base/section_file.h"
#include "quotes/index_tickers.h"

namespace {

constexpr const char* kBeginKey = "[gp_list_begin]";
constexpr const char* kEndKey = "[gp_list_end]";
constexpr int kFileCapacity = 500;

bool IsIndexEntry(const std::string& entry) {
    for (const IndexTickerInfo& index : kIndexTickers) {
        if (GbkContains(entry, index.code)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> ReadWatchlistEntries(const std::string& path) {
    SectionFile file;
    file.Load(path);
    std::vector<std::string> entries;
    file.GetList(kBeginKey, kEndKey, entries, kFileCapacity);
    return entries;
}

bool WriteWatchlistEntries(const std::string& path, const std::vector<std::string>& entries) {
    // Both keys are written even for an empty list, so the file keeps its form.
    std::string content = std::string(kBeginKey) + "\r\n";
    for (const std::string& entry : entries) {
        if (!IsIndexEntry(entry)) content += entry + "\r\n";
    }
    content += std::string(kEndKey) + "\r\n";
    return WriteFileAtomically(path, content);
}

std::vector<std::string> IndexEntries() {
    std::vector<std::string> entries;
    // The table's names are turned into GBK here, as the entries are GBK throughout.
    for (const IndexTickerInfo& index : kIndexTickers)
        entries.push_back(std::string(index.code) + "#" + Gbk(index.name));
    return entries;
}
