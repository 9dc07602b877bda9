/*
 * Converts watch entries to comma-separated UTF-8 text and reads such text, or looser text, back
 * into entries. The import brings the whole text to GBK first, cuts it into lines and the lines
 * into tokens, and collects what follows a code in a Pending until the next code or the end of the
 * line completes it. What it cannot use is listed with its line number and turned back into UTF-8.
 * The watchlist itself is not touched: the caller gets the new entries to add.
 */
#include "quotes/watchlist_transfer.h"

#include <cctype>

#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/text_utils.h"
#include "quotes/index_tickers.h"
#include "quotes/stock_code.h"
#include "quotes/stock_directory.h"
#include "quotes/watch_entry.h"

namespace {

bool IsAsciiDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The stock code a token names, or "".
std::string CodeOf(const std::string& token) {
    if (token.size() == 6 && IsAsciiDigits(token)) return ToStockCode(token);
    const std::string lower = GbkAsciiLower(token);
    return token.size() == 8 && IsWellFormedStockCode(lower) ? lower : std::string();
}

// At least one digit and at most one point: "12", ".5" and "5." pass, while "." and anything with
// a sign do not.
bool IsNumber(const std::string& token) {
    bool digit = false, point = false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> tokens;
    std::string token;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = GbkCharLength(line, i);
        const char c = line[i];
        // A separator counts only as a single-byte character; longer characters are copied whole.
        // Runs of separators give no empty tokens, so an empty name column simply vanishes.
        if (length == 1 && (c == ',' || c == ';' || c == '#' || IsAsciiSpace(c))) {
            if (!token.empty()) tokens.push_back(std::move(token));
            // A moved-from string has no guaranteed content, so it is cleared before it is filled
            // again.
            token.clear();
        } else {
            token.append(line, i, length);
        }
        i += length;
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    return tokens;
}

// The stock being collected from a line; numbers tells how many of the two limits are filled and
// so where the next one goes.
struct Pending {
    std::string code, name;
    double limits[2] = {0, 0};
    int numbers = 0;
};

}  // namespace

std::string ExportWatchlist(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        const std::string code = EntryCode(entry);
        if (code.empty() || IndexTickerOf(code) >= 0) continue;
        FieldList fields;
        fields.Split(entry, '#');
        const WatchLimits limits = LimitsOf(entry);
        text += code + "," + GbkToUtf8(fields[1]) + "," + FormatFixed(limits.lower, 2) + "," +
                FormatFixed(limits.upper, 2) + "\n";
    }
    return text;
}

WatchlistImport ImportWatchlist(const std::string& text, const std::set<std::string>& known,
                                const StockDirectory& directory, int room) {
    WatchlistImport result;
    // Starts with the codes already watched and grows with the file's own, so one test finds both
    // kinds of duplicate.
    std::set<std::string> seen = known;
    const std::string gbk = LooksLikeUtf8(text) ? Utf8ToGbk(text) : text;
    int number = 0;
    const auto skip = [&](const std::string& what, const char* why) {
        result.skipped.push_back({number, GbkToUtf8(what), why});
    };
    // Completes the stock collected so far and empties pending, so the next code on the line does
    // not inherit its name or limits. Without a code it does nothing, which makes the call before
    // a line's first code harmless.
    const auto finish = [&](Pending& pending) {
        if (pending.code.empty()) return;
        if (!seen.insert(pending.code).second) {
            skip(pending.code, "已在自选股中");
        } else if (static_cast<int>(result.entries.size()) >= room) {
            skip(pending.code, "自选股已满100条");
        } else {
            const DirectoryEntry* stock = directory.Find(pending.code);
            const std::string name = stock != nullptr       ? stock->name
                                     : pending.name.empty() ? Gbk("股票名称")
                                                            : pending.name;
            result.entries.push_back(pending.code + "#" + name + "#" +
                                     FormatFixed(pending.limits[0], 2) + "#" +
                                     FormatFixed(pending.limits[1], 2) + "#");
        }
        pending = {};
    };
    // Lines are counted as an editor shows them, blank ones included.
    for (std::size_t start = 0; start < gbk.size();) {
        std::size_t end = gbk.find('\n', start);
        if (end == std::string::npos) end = gbk.size();
        const std::string line = gbk.substr(start, end - start);
        start = end + 1;
        ++number;
        Pending pending;
        for (const std::string& token : Tokens(line)) {
            // The code test comes first, so a six-digit token that ToStockCode accepts begins a
            // new stock and is not taken for a limit.
            if (const std::string code = CodeOf(token); !code.empty()) {
                finish(pending);
                pending.code = code;
            } else if (!pending.code.empty() && IsNumber(token) && pending.numbers < 2) {
                // The first number is the lower limit, the second the upper. A third falls through
                // to the report, as does text after a number or a second piece of text: in "600000
                // name 5 6 7" the 7 is reported.
                pending.limits[pending.numbers++] = ParseDouble(token);
            } else if (!pending.code.empty() && !IsNumber(token) && pending.name.empty() &&
                       pending.numbers == 0) {
                pending.name = token;
            } else {
                skip(token, "不是股票代码");
            }
        }
        finish(pending);
    }
    return result;
}
