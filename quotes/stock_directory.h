#pragma once
// Every listed stock, loaded from data/gpid.dat (GBK, one stock a line:
// code TAB name TAB industry). Between loads only the main-force net texts
// change, written by the main-force feed and read by the windows.
//
// Threads: Load, Clear and every reader but the two main-force calls belong
// to the GUI thread. ApplyMainForceRecord and MainForceNet may run on any
// thread at any time, also during a Load, which puts the new content in
// place whole under the lock. Workers that walk the entries copy what they
// need on the GUI thread before they start.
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
    std::string mainForceNet;
};

struct IndustryList {
    static constexpr int kCapacity = 200;
    std::vector<std::string> names;  // first occurrence order
    int count = 0;
};

class StockDirectory {
public:
    // Drops any previous content and reads the file; returns the entries read.
    // A missing file gives an empty directory.
    int Load(const std::string& path);
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    const DirectoryEntry& EntryAt(int index) const {
        return entries_.at(static_cast<std::size_t>(index));
    }
    // The first entry in file order whose code or shortCode equals code exactly.
    const DirectoryEntry* Find(const std::string& code) const;

    // Stores text as the main-force net of the first entry with this six-digit
    // code that is not the index sh000001; 1 when stored, 0 when none fits.
    int ApplyMainForceRecord(const std::string& shortCode, const std::string& text);
    // A copy of the entry's main-force net text, taken under the lock.
    std::string MainForceNet(const DirectoryEntry& entry) const;

    const IndustryList& Industries() const { return industries_; }

private:
    void Swap(StockDirectory& other);

    std::vector<DirectoryEntry> entries_;
    IndustryList industries_;
    // First index of each code and six-digit code, and of each six-digit code
    // among the entries that may take a main-force figure.
    std::unordered_map<std::string, int> byCode_;
    std::unordered_map<std::string, int> mainForceTarget_;
    mutable std::mutex mainForceLock_;
};
