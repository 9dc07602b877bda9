#include "tests/support/quote_test_lines.h"

#include "base/gbk_text.h"
#include "base/number_format.h"

std::string QuoteLine(const std::string& code, const std::string& time, double price, double high) {
    const std::string p = FormatFixed(price, 2);
    return "var hq_str_" + code + "=\"" + Gbk("浦发银行") + ",10.00,10.00," + p + "," +
           FormatFixed(high, 2) + ",9.50," + p + "," + p +
           ",1000,10100.00,"
           "100,9.99,200,9.98,300,9.97,400,9.96,500,9.95,"
           "600,10.01,700,10.02,800,10.03,900,10.04,1000,10.05,2026-12-16," +
           time + ",00\";";
}
