#pragma once
// One page of the data center's fund-flow list: its address and how its
// answer is read into the stock directory.
#include <string>
#include <string_view>

class StockDirectory;

// The address of page (1-based) with pageSize records; minutesSinceEpoch only
// makes each address new.
std::string MainForcePageUrl(const std::string& serviceRoot, int page, int pageSize,
                             long long minutesSinceEpoch);

// Reads the records after "data:[" (each one between a pair of double quotes,
// fields cut at ",": 0 the six-digit code, 4 the main-force net in yuan) and
// stores each figure with ApplyMainForceRecord. Any text is accepted: what does
// not fit simply stores nothing. Returns the number of figures stored.
int ApplyMainForcePage(std::string_view answer, StockDirectory& directory);
