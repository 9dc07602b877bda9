#pragma once
// Column 9 (主力净) of a quote list, filled from the directory's main-force
// figures when the feed has downloaded. Runs on the GUI thread, which owns the
// rows; the figures are copied under the directory's lock.
#include <vector>

class QuoteRowTable;
class StockDirectory;

// Sets column 9 of every row whose code (column 1) is the code of a directory
// entry to that entry's figure, possibly empty; rows of other codes keep their
// text. Returns the rows whose text changed, in order.
std::vector<int> UpdateMainForceColumn(QuoteRowTable& rows, const StockDirectory& directory);
