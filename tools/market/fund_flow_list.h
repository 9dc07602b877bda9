#pragma once
// The data center's fund-flow list: every stock's record (indexes left out),
// sorted and paged as asked, inside the script the request names. The records
// are worked out once per market minute and shared by all requests of it.
#include <mutex>
#include <string>
#include <vector>

#include "tools/market/price_model.h"

// The fund-flow list request: page number, page size, sort field and order,
// and the "js" script template with its (pc), (ud) and (x) marks.
struct FundFlowRequest {
    int page = 1;
    int pageSize = 50;
    int sortField = 4;
    bool descending = true;
    std::string script;  // empty: var eymKlJPK={pages:(pc),date:"(ud)",data:[(x)]}
};

class FundFlowList {
public:
    explicit FundFlowList(const PriceModel& model) : model_(model) {}

    // One page of the list, GBK.
    std::string Answer(const MarketMoment& moment, const FundFlowRequest& request);

private:
    struct Row {
        std::string record;
        std::vector<double> numbers;  // fields 2 .. 13
    };

    const PriceModel& model_;
    std::mutex lock_;
    int ordinal_ = 0;
    int label_ = -3;  // no rows yet
    std::vector<Row> rows_;
};

// The query value of name in a request target, percent-decoded. The script
// template holds "=" and "{", which generic query parsers take apart.
std::string RawQueryValue(const std::string& target, const std::string& name);
