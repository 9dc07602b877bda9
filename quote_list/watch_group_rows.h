#pragma once
// A group of the watchlist as rows of its table: each of the group's codes in
// the group's order shows the first row of that code (any letter case); a
// code without a row (taken out of gplist.ini by hand) shows nothing.
#include <string>
#include <vector>

#include "quote_list/quote_row_table.h"
#include "quotes/watch_groups.h"

std::vector<int> GroupRows(const QuoteRowTable& rows, const WatchGroup& group);

// The codes (lower case) of the table rows, in their order.
std::vector<std::string> CodesOfRows(const QuoteRowTable& rows, const std::vector<int>& tableRows);

// True when a row of the table has code (any letter case).
bool HasCodeRow(const QuoteRowTable& rows, const std::string& code);
