/*
 * Picks the records the hall shows, by condition, category or search, and writes the export text.
 * The three pickers walk the table from its first record and collect indexes, so their results
 * hold only as long as the table keeps its rows. Search makes a second walk for pinyin initials,
 * which is the one case where the result can leave table order.
 */
#include "stock_hall/hall_filters.h"

#include "base/gbk_text.h"
#include "base/pinyin_initials.h"
#include "base/text_utils.h"
#include "stock_hall/hall_table.h"

std::vector<int> ConditionRows(const HallTable& table, const HallConditions& conditions) {
    const double lowestPrice = ParseDouble(conditions.lowestPrice);
    const double highestPrice = ParseDouble(conditions.highestPrice);
    const double lowestChange = ParseDouble(conditions.lowestChange);
    const double highestChange = ParseDouble(conditions.highestChange);
    // Tells a blank field from a typed 0, which both parse to 0. The price and change fields have
    // no such test: blank there is a bound of 0.
    const bool ratioBound = !TrimAscii(conditions.lowestVolumeRatio).empty();
    const double lowestRatio = ParseDouble(conditions.lowestVolumeRatio);
    std::vector<int> rows;
    for (int i = 0; i < table.Count(); ++i) {
        const HallRecord& record = table.At(i);
        // The previous close is the divisor below, so it must be above 0.
        if (record.prevClose <= 0 || record.high <= 0) continue;
        // A price of 10.50 on a previous close of 10.00 gives 5, the same scale as a typed "5%".
        const double change = (record.price - record.prevClose) / record.prevClose * 100;
        if (ratioBound && record.figures.volumeRatio < lowestRatio) continue;
        if (lowestPrice <= record.price && record.price <= highestPrice && lowestChange <= change &&
            change <= highestChange)
            rows.push_back(i);
    }
    return rows;
}

std::vector<int> CategoryRows(const HallTable& table, int index, const std::string& entryText) {
    std::vector<int> rows;
    for (int i = 0; i < table.Count(); ++i) {
        const HallRecord& record = table.At(i);
        bool shown = false;
        switch (index) {
            case kCategoryAll:
                shown = true;
                break;
            case kCategoryShanghai:
                shown = record.code.compare(0, 2, "sh") == 0;
                break;
            case kCategoryShenzhen:
                shown = record.code.compare(0, 2, "sz") == 0;
                break;
            // The index itself no longer matters here, only the text, which must be in the
            // record's encoding; an empty text picks the records without an industry.
            default:
                shown = record.industry == entryText;
                break;
        }
        if (shown) rows.push_back(i);
    }
    return rows;
}

std::optional<std::vector<int>> SearchRows(const HallTable& table, const std::string& text) {
    const std::string needle = TrimAscii(text);
    // No value means "leave the list alone", unlike an empty vector, which means nothing matched.
    if (needle.empty()) return std::nullopt;
    std::vector<int> rows;
    std::vector<bool> taken(static_cast<std::size_t>(table.Count()), false);
    for (int i = 0; i < table.Count() && rows.size() < kSearchCap; ++i) {
        const HallRecord& record = table.At(i);
        if (GbkContains(record.name, needle) || GbkContains(record.code, needle)) {
            rows.push_back(i);
            taken[static_cast<std::size_t>(i)] = true;
        }
    }
    // Initials come second, so they never push a literal match past the cap.
    if (IsInitialsQuery(needle)) {
        // Fills only the places left: after 97 literal matches, at most 3 more. taken keeps a
        // record from being listed twice.
        for (int i = 0; i < table.Count() && rows.size() < kSearchCap; ++i) {
            if (!taken[static_cast<std::size_t>(i)] && MatchesInitials(table.At(i).name, needle))
                rows.push_back(i);
        }
    }
    return rows;
}

std::string ExportCodes(const HallTable& table, const std::vector<int>& records) {
    constexpr int kMaxCodes = 501;
    std::string text;
    int count = 0;
    for (const int index : records) {
        if (count == kMaxCodes) break;
        const std::string& code = table.At(index).code;
        // Skipped before the count, so these codes use up none of the 501 places.
        if (code.compare(0, 3, "sz3") == 0) continue;
        // "sh600000" has 8 characters and is cut from position 2, giving "600000"; a code shorter
        // than six is written whole.
        text += code.substr(code.size() >= 6 ? code.size() - 6 : 0) + "\r\n";
        ++count;
    }
    return text;
}
