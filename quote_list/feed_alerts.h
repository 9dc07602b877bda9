#pragma once
// The alerts that read the main-force feed, at the end of a cycle that
// downloaded: each row's figure (column 9, as UpdateMainForceColumn left it)
// goes to the engine's facts of the row's code, and the code's rules that
// read the feed are applied to the row at the code's last quote.
class AlertEngine;
class QuoteRowTable;

void ApplyFeedAlerts(const QuoteRowTable& rows, AlertEngine& alerts);
