#include "quotes/stock_directory.h"

#include <algorithm>

#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/line_reader.h"

DirectoryEntry::~DirectoryEntry() = default;

namespace {

// One left-to-right pass, non-overlapping: three TABs become two.
std::string CollapseDoubleTabs(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        out.push_back(line[i]);
        if (line[i] == '\t' && i + 1 < line.size() && line[i + 1] == '\t') ++i;
    }
    return out;
}

}  // namespace

void StockDirectory::Clear() {
    StockDirectory empty;
    Swap(empty);
}

void StockDirectory::Swap(StockDirectory& other) {
    // The feed may be storing a figure meanwhile: it finds either the old
    // content or the new one, whole.
    std::scoped_lock lock(mainForceLock_, other.mainForceLock_);
    entries_.swap(other.entries_);
    std::swap(industries_, other.industries_);
    byCode_.swap(other.byCode_);
    mainForceTarget_.swap(other.mainForceTarget_);
}

int StockDirectory::Load(const std::string& path) {
    StockDirectory loaded;
    LineReader reader;
    reader.Load(path);
    const std::size_t capacity = static_cast<std::size_t>(reader.LineCount()) + 10;
    loaded.entries_.reserve(std::min<std::size_t>(capacity, 1 << 20));
    FieldList fields;
    std::string line;
    while (loaded.entries_.size() < capacity && reader.NextRawLine(line) == 0) {
        fields.Split(CollapseDoubleTabs(line), '\t');
        DirectoryEntry& entry = loaded.entries_.emplace_back();
        entry.code = GbkAsciiLower(fields[0]);
        entry.shortCode = entry.code.size() > 2 ? entry.code.substr(2) : std::string();
        entry.name = fields[1];
        entry.industry = fields[2];
        IndustryList& industries = loaded.industries_;
        if (!entry.industry.empty() && industries.count < IndustryList::kCapacity &&
            std::find(industries.names.begin(), industries.names.end(), entry.industry) ==
                industries.names.end()) {
            industries.names.push_back(entry.industry);
            ++industries.count;
        }
        const int index = static_cast<int>(loaded.entries_.size()) - 1;
        loaded.byCode_.emplace(entry.code, index);
        loaded.byCode_.emplace(entry.shortCode, index);
        if (entry.code != "sh000001") loaded.mainForceTarget_.emplace(entry.shortCode, index);
    }
    Swap(loaded);
    return Count();
}

const DirectoryEntry* StockDirectory::Find(const std::string& code) const {
    const auto found = byCode_.find(code);
    return found == byCode_.end() ? nullptr : &entries_[static_cast<std::size_t>(found->second)];
}

int StockDirectory::ApplyMainForceRecord(const std::string& shortCode, const std::string& text) {
    std::lock_guard lock(mainForceLock_);
    const auto found = mainForceTarget_.find(shortCode);
    if (found == mainForceTarget_.end()) return 0;
    entries_[static_cast<std::size_t>(found->second)].mainForceNet = text;
    return 1;
}

std::string StockDirectory::MainForceNet(const DirectoryEntry& entry) const {
    std::lock_guard lock(mainForceLock_);
    return entry.mainForceNet;
}
