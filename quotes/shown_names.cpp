/*
 * Chooses the text that stands for a stock on screen and keeps the user's aliases for it. Load and
 * Set both pass aliases through Tidy and codes through lower-casing, so the map and the file hold
 * one form and Of finds a code in either case.
 */
#include "quotes/shown_names.h"

#include <algorithm>

#include "base/atomic_file.h"
#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "base/pinyin_initials.h"
#include "quotes/figure_colour.h"

namespace {

// Trimmed, without the file's separator, and no longer than the limit, cut
// where a character ends.
std::string Tidy(const std::string& alias) {
    std::string tidy = alias;
    std::erase(tidy, '#');
    // Trimmed after the separators are gone, since removing one can expose a blank: "# ab" becomes
    // " ab", then "ab".
    tidy = TrimAscii(tidy);
    std::size_t end = 0;
    // Stops before a character that would cross the limit: after 15 single bytes, a double-byte
    // character would make 17, so the cut falls at 15.
    while (end < tidy.size() && end + GbkCharLength(tidy, end) <= StockAliases::kMaxBytes)
        end += GbkCharLength(tidy, end);
    return tidy.substr(0, end);
}

}  // namespace

void StockAliases::Load() {
    aliases_.clear();
    LineReader file;
    if (file.Load(path_) != 0) return;
    FieldList fields;
    for (std::string line; file.NextLine(line) == 0;) {
        fields.Split(line, '#');
        const std::string code = GbkAsciiLower(TrimAscii(fields[0]));
        const std::string alias = Tidy(fields[1]);
        // When a code occurs twice, the later line wins.
        if (!code.empty() && !alias.empty()) aliases_[code] = alias;
    }
}

std::string StockAliases::Of(const std::string& code) const {
    const auto found = aliases_.find(GbkAsciiLower(code));
    return found == aliases_.end() ? std::string() : found->second;
}

bool StockAliases::Set(const std::string& code, const std::string& alias) {
    const std::string key = GbkAsciiLower(TrimAscii(code));
    const std::string tidy = Tidy(alias);
    // Of gives "" for a stock without an alias, so dropping one that does not exist counts as
    // unchanged and writes nothing.
    if (key.empty() || Of(key) == tidy) return true;
    if (tidy.empty())
        aliases_.erase(key);
    else
        aliases_[key] = tidy;
    std::string text;
    for (const auto& [stock, shown] : aliases_) text += stock + "#" + shown + "#\r\n";
    return WriteFileAtomically(path_, text);
}

StockAliases& ProgramAliases() {
    // Starts empty; aliases appear once Load or Set is called on it.
    static StockAliases aliases;
    return aliases;
}

std::string ShownName(const std::string& code, const std::string& name) {
    if (!DiscreetLook()) return name;
    const std::string alias = ProgramAliases().Of(code);
    if (!alias.empty()) return alias;
    const std::string initials = InitialsOf(name);
    // A name of no known character at all keeps nothing to show but its code.
    return initials.empty() ? code : initials;
}
