/*
 * Defines the optional columns of the two quote lists and converts the user's choice of them to a
 * setting text and back.
 */
#include "quote_list/optional_columns.h"

#include "base/field_list.h"
#include "base/gbk_text.h"
#include "quote_list/figure_columns.h"
#include "quote_list/holding_columns.h"

const std::vector<OptionalColumn>& WatchlistOptionalColumns() {
    // The lambda runs once, at the first call; later calls return the same vector.
    static const std::vector<OptionalColumn> columns = [] {
        std::vector<OptionalColumn> all = {
            {kSharesColumnKey, Gbk("持仓"), 70, OptionalLook::Plain},
            {kCostColumnKey, Gbk("成本"), 70, OptionalLook::Plain},
            {kTodayProfitColumnKey, Gbk("当日盈亏"), 80, OptionalLook::BySign},
            {kHoldingProfitColumnKey, Gbk("持仓盈亏"), 80, OptionalLook::BySign},
        };
        const std::vector<OptionalColumn>& figures = FigureColumns();
        all.insert(all.end(), figures.begin(), figures.end());
        return all;
    }();
    return columns;
}

const std::vector<OptionalColumn>& HallOptionalColumns() {
    return FigureColumns();
}

std::vector<bool> ShownOptionalColumns(const std::vector<OptionalColumn>& columns,
                                       const std::string& setting) {
    FieldList words;
    const int count = words.Split(setting, '|');
    std::vector<bool> shown(columns.size(), false);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // With "shares|turnover|", the flags of those two columns become true. Order and repeats
        // do not matter, and a key that no column has is ignored.
        for (int word = 0; word < count; ++word) {
            if (words[word] == columns[i].key) shown[i] = true;
        }
    }
    return shown;
}

std::string OptionalColumnsSetting(const std::vector<OptionalColumn>& columns,
                                   const std::vector<bool>& shown) {
    std::string setting;
    // If shown is shorter than columns, the columns past its end count as hidden.
    for (std::size_t i = 0; i < columns.size() && i < shown.size(); ++i) {
        if (shown[i]) setting += columns[i].key + "|";
    }
    // A choice of no columns is written as "|", so the setting's value is never empty.
    return setting.empty() ? "|" : setting;
}
