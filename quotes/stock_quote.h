#pragma once
// One stock's quote as one answer line of the quote service fills it:
//   var hq_str_sh600000="name,open,prevClose,price,high,low,bid,ask,volume,amount,
//                        bid1 volume,bid1 price,...,ask5 price,date,time,status";
#include <optional>
#include <string>
#include <string_view>

struct QuoteLevel {
    double price = 0;
    int volume = 0;
};

class StockQuote {
public:
    StockQuote() = default;
    StockQuote(const StockQuote&) = default;
    StockQuote& operator=(const StockQuote&) = default;
    virtual ~StockQuote();

    int updateCount = 0;
    // The StockCode of the line; inside a minute slot, the slot's "HH:MM" label.
    std::string code;
    std::string name;  // GBK
    std::string time;  // HH:MM:SS as sent
    double open = 0, prevClose = 0, price = 0, volume = 0, amount = 0, high = 0, low = 0;
    QuoteLevel levels[10];  // bids 1-5, then asks 1-5

    // Clears name, numbers and levels; code, time and updateCount stay.
    void Reset();
    // Parses a line and takes its code; false when the line has not two double quotes.
    bool ParseQuoteLine(std::string_view line);
    // Parses into a minute slot: stores only when code equals label. True whenever
    // both double quotes were found; clearFirst resets the record first.
    bool ParseQuoteLineAt(const std::string& line, const std::string& label, bool clearFirst);
    // Everything but code.
    void CopyFrom(const StockQuote& other);
    // (price - prevClose) / prevClose as a fraction; 0 without a previous close.
    double ChangeRatio() const;
    double OpenChangeRatio() const;

private:
    void StorePayload(std::string_view payload);
};

// amount / volume, when it means an average price: there is volume (none
// before the first trade) and the code is not an index (an index's amount over
// its volume is no price of the index). The lists and the detail window show
// no average elsewhere.
std::optional<double> AveragePrice(double amount, double volume, bool index);

// The framing of one answer line: the code (eight characters before the "="
// that precedes the first double quote) and the payload between the first two
// double quotes. False when a double quote is missing.
bool SplitQuoteLine(std::string_view line, std::string_view& code, std::string_view& payload);

// The time field (HH:MM:SS) of the newest quote of an answer, by its date and
// time fields; "" when no line has one. Quotes of a stock that has not traded
// for days carry older dates.
std::string NewestQuoteTime(std::string_view answer);

// "HH:MM", the five characters before the last ":" of the line; "" when the line
// has none.
std::string QuoteLineMinute(std::string_view line);
