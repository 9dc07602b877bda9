#pragma once
// Answer lines of the quote service for the tests.
#include <string>

// A line of today's service for code with the given time, price and high; the
// previous close is 10.00 and the name 浦发银行 (GBK).
std::string QuoteLine(const std::string& code, const std::string& time, double price,
                      double high = 11.0);

// The second service's line of QuoteLine's quote (volume and book in lots),
// with limit prices 11.00 and 9.00, the volume ratio given and a turnover of
// 0.80 %.
std::string TencentQuoteLine(const std::string& code, const std::string& time, double price,
                             double volumeRatio = 1.5, double high = 11.0);
