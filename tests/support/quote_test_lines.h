#pragma once
// Answer lines of the quote service for the tests.
#include <string>

// A line of today's service for code with the given time, price and high; the
// previous close is 10.00 and the name 浦发银行 (GBK).
std::string QuoteLine(const std::string& code, const std::string& time, double price,
                      double high = 11.0);
