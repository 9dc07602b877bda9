#include "quote_list/feed_alerts.h"

#include <optional>
#include <string>

#include "base/gbk_text.h"
#include "quote_list/quote_row_table.h"
#include "quotes/alert_engine.h"
#include "quotes/alert_setting_text.h"

void ApplyFeedAlerts(const QuoteRowTable& rows, AlertEngine& alerts) {
    for (int row = 0; row < rows.RowCount(); ++row) {
        // The quotes reach the engine under the code as the service sends it.
        const std::string code = GbkAsciiLower(rows.Text(row, kColCode));
        alerts.Facts().SetMainForceNet(code, DecimalNumber(rows.Text(row, kColMainForce)));
        alerts.ApplyFeed(rows.Text(row, kColName), code);
    }
}
