#pragma once
// Answers in the quote service's line form: one line per code,
// var hq_str_<code>="<payload>"; GBK.
#include <string>
#include <string_view>
#include <vector>

#include "quotes/stock_quote.h"
#include "tools/market/market_view.h"
#include "tools/market/price_model.h"

// The line of one quote, in the form the program's own writer gives every
// quote (Shanghai payloads end with a comma, as the service's do).
std::string QuoteLine(const MarketQuote& quote);
void AppendQuoteLine(const MarketQuote& quote, std::string& text);
StockQuote StockQuoteOf(const MarketQuote& quote);

// The codes of a request's comma-separated list, empty ones left out.
std::vector<std::string_view> CodesOfList(std::string_view codeList);

// True for a code the service takes: lower-case letters, digits and "_"; a
// "sh"/"sz" code has exactly six digits after its prefix.
bool IsWellFormedCode(std::string_view code);

// The answer to "/list=" + codes: a line per code, an empty payload for an
// unknown one, and only var hq_str_sys_auth="FAILED"; when any code is malformed.
std::string QuoteListAnswer(const MarketView& view, std::string_view codeList);
std::string QuoteListAnswer(const PriceModel& model, const MarketMoment& moment,
                            std::string_view codeList);

// Every minute of the day up to the moment, one quote line per minute label,
// each stamped with a time inside its minute. Empty before the first minute.
std::string MinuteHistoryAnswer(const PriceModel& model, const StockInfo& stock,
                                const MarketMoment& moment);
// The same lines of the labels 0 .. lastLabel of a day, appended to text.
void AppendMinuteLines(const PriceModel& model, const StockInfo& stock, int ordinal,
                       const std::string& date, int lastLabel, std::string& text);
