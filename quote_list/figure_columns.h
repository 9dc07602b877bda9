#pragma once
// The day's figures of a quote list (涨停价, 跌停价, 量比, 换手), optional
// columns of the watchlist and the hall: two decimals, the turnover with
// "%", empty where a figure is not known. GUI thread only.
#include <string>
#include <vector>

#include "quote_list/optional_columns.h"
#include "quotes/day_figures.h"

class QuoteRowTable;

inline constexpr char kLimitUpColumnKey[] = "limit_up";
inline constexpr char kLimitDownColumnKey[] = "limit_down";
inline constexpr char kVolumeRatioColumnKey[] = "volume_ratio";
inline constexpr char kTurnoverColumnKey[] = "turnover";

// The four columns, in this order.
const std::vector<OptionalColumn>& FigureColumns();

// Sets the figure columns that the table has in row; whether a text changed.
bool SetFigureColumns(QuoteRowTable& rows, int row, const DayFigures& figures);
// The same for every row whose code is code in any letter case; the rows
// whose texts changed.
std::vector<int> UpdateFigureColumns(QuoteRowTable& rows, const std::string& code,
                                     const DayFigures& figures);
