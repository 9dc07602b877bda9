#pragma once
// Every listed stock, loaded from data/gpid.dat (GBK, one stock a line:
// code TAB name TAB industry). Between loads only the main-force net texts
// change, written by the main-force feed and read by the windows.
//
// Threads: Load and Clear run on the GUI thread, and so do the readers that
// answer from the current content (Count, EntryAt, Find, Industries). A
// load never changes content in place: it builds a new DirectoryContent and
// puts it in place whole, so a worker that walks the entries holds a
// Content() snapshot, taken on any thread, which no later load touches.
// ApplyMainForceRecord and MainForceNet may run on any thread at any time.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct DirectoryEntry {
    virtual ~DirectoryEntry();
    std::string code;       // lower case, e.g. sh600000
    std::string shortCode;  // the six digits
    std::string name;       // GBK
    std::string industry;   // GBK, may be empty
    // Filled only when the record is a row of an exported table.
    double values[6] = {0, 0, 0, 0, 0, 0};

private:
    friend class StockDirectory;
    // Read and written only under the directory's lock: use MainForceNet().
    // The one field of a loaded entry that changes.
    mutable std::string mainForceNet;
};

struct IndustryList {
    static constexpr int kCapacity = 200;
    std::vector<std::string> names;  // first occurrence order
    int count = 0;
};

// One load of the directory file: its entries in file order, its industries
// and its indexes. Nothing of it changes after the load (but the main-force
// texts, which only go through the directory's lock).
class DirectoryContent {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    const DirectoryEntry& EntryAt(int index) const {
        return entries_.at(static_cast<std::size_t>(index));
    }
    // The first entry in file order whose code or shortCode equals code exactly.
    const DirectoryEntry* Find(const std::string& code) const;
    const IndustryList& Industries() const { return industries_; }

private:
    friend class StockDirectory;

    std::vector<DirectoryEntry> entries_;
    IndustryList industries_;
    // First index of each code and six-digit code, and of each six-digit code
    // among the entries that may take a main-force figure.
    std::unordered_map<std::string, int> byCode_;
    std::unordered_map<std::string, int> mainForceTarget_;
};

class StockDirectory {
public:
    StockDirectory();

    // Drops any previous content and reads the file; returns the entries read.
    // A missing file gives an empty directory.
    int Load(const std::string& path);
    void Clear();

    // The content now, on any thread; it stays whole for as long as it is held.
    std::shared_ptr<const DirectoryContent> Content() const;

    // GUI thread: the current content. A reference stays valid until the
    // next Load or Clear.
    int Count() const { return content_->Count(); }
    const DirectoryEntry& EntryAt(int index) const { return content_->EntryAt(index); }
    const DirectoryEntry* Find(const std::string& code) const { return content_->Find(code); }
    const IndustryList& Industries() const { return content_->Industries(); }

    // Stores text as the main-force net of the first entry with this six-digit
    // code that is not the index sh000001; 1 when stored, 0 when none fits.
    int ApplyMainForceRecord(const std::string& shortCode, const std::string& text);
    // A copy of the entry's main-force net text, taken under the lock.
    std::string MainForceNet(const DirectoryEntry& entry) const;

private:
    void Replace(std::shared_ptr<const DirectoryContent> content);

    // Replaced whole under the lock, on the GUI thread only: the GUI thread
    // may read it without the lock, every other thread reads it under it.
    std::shared_ptr<const DirectoryContent> content_;
    mutable std::mutex lock_;
};
