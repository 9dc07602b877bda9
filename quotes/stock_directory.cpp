/*
 * Loads a tab-separated stock file into a fresh content object and swaps it in for the old one.
 * Load fills the object without the lock, as no other thread can see it before Replace. Main-force
 * texts are written into the current content afterwards, under the same lock, and a new load
 * starts without them.
 */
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
        // The first TAB of a pair is already copied, so stepping over the second leaves one
        // separator.
        if (line[i] == '\t' && i + 1 < line.size() && line[i + 1] == '\t') ++i;
    }
    return out;
}

}  // namespace

// The pointer leads into entries_, so it is good only while this content is held.
const DirectoryEntry* DirectoryContent::Find(const std::string& code) const {
    const auto found = byCode_.find(code);
    return found == byCode_.end() ? nullptr : &entries_[static_cast<std::size_t>(found->second)];
}

// Starts with an empty content, so content_ is never null and readers need no check.
StockDirectory::StockDirectory() : content_(std::make_shared<const DirectoryContent>()) {}

void StockDirectory::Clear() {
    Replace(std::make_shared<const DirectoryContent>());
}

void StockDirectory::Replace(std::shared_ptr<const DirectoryContent> content) {
    // The feed may be storing a figure meanwhile: it finds either the old
    // content or the new one, whole. The old one lives on in its holders.
    std::lock_guard lock(lock_);
    // The parameter now holds the old content and lets go of it after the lock is released, so
    // freeing a large one blocks nobody.
    content_.swap(content);
}

std::shared_ptr<const DirectoryContent> StockDirectory::Content() const {
    std::lock_guard lock(lock_);
    return content_;
}

int StockDirectory::Load(const std::string& path) {
    auto loaded = std::make_shared<DirectoryContent>();
    LineReader reader;
    reader.Load(path);
    const std::size_t capacity = static_cast<std::size_t>(reader.LineCount()) + 10;
    std::vector<DirectoryEntry>& entries = loaded->entries_;
    // The bound of 1,048,576 limits only the memory reserved up front, not the entries read.
    entries.reserve(std::min<std::size_t>(capacity, 1 << 20));
    FieldList fields;
    std::string line;
    while (entries.size() < capacity && reader.NextRawLine(line) == 0) {
        fields.Split(CollapseDoubleTabs(line), '\t');
        DirectoryEntry& entry = entries.emplace_back();
        entry.code = GbkAsciiLower(fields[0]);
        entry.shortCode = entry.code.size() > 2 ? entry.code.substr(2) : std::string();
        entry.name = fields[1];
        entry.industry = fields[2];
        IndustryList& industries = loaded->industries_;
        // Beyond 200 industries a new one is left out of the list, but the entry still keeps its
        // own.
        if (!entry.industry.empty() && industries.count < IndustryList::kCapacity &&
            std::find(industries.names.begin(), industries.names.end(), entry.industry) ==
                industries.names.end()) {
            industries.names.push_back(entry.industry);
            ++industries.count;
        }
        // The maps hold indexes, which stay right if entries has to grow and move.
        const int index = static_cast<int>(entries.size()) - 1;
        // emplace keeps the first entry of a key. With sh000001 ahead of sz000001, "000001" finds
        // the index in byCode_ but the stock in mainForceTarget_.
        loaded->byCode_.emplace(entry.code, index);
        loaded->byCode_.emplace(entry.shortCode, index);
        if (entry.code != "sh000001") loaded->mainForceTarget_.emplace(entry.shortCode, index);
    }
    const int count = loaded->Count();
    Replace(std::move(loaded));
    return count;
}

int StockDirectory::ApplyMainForceRecord(const std::string& shortCode, const std::string& text) {
    // Held over lookup and store together, so that no load swaps the content in between.
    std::lock_guard lock(lock_);
    const auto found = content_->mainForceTarget_.find(shortCode);
    if (found == content_->mainForceTarget_.end()) return 0;
    content_->entries_[static_cast<std::size_t>(found->second)].mainForceNet = text;
    return 1;
}

std::string StockDirectory::MainForceNet(const DirectoryEntry& entry) const {
    std::lock_guard lock(lock_);
    return entry.mainForceNet;
}
