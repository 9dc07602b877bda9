#pragma once
// What a quote list does with one stored quote, without the window: the cells
// of the rows of the code, with the alert evaluation between them. Called on the GUI thread with
// the copy of the series' current slot that the quote listener handed over.
#include <string>
#include <vector>

#include "quote_list/quote_row_table.h"
#include "quotes/alert_event.h"
#include "quotes/change_alerts.h"
#include "quotes/price_alert.h"
#include "quotes/stock_quote.h"

struct QuoteRowsUpdate {
    std::vector<int> rows;           // the rows whose cells changed
    bool alertRaised = false;        // a row reached a limit: (re)start the alert timer
    std::vector<AlertEvent> alerts;  // every row at a limit now
};

// For every row whose code column equals code in any letter case, and only
// when the quote's high is above 0: high (column 6) and price (3), the alert
// evaluation of the row's entry (column 2), then change % (4), previous close
// (5), low (7) and average price (8, AveragePrice), all "%.2f". A row not at
// a price limit is then evaluated against the code's change limits (none
// without changes).
QuoteRowsUpdate UpdateQuoteRows(QuoteRowTable& rows, const std::string& code,
                                const StockQuote& quote, PriceAlerts& alerts,
                                const ChangeAlerts* changes = nullptr);
