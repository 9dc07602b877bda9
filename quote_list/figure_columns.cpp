/*
 * Describes the day's figure columns and writes a stock's figures into its quote rows, reporting
 * only the rows whose text really changed.
 */
#include "quote_list/figure_columns.h"

#include <array>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "quote_list/quote_row_table.h"

namespace {

// A value of 0 or below, or NaN, counts as not known and gives an empty text; 3.5 with "%" gives
// "3.50%".
std::string FigureText(double value, const char* unit = "") {
    return value > 0 ? FormatFixed(value, 2) + unit : std::string();
}

}  // namespace

const std::vector<OptionalColumn>& FigureColumns() {
    static const std::vector<OptionalColumn> columns = {
        {kLimitUpColumnKey, Gbk("涨停价"), 60, OptionalLook::AgainstPrevClose},
        {kLimitDownColumnKey, Gbk("跌停价"), 60, OptionalLook::AgainstPrevClose},
        {kVolumeRatioColumnKey, Gbk("量比"), 50, OptionalLook::Plain},
        {kTurnoverColumnKey, Gbk("换手"), 60, OptionalLook::Plain},
    };
    return columns;
}

bool SetFigureColumns(QuoteRowTable& rows, int row, const DayFigures& figures) {
    const std::array<std::pair<const char*, std::string>, 4> cells = {{
        {kLimitUpColumnKey, FigureText(figures.limitUp)},
        {kLimitDownColumnKey, FigureText(figures.limitDown)},
        {kVolumeRatioColumnKey, FigureText(figures.volumeRatio)},
        {kTurnoverColumnKey, FigureText(figures.turnover, "%")},
    }};
    bool changed = false;
    for (const auto& [key, text] : cells) {
        const int column = rows.ColumnOfKey(key);
        // A negative index is a column that this table does not have. An equal text is skipped, so
        // writing the same figures twice returns false the second time.
        if (column < 0 || rows.Text(row, column) == text) continue;
        rows.SetText(row, column, text);
        changed = true;
    }
    return changed;
}

std::vector<int> UpdateFigureColumns(QuoteRowTable& rows, const std::string& code,
                                     const DayFigures& figures) {
    std::vector<int> changed;
    // Both codes are lowered before they are compared, so "SH600000" finds a row of "sh600000".
    // The loop does not stop at a match, as a code may stand in several rows.
    const std::string wanted = GbkAsciiLower(code);
    for (int row = 0; row < rows.RowCount(); ++row) {
        if (GbkAsciiLower(rows.Text(row, kColCode)) == wanted &&
            SetFigureColumns(rows, row, figures))
            changed.push_back(row);
    }
    return changed;
}
