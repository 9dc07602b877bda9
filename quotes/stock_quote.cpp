/*
 * Cuts quote lines at their double quotes and reads the comma-separated payload into StockQuote
 * records. Both parse methods use SplitQuoteLine for the framing and StorePayload for the fields;
 * one takes over the line's code, the other checks the record's own code against a label.
 * StorePayload reads strictly in order, so adding or dropping one read shifts all later fields.
 */
#include "quotes/stock_quote.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <tuple>

#include "base/field_list.h"
#include "base/text_utils.h"
#include "quotes/quote_fields.h"

StockQuote::~StockQuote() = default;

void StockQuote::Reset() {
    name.clear();
    open = prevClose = price = volume = amount = high = low = 0;
    for (QuoteLevel& level : levels) level = QuoteLevel{};
}

bool SplitQuoteLine(std::string_view line, std::string_view& code, std::string_view& payload) {
    const std::size_t first = line.find('"');
    if (first == std::string_view::npos) return false;
    const std::size_t second = line.find('"', first + 1);
    if (second == std::string_view::npos) return false;
    // The code is the eight characters before the character (the "=") that
    // precedes the first double quote.
    const std::size_t codeEnd = first == 0 ? 0 : first - 1;
    // In var hq_str_sh600000=" the quote is at 20, so the code runs from 11 up to 19. A shorter
    // lead gives a shorter or empty code, still with a true result.
    const std::size_t codeStart = codeEnd > 8 ? codeEnd - 8 : 0;
    // Both views point into the text of line and are valid only as long as it is.
    code = line.substr(codeStart, codeEnd - codeStart);
    payload = line.substr(first + 1, second - first - 1);
    return true;
}

std::string QuoteLineMinute(std::string_view line) {
    // For a line ending in 14:35:07 the last colon stands before "07", and the five characters
    // ahead of it are "14:35".
    const std::size_t colon = line.rfind(':');
    if (colon == std::string_view::npos || colon < 5) return {};
    return std::string(line.substr(colon - 5, 5));
}

std::string NewestQuoteTime(std::string_view answer) {
    constexpr int kDateField = 30, kTimeField = 31;
    std::string newestDate, newestTime;
    FieldList fields;
    for (std::size_t start = 0; start < answer.size();) {
        // A last line without a newline ends at the end of the answer.
        const std::size_t end = std::min(answer.find('\n', start), answer.size());
        std::string_view code, payload;
        // Compares the date first and then the time, as text, which works because both have fixed
        // width: a later day's 09:30:00 beats an earlier day's 15:00:00.
        if (SplitQuoteLine(answer.substr(start, end - start), code, payload) &&
            fields.Split(payload, ',') > kTimeField && !fields[kTimeField].empty() &&
            std::tie(fields[kDateField], fields[kTimeField]) > std::tie(newestDate, newestTime)) {
            newestDate = fields[kDateField];
            newestTime = fields[kTimeField];
        }
        start = end + 1;
    }
    return newestTime;
}

bool StockQuote::ParseQuoteLine(std::string_view line) {
    std::string_view lineCode, payload;
    if (!SplitQuoteLine(line, lineCode, payload)) {
        Reset();
        return false;
    }
    // Storing sets every field that Reset clears.
    code.assign(lineCode);
    StorePayload(payload);
    return true;
}

bool StockQuote::ParseQuoteLineAt(const std::string& line, const std::string& label,
                                  bool clearFirst) {
    if (clearFirst) Reset();
    std::string_view lineCode, payload;
    if (!SplitQuoteLine(line, lineCode, payload)) return false;
    // Here code is the slot's own label, not the line's code. On a mismatch nothing is stored, yet
    // the result is true, and clearFirst has already emptied the record.
    if (code == label) StorePayload(payload);
    return true;
}

// Flattened: the field reads of a whole-market answer stay in registers.
[[gnu::flatten]] void StockQuote::StorePayload(std::string_view payload) {
    // Only fields 0-31 are used; 6 and 7 (best bid and ask) repeat the book and
    // 30 is the date.
    QuoteFields f(payload, ',');
    ++updateCount;
    name.assign(f.Text());
    open = f.Number();
    prevClose = f.Number();
    price = f.Number();
    high = f.Number();
    low = f.Number();
    f.Skip(2);
    volume = f.Number();
    amount = f.Number();
    // Fields 10 to 29 are ten pairs, volume before price.
    for (QuoteLevel& level : levels) {
        level.volume = f.WideInteger();
        level.price = f.Number();
    }
    f.Skip();
    time.assign(f.Text());
}

// Copies field by field because plain assignment would overwrite code, which in a minute slot is
// its label. A field added to the class has to be added here too.
void StockQuote::CopyFrom(const StockQuote& other) {
    updateCount = other.updateCount;
    name = other.name;
    time = other.time;
    open = other.open;
    prevClose = other.prevClose;
    price = other.price;
    volume = other.volume;
    amount = other.amount;
    high = other.high;
    low = other.low;
    for (std::size_t i = 0; i < 10; ++i) levels[i] = other.levels[i];
}

std::optional<double> AveragePrice(double amount, double volume, bool index) {
    // Written as a negated comparison so that a NaN volume is refused as well.
    if (!(volume > 0) || index) return std::nullopt;
    return amount / volume;
}

// Without a previous close (no data yet) there is no change to show.
double StockQuote::ChangeRatio() const {
    // A price of 10.5 after a close of 10 gives 0.05.
    return prevClose != 0 ? (price - prevClose) / prevClose : 0;
}

double StockQuote::OpenChangeRatio() const {
    return prevClose != 0 ? (open - prevClose) / prevClose : 0;
}
