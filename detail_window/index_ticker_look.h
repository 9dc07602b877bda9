#pragma once
// What an index ticker shows for the text the main window gives it: the
// index's short name, then its value, change and change in percent, coloured
// by the change.
#include <string>

#include "stock_hall/quote_list_rules.h"

struct IndexTickerLook {
    std::string text;
    CellColour colour = CellColour::Black;
};

// text: TAB-separated fields, field 0 the name with its colon, field 1 the
// current value, field 2 the previous close. Without a value above 0 only the
// name shows, in black.
IndexTickerLook LookOfIndexTicker(const std::string& text);
