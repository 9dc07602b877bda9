/*
 * Maps between a watch group's codes and table rows by the lower-cased code column. GroupRows
 * looks the group's codes up as they stand, so they must already be lower case to match.
 */
#include "quote_list/watch_group_rows.h"

#include <unordered_map>

#include "base/gbk_text.h"

std::vector<int> GroupRows(const QuoteRowTable& rows, const WatchGroup& group) {
    std::unordered_map<std::string, int> first;
    // Walking upwards lets a smaller row index overwrite a larger one, so with the same code in
    // rows 2 and 5 the map keeps 2.
    for (int row = rows.RowCount() - 1; row >= 0; --row)
        first[GbkAsciiLower(rows.Text(row, kColCode))] = row;
    std::vector<int> shown;
    for (const std::string& code : group.codes) {
        const auto found = first.find(code);
        if (found != first.end()) shown.push_back(found->second);
    }
    return shown;
}

std::vector<std::string> CodesOfRows(const QuoteRowTable& rows, const std::vector<int>& tableRows) {
    std::vector<std::string> codes;
    codes.reserve(tableRows.size());
    for (const int row : tableRows) codes.push_back(GbkAsciiLower(rows.Text(row, kColCode)));
    return codes;
}

bool HasCodeRow(const QuoteRowTable& rows, const std::string& code) {
    const std::string lower = GbkAsciiLower(code);
    for (int row = 0; row < rows.RowCount(); ++row) {
        if (GbkAsciiLower(rows.Text(row, kColCode)) == lower) return true;
    }
    return false;
}
