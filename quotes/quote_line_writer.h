#pragma once
// A quote in the first service's line form, whatever service it came from, so
// the snapshot and the files the analysis reads keep one form:
//   var hq_str_<code>="name,open,prevClose,price,high,low,bid,ask,volume,amount,
//                      bid1 volume,bid1 price,...,ask5 price,date,time,00";
// Shanghai payloads end with a comma, as the service's do. Parsing the line
// gives the record back.
#include <string>
#include <string_view>

#include "quotes/stock_quote.h"

// date is "YYYY-MM-DD" (field 30, which the record does not keep).
std::string QuoteLineOf(const StockQuote& quote, std::string_view date);
// The same appended to text, without a line end.
void WriteQuoteLine(const StockQuote& quote, std::string_view date, std::string& text);
