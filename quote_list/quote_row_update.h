#pragma once
// What a quote list does with one stored quote, without the window: the cells
// of the rows of the code, with the alert evaluation between them. Called on the GUI thread with
// the copy of the series' current slot that the quote listener handed over.
#include <string>
#include <vector>

#include "quote_list/quote_row_table.h"
#include "quotes/alert_engine.h"
#include "quotes/stock_quote.h"

// For every row whose code column equals code in any letter case, and only
// when the quote's high is above 0: high (column 6) and price (3), the alerts
// of the row's entry (column 2) applied by alerts (when given), then change %
// (4), previous close (5), low (7) and average price (8, AveragePrice), all
// "%.2f". Returns the rows whose cells changed.
std::vector<int> UpdateQuoteRows(QuoteRowTable& rows, const std::string& code,
                                 const StockQuote& quote, AlertEngine* alerts = nullptr);
