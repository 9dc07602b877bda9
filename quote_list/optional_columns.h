#pragma once
// Columns that a quote list adds after its own, each shown or hidden by the
// user from the list header's context menu. They keep numbers (their raw
// value beside the text, as every numeric cell does), sort by that value and
// are coloured by their look. Which of them are shown is kept in a setting of
// each list's own: the shown columns' keys, each followed by "|" ("|" alone
// when none is shown; a missing setting shows none).
#include <string>
#include <vector>

enum class OptionalLook {
    Plain,             // black
    AgainstPrevClose,  // a price: red above the row's previous close, green below
    BySign,            // a gain: red above 0, green below
};

struct OptionalColumn {
    std::string key;    // names the column in the setting
    std::string title;  // GBK
    int width = 70;
    OptionalLook look = OptionalLook::Plain;
};

// The watchlist's optional columns, in their order after its eleven: the
// holdings columns, then the day's figures.
const std::vector<OptionalColumn>& WatchlistOptionalColumns();
// The stock hall's, after its twelve: the day's figures.
const std::vector<OptionalColumn>& HallOptionalColumns();

// Whether each column is shown, by the setting's value.
std::vector<bool> ShownOptionalColumns(const std::vector<OptionalColumn>& columns,
                                       const std::string& setting);
// The setting's value for these choices.
std::string OptionalColumnsSetting(const std::vector<OptionalColumn>& columns,
                                   const std::vector<bool>& shown);
