/*
 * Keeps the named groups in memory and writes them all to one text file after each change. Load
 * fills the list by the same name check that Create and Rename use, so loaded and edited names
 * obey one rule. Codes are lowered before they are stored or looked up, which lets the searches
 * compare plain text. The changing methods check their arguments first, then edit, then save, and
 * return true only if the list changed.
 */
#include "quotes/watch_groups.h"

#include <algorithm>

#include "base/atomic_file.h"
#include "base/gbk_text.h"
#include "base/line_reader.h"

namespace {

// A "#" ends a field, so the closing one adds no empty field, while an empty field in the middle
// is kept: "a##b#" gives "a", "" and "b". An empty line gives no fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find('#', start);
        if (end == std::string::npos) end = line.size();
        fields.push_back(TrimAscii(line.substr(start, end - start)));
        start = end + 1;
    }
    return fields;
}

bool Has(const std::vector<std::string>& codes, const std::string& code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

const std::string& AllStocksTabName() {
    static const std::string name = Gbk("全部");
    return name;
}

void WatchGroups::Load() {
    groups_.clear();
    LineReader file;
    if (file.Load(path_) != 0) return;
    for (std::string line; file.NextLine(line) == 0;) {
        if (line.rfind("//", 0) == 0) continue;
        const std::vector<std::string> fields = Fields(line);
        // The check runs against the groups read so far, so of two lines with the same name the
        // first one stays.
        if (fields.empty() || CheckName(fields[0]) != NameProblem::kNone) continue;
        WatchGroup group{fields[0], {}};
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const std::string code = GbkAsciiLower(fields[i]);
            if (!code.empty() && !Has(group.codes, code)) group.codes.push_back(code);
        }
        groups_.push_back(std::move(group));
    }
}

bool WatchGroups::Save() const {
    std::string text;
    for (const WatchGroup& group : groups_) {
        text += group.name + "#";
        for (const std::string& code : group.codes) text += code + "#";
        text += "\r\n";
    }
    return WriteFileAtomically(path_, text);
}

WatchGroups::NameProblem WatchGroups::CheckName(const std::string& name, int index) const {
    const std::string trimmed = TrimAscii(name);
    if (trimmed.empty()) return NameProblem::kEmpty;
    if (trimmed == AllStocksTabName()) return NameProblem::kReserved;
    if (trimmed.find('#') != std::string::npos) return NameProblem::kHasSeparator;
    for (int i = 0; i < Count(); ++i) {
        // Skipping index lets a group keep its own name when renamed; the default of -1 matches no
        // group, so every name is compared.
        if (i != index && groups_[static_cast<std::size_t>(i)].name == trimmed)
            return NameProblem::kTaken;
    }
    return NameProblem::kNone;
}

bool WatchGroups::Create(const std::string& name) {
    if (CheckName(name) != NameProblem::kNone) return false;
    groups_.push_back({TrimAscii(name), {}});
    Save();
    return true;
}

bool WatchGroups::Rename(int index, const std::string& name) {
    if (!Valid(index) || CheckName(name, index) != NameProblem::kNone) return false;
    std::string& current = groups_[static_cast<std::size_t>(index)].name;
    // The same name once trimmed is no change: it returns false and the file is not written.
    if (current == TrimAscii(name)) return false;
    current = TrimAscii(name);
    Save();
    return true;
}

bool WatchGroups::Remove(int index) {
    if (!Valid(index)) return false;
    groups_.erase(groups_.begin() + index);
    Save();
    return true;
}

bool WatchGroups::AddCode(int index, const std::string& code) {
    const std::string lower = GbkAsciiLower(code);
    if (!Valid(index) || lower.empty() || Contains(index, lower)) return false;
    groups_[static_cast<std::size_t>(index)].codes.push_back(lower);
    Save();
    return true;
}

bool WatchGroups::RemoveCode(int index, const std::string& code) {
    if (!Valid(index) || !Contains(index, code)) return false;
    std::erase(groups_[static_cast<std::size_t>(index)].codes, GbkAsciiLower(code));
    Save();
    return true;
}

bool WatchGroups::ForgetCode(const std::string& code) {
    bool changed = false;
    // The erase stands left of the ||, so it runs for every group even after one has changed; the
    // other way round, the first hit would leave the code in later groups.
    for (WatchGroup& group : groups_)
        changed = std::erase(group.codes, GbkAsciiLower(code)) > 0 || changed;
    if (changed) Save();
    return changed;
}

bool WatchGroups::RenameCode(const std::string& from, const std::string& to) {
    const std::string oldCode = GbkAsciiLower(from), newCode = GbkAsciiLower(to);
    // Codes that differ only in case are equal here, and an empty new code is refused because it
    // would leave an empty field in the file.
    if (oldCode == newCode || newCode.empty()) return false;
    bool changed = false;
    for (WatchGroup& group : groups_) {
        const auto found = std::find(group.codes.begin(), group.codes.end(), oldCode);
        if (found == group.codes.end()) continue;
        // Already in the group under its new code: once is enough.
        if (Has(group.codes, newCode))
            group.codes.erase(found);
        else
            *found = newCode;
        changed = true;
    }
    if (changed) Save();
    return changed;
}

bool WatchGroups::Move(int index, const std::vector<std::string>& shown, int from, int to) {
    const int count = static_cast<int>(shown.size());
    if (!Valid(index) || from < 0 || from >= count || to < 0 || to >= count || from == to)
        return false;
    std::vector<std::string>& codes = groups_[static_cast<std::size_t>(index)].codes;
    std::vector<std::string> order;
    for (const std::string& code : shown) {
        const std::string lower = GbkAsciiLower(code);
        // Blanks, repeats and codes from outside the group are left out here, which makes order
        // shorter than shown and the move is refused below. That keeps from and to valid as places
        // in order.
        if (Has(codes, lower) && !Has(order, lower)) order.push_back(lower);
    }
    // Only the group's own codes move; anything else shown is no place in it.
    if (static_cast<int>(order.size()) != count) return false;
    const std::string moving = order[static_cast<std::size_t>(from)];
    // The place to is counted after the removal, so the code ends up exactly there: a b c d with
    // from 0 and to 2 becomes b c d, then b c a d.
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, moving);
    // Codes that shown left out are put back at the end; without this step the assignment below
    // would drop them from the group.
    for (const std::string& code : codes) {
        if (!Has(order, code)) order.push_back(code);
    }
    codes = std::move(order);
    Save();
    return true;
}

bool WatchGroups::Contains(int index, const std::string& code) const {
    return Valid(index) && Has(groups_[static_cast<std::size_t>(index)].codes, GbkAsciiLower(code));
}
