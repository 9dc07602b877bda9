#pragma once
// Named groups of the watchlist: a stock (by its code) may be in several, each
// group keeps its own order. gplist.ini keeps its own form and order, so the
// groups live in a file of their own beside it, "gplist_group.ini": one group
// a line, its name and then its codes, each followed by "#"
// (name#sh600000#sz000001#), in the order of the tabs; GBK, CR LF, written
// whole after every change. Read tolerantly: a line without a usable name
// (or one seen before), a line beginning with "//", empty or repeated codes
// are skipped; codes are lower case.
#include <string>
#include <vector>

struct WatchGroup {
    std::string name;  // GBK
    std::vector<std::string> codes;
    bool operator==(const WatchGroup&) const = default;
};

class WatchGroups {
public:
    // What is wrong with a name for a new or renamed group.
    enum class NameProblem { kNone, kEmpty, kReserved, kHasSeparator, kTaken };

    explicit WatchGroups(std::string path = "gplist_group.ini") : path_(std::move(path)) {}

    // Replaces the groups by the file's; a missing file gives none.
    void Load();

    const std::vector<WatchGroup>& Groups() const { return groups_; }
    int Count() const { return static_cast<int>(groups_.size()); }

    // The name trimmed of blanks, checked: not empty, not the name of the tab
    // of every stock ("全部"), no "#", and no other group's (except the group
    // of index, when renaming it).
    NameProblem CheckName(const std::string& name, int index = -1) const;

    // Each change below saves the file when it changed anything and tells so;
    // a bad index, a bad name, a code already there or not there changes
    // nothing. A group's stocks are still in the watchlist after it goes.
    bool Create(const std::string& name);
    bool Rename(int index, const std::string& name);
    bool Remove(int index);
    bool AddCode(int index, const std::string& code);
    bool RemoveCode(int index, const std::string& code);
    // The stock left the watchlist: it leaves every group.
    bool ForgetCode(const std::string& code);
    // A stock's code was changed (the modify dialog): every group follows.
    bool RenameCode(const std::string& from, const std::string& to);
    // The group's order becomes shown (its codes as the list shows them, after
    // a sort), then the code at from moves to to (both places in shown). Codes
    // of the group that shown lacks keep their order after it.
    bool Move(int index, const std::vector<std::string>& shown, int from, int to);

    bool Contains(int index, const std::string& code) const;

private:
    bool Save() const;
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    std::string path_;
    std::vector<WatchGroup> groups_;
};

// The name of the tab of every stock, before the groups: "全部" (GBK).
const std::string& AllStocksTabName();
