#pragma once
// Fixtures of the analysis tests: quote lines with chosen figures and a
// small directory.
#include <string>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"

struct LineFigures {
    double open = 10.0, prevClose = 10.0, price = 10.1, high = 10.2, low = 9.5;
    double volume = 1000, amount = 10100;
};

// A quote line of the service for code at time (HH:MM:SS); the name is GBK.
inline std::string QuoteLineOf(const std::string& code, const std::string& time,
                               const LineFigures& f = {},
                               const std::string& name = Gbk("浦发银行")) {
    auto number = [](double value) { return FormatFixed(value, 2); };
    std::string payload = name + "," + number(f.open) + "," + number(f.prevClose) + "," +
                          number(f.price) + "," + number(f.high) + "," + number(f.low) + "," +
                          number(f.price) + "," + number(f.price) + "," + FormatFixed(f.volume, 0) +
                          "," + number(f.amount);
    for (int level = 0; level < 10; ++level) payload += ",100," + number(f.price);
    return "var hq_str_" + code + "=\"" + payload + ",2026-12-16," + time + ",00\";";
}

// sh600000, sh600004, sz000001, sz300750, in this order.
inline void LoadFourStocks(StockDirectory& directory) {
    TempFolder folder;
    directory.Load(folder.Write("gpid.dat", "SH600000\t" + Gbk("浦发银行") + "\t" + Gbk("银行") +
                                                "\t\r\nSH600004\t" + Gbk("白云机场") +
                                                "\t\t\r\nsz000001\t" + Gbk("平安银行") +
                                                "\t\r\nsz300750\t" + Gbk("宁德时代") + "\t\r\n"));
}
