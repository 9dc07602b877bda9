#pragma once
// Records of the hall for the tests, made the way a pass makes them.
#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "stock_hall/hall_table.h"

// A record of code with a GBK name (from UTF-8), price, previous close and
// high; the industry from UTF-8 too.
inline HallRecord Record(const std::string& code, const std::string& name, double price,
                         double prevClose = 10, double high = 11,
                         const std::string& industry = {}) {
    HallRecord record;
    record.code = code;
    record.name = Gbk(name);
    record.industry = Gbk(industry);
    record.price = price;
    record.prevClose = prevClose;
    record.high = high;
    record.low = price;
    record.open = prevClose;
    return record;
}

inline HallTable TableOf(std::vector<HallRecord> records) {
    HallTable table;
    table.Append(std::move(records));
    return table;
}
