/*
 * Builds one answer line in the format of each of two quote services, so parsers of both can be
 * fed the same quote. Prices pass through FormatFixed with two decimals, and the remaining figures
 * are fixed text; a change to the book or the date in one function has to be repeated in the
 * other.
 */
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

std::string TencentQuoteLine(const std::string& code, const std::string& time, double price,
                             double volumeRatio, double high) {
    // The nine initialisers fill fields 0 to 8; those not set later stay empty but keep their
    // place in the line. substr(2) drops the market prefix, sh600000 becoming 600000, and throws
    // for a code shorter than two characters.
    std::string fields[50] = {"1",     Gbk("浦发银行"), code.substr(2), FormatFixed(price, 2),
                              "10.00", "10.00",         "10",           "5",
                              "5"};
    // QuoteLine's book in lots: bids 1-5 at 9.99 down, asks 6-10 at 10.01 up.
    const char* prices[10] = {"9.99",  "9.98",  "9.97",  "9.96",  "9.95",
                              "10.01", "10.02", "10.03", "10.04", "10.05"};
    // Price and volume alternate from field 9: level 0 fills 9 and 10, level 9 fills 27 and 28.
    // QuoteLine's 600 at 10.01 is 6 lots here.
    for (int level = 0; level < 10; ++level) {
        fields[9 + 2 * level] = prices[level];
        fields[10 + 2 * level] = std::to_string(level + 1);
    }
    // Expects hh:mm:ss: 14:59:58 gives 20261216145958.
    fields[30] = "20261216" + time.substr(0, 2) + time.substr(3, 2) + time.substr(6, 2);
    fields[33] = FormatFixed(high, 2);
    fields[34] = "9.50";
    fields[35] = FormatFixed(price, 2) + "/10/10100";
    fields[36] = "10";
    fields[37] = "1";
    fields[38] = "0.80";
    fields[47] = "11.00";
    fields[48] = "9.00";
    fields[49] = FormatFixed(volumeRatio, 2);
    std::string line = "v_" + code + "=\"";
    for (int i = 0; i < 50; ++i) line += (i > 0 ? "~" : "") + fields[i];
    return line + "\";";
}
