#pragma once
// Trades to and from a CSV file: UTF-8 with a header line
// "代码,日期,时间,买卖,价格,数量,费用", one trade a line, numbers with a
// point and as many digits as give back the same value. An imported file may
// also be GBK (as spreadsheets here save it); what cannot be read is
// reported by line, with why.
#include <string>
#include <vector>

#include "portfolio/trade.h"

std::string ExportTradesCsv(const std::vector<Trade>& trades);

// A line that brought no trade.
struct SkippedLine {
    int line = 0;      // 1-based, blank lines counted
    std::string text;  // UTF-8, as it stood
    std::string why;   // UTF-8
};

struct CsvTrade {
    int line = 0;      // 1-based, blank lines counted
    std::string text;  // UTF-8, as it stood
    Trade trade;
};

struct TradesCsv {
    std::vector<CsvTrade> trades;  // in file order
    std::vector<SkippedLine> skipped;
};

// Reads every line but the header and blank ones; whether a trade is new and
// fits the stock's holdings is the book's to tell.
TradesCsv ReadTradesCsv(const std::string& text);
