/*
 * Decides what a typed stock code means: which name to show for it, whether it can become a
 * watchlist entry, and which full code it opens. The functions keep no state and show no messages;
 * they report a bad code to the caller, who does. Lengths are in GBK bytes, so a Chinese character
 * counts as two.
 */
#include "watchlist_window/stock_entry_form.h"

#include <algorithm>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/text_utils.h"
#include "quotes/stock_code.h"
#include "quotes/stock_directory.h"

namespace {

bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string NameOrNoData(const std::string& code, const StockDirectory& directory) {
    const DirectoryEntry* entry = directory.Find(code);
    return entry != nullptr ? entry->name : Gbk("无数据");
}

std::string Limit(const std::string& text) {
    return FormatFixed(ParseDouble(text), 2);
}

}  // namespace

CodeBoxLookup LookUpCodeBox(const std::string& code, const StockDirectory& directory) {
    CodeBoxLookup lookup;
    // Exactly six bytes must be digits, so three Chinese characters are a bad code too. Seven
    // bytes or more are looked up as typed.
    if (code.size() == 6) {
        if (!AllDigits(code))
            lookup.badCode = true;
        else
            lookup.name = NameOrNoData(code, directory);
    } else if (code.size() > 5) {
        lookup.name = NameOrNoData(code, directory);
    }
    return lookup;
}

std::string PrefillCode(const std::string& code) {
    return code.size() == 8 ? code.substr(2) : code;
}

bool BuildWatchEntry(const std::string& code, const std::string& nameBox, const std::string& lower,
                     const std::string& upper, const StockDirectory& directory,
                     std::string& entry) {
    std::string stockCode, name;
    if (code.size() == 6) {
        if (!AllDigits(code)) return false;
        const DirectoryEntry* found = directory.Find(code);
        name = found != nullptr ? found->name : Gbk("股票名称");
        stockCode = ToStockCode(code);
    } else if (code.size() == 8) {
        // The prefix is already there, so the code is not converted, and the name comes from the
        // box and not the directory.
        stockCode = code;
        name = nameBox.empty() ? Gbk("股票名称") : nameBox;
    } else {
        return false;
    }
    // Written only on success. "sh600000" with the name "abc" and limits "9.5" and "0" gives
    // "sh600000#abc#9.50#0.00#".
    entry = stockCode + "#" + name + "#" + Limit(lower) + "#" + Limit(upper) + "#";
    return true;
}

bool CodeToOpen(const std::string& text, std::string& code) {
    if (text.size() != 6 && text.size() != 8) return false;
    std::string lower = GbkAsciiLower(text);
    // The prefix is added before the character test, which is why that test has to accept letters
    // for six-digit input as well. code is left untouched on failure.
    if (lower.size() == 6) lower = ToStockCode(lower);
    const bool allowed = std::all_of(lower.begin(), lower.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == 's' || c == 'h' || c == 'z';
    });
    if (!allowed) return false;
    code = lower;
    return true;
}
