#pragma once
// The holdings columns of a quote list (持仓, 成本, 当日盈亏, 持仓盈亏),
// filled from the book's positions at the last prices. Only a stock that is
// held shows them; a figure that needs a price stays empty until its first
// quote. GUI thread only.
#include <string>
#include <vector>

class PortfolioBook;
class QuoteRowTable;

inline constexpr char kSharesColumnKey[] = "shares";
inline constexpr char kCostColumnKey[] = "cost";
inline constexpr char kTodayProfitColumnKey[] = "today_profit";
inline constexpr char kHoldingProfitColumnKey[] = "holding_profit";

// Sets the columns the table has of the rows of code (every row when code is
// empty); returns the rows whose texts changed.
std::vector<int> UpdateHoldingColumns(QuoteRowTable& rows, const PortfolioBook& book,
                                      const std::string& code = {});
