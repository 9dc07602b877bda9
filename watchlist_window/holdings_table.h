#pragma once
// What the holdings tab "持仓" shows, without the window: the positions in
// their order (held ones by code, then the closed ones) and the text and
// colour of each cell. A figure that needs a price shows "-" until the
// stock's first quote.
#include <string>
#include <vector>

#include "portfolio/portfolio_book.h"
#include "quote_list/quote_list_rules.h"

enum HoldingsColumn : int {
    kHoldingCode,     // 代码
    kHoldingName,     // 名称
    kHoldingShares,   // 持仓: shares, "已清仓" when closed
    kHoldingCost,     // 成本: yuan a share, three decimals
    kHoldingPrice,    // 现价: against the previous close
    kHoldingValue,    // 市值
    kHoldingToday,    // 当日盈亏: by sign
    kHoldingProfit,   // 持仓盈亏 (realised once closed): by sign
    kHoldingPercent,  // 盈亏比例: by sign, "%" after it
    kHoldingsColumns,
};

std::vector<std::string> HoldingsOrder(const PortfolioBook& book);

// name: the stock's name (GBK), shown as it is.
CellLook LookOfHolding(const std::string& code, const std::string& name, const Position& position,
                       int column);
