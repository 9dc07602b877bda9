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
    entries_.clear();
    entries_.shrink_to_fit();
    industries_ = IndustryList{};
    byCode_.clear();
    mainForceTarget_.clear();
}

int StockDirectory::Load(const std::string& path) {
    Clear();
    LineReader reader;
    reader.Load(path);
    const std::size_t capacity = static_cast<std::size_t>(reader.LineCount()) + 10;
    entries_.reserve(std::min<std::size_t>(capacity, 1 << 20));
    FieldList fields;
    std::string line;
    while (entries_.size() < capacity && reader.NextRawLine(line) == 0) {
        fields.Split(CollapseDoubleTabs(line), '\t');
        DirectoryEntry& entry = entries_.emplace_back();
        entry.code = GbkAsciiLower(fields[0]);
        entry.shortCode = entry.code.size() > 2 ? entry.code.substr(2) : std::string();
        entry.name = fields[1];
        entry.industry = fields[2];
        if (!entry.industry.empty() && industries_.count < IndustryList::kCapacity &&
            std::find(industries_.names.begin(), industries_.names.end(), entry.industry) ==
                industries_.names.end()) {
            industries_.names.push_back(entry.industry);
            ++industries_.count;
        }
        const int index = static_cast<int>(entries_.size()) - 1;
        byCode_.emplace(entry.code, index);
        byCode_.emplace(entry.shortCode, index);
        if (entry.code != "sh000001") mainForceTarget_.emplace(entry.shortCode, index);
    }
    return Count();
}

const DirectoryEntry* StockDirectory::Find(const std::string& code) const {
    const auto found = byCode_.find(code);
    return found == byCode_.end() ? nullptr : &entries_[static_cast<std::size_t>(found->second)];
}

int StockDirectory::ApplyMainForceRecord(const std::string& shortCode, const std::string& text) {
    const auto found = mainForceTarget_.find(shortCode);
    if (found == mainForceTarget_.end()) return 0;
    std::lock_guard lock(mainForceLock_);
    entries_[static_cast<std::size_t>(found->second)].mainForceNet = text;
    return 1;
}

std::string StockDirectory::MainForceNet(const DirectoryEntry& entry) const {
    std::lock_guard lock(mainForceLock_);
    return entry.mainForceNet;
}
