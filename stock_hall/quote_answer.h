#pragma once
// A whole answer of the quote service (a line per code), cut into lines and
// parsed one by one into a reused quote: the whole market's 5,400 lines cost
// no allocation per line.
#include <functional>
#include <string_view>

class StockQuote;

// Parses every line of answer that has its two double quotes into quote
// (StockQuote::ParseQuoteLine) and calls onQuote with it. Lines end at any
// run of CR and LF, as LineReader cuts them.
void ForEachQuoteLine(std::string_view answer, StockQuote& quote,
                      const std::function<void(const StockQuote&)>& onQuote);
