#include "quotes/stock_quote.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <tuple>

#include "base/field_list.h"
#include "base/text_utils.h"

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
    const std::size_t codeStart = codeEnd > 8 ? codeEnd - 8 : 0;
    code = line.substr(codeStart, codeEnd - codeStart);
    payload = line.substr(first + 1, second - first - 1);
    return true;
}

std::string QuoteLineMinute(std::string_view line) {
    const std::size_t colon = line.rfind(':');
    if (colon == std::string_view::npos || colon < 5) return {};
    return std::string(line.substr(colon - 5, 5));
}

std::string NewestQuoteTime(std::string_view answer) {
    constexpr int kDateField = 30, kTimeField = 31;
    std::string newestDate, newestTime;
    FieldList fields;
    for (std::size_t start = 0; start < answer.size();) {
        const std::size_t end = std::min(answer.find('\n', start), answer.size());
        std::string_view code, payload;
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

bool StockQuote::ParseQuoteLine(const std::string& line) {
    Reset();
    std::string_view lineCode, payload;
    if (!SplitQuoteLine(line, lineCode, payload)) return false;
    code.assign(lineCode);
    StorePayload(payload);
    return true;
}

bool StockQuote::ParseQuoteLineAt(const std::string& line, const std::string& label,
                                  bool clearFirst) {
    if (clearFirst) Reset();
    std::string_view lineCode, payload;
    if (!SplitQuoteLine(line, lineCode, payload)) return false;
    if (code == label) StorePayload(payload);
    return true;
}

namespace {

// One field of a payload. Most fields of an answer are plain decimals
// ("10.120", "-3"): their number is read while the field is cut, in the same
// pass, which makes a whole-market answer several times cheaper than cutting
// first and parsing each field again. Anything else goes to ParseDouble and
// ParseInt, which define the result.
struct PayloadField {
    static constexpr int kMaxPlainDigits = 15;  // exact in a double

    std::string_view text;
    bool plain = false;  // [-]digits[.digits], at least one digit
    bool negative = false;
    bool point = false;
    std::uint64_t digits = 0;
    int fraction = 0;  // digits after the point

    double Number() const {
        static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        if (!plain) return ParseDouble(text);
        const double value = static_cast<double>(digits) / kPowers[fraction];
        return negative ? -value : value;
    }
    int Integer() const {
        if (!plain || point) return ParseInt(text);
        const auto value = static_cast<long long>(digits);
        return static_cast<int>(std::clamp(negative ? -value : value,
                                           static_cast<long long>(INT_MIN),
                                           static_cast<long long>(INT_MAX)));
    }
};

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Cuts the field that begins at start, reading its number on the way; returns
// the position after its comma.
std::size_t CutField(std::string_view payload, std::size_t start, PayloadField& field) {
    const std::size_t size = payload.size();
    std::size_t i = start;
    field.negative = i < size && payload[i] == '-';
    if (field.negative) ++i;
    std::uint64_t digits = 0;
    const std::size_t whole = i;
    for (; i < size && IsDigit(payload[i]); ++i)
        digits = digits * 10 + static_cast<std::uint64_t>(payload[i] - '0');
    std::size_t count = i - whole;
    field.point = i < size && payload[i] == '.';
    if (field.point) {
        const std::size_t fractionStart = ++i;
        for (; i < size && IsDigit(payload[i]); ++i)
            digits = digits * 10 + static_cast<std::uint64_t>(payload[i] - '0');
        field.fraction = static_cast<int>(i - fractionStart);
        count += i - fractionStart;
    }
    field.plain =
        (i == size || payload[i] == ',') && count > 0 && count <= PayloadField::kMaxPlainDigits;
    field.digits = digits;
    while (i < size && payload[i] != ',') ++i;
    field.text = payload.substr(start, i - start);
    return i + 1;
}

}  // namespace

void StockQuote::StorePayload(std::string_view payload) {
    // Only fields 0-31 are used; a missing field reads as empty, as with FieldList.
    constexpr std::size_t kUsedFields = 32;
    std::array<PayloadField, kUsedFields> f{};
    for (std::size_t i = 0, start = 0; i < kUsedFields && start <= payload.size(); ++i)
        start = CutField(payload, start, f[i]);
    ++updateCount;
    name.assign(f[0].text);
    open = f[1].Number();
    prevClose = f[2].Number();
    price = f[3].Number();
    high = f[4].Number();
    low = f[5].Number();
    volume = f[8].Number();
    amount = f[9].Number();
    for (std::size_t i = 0; i < 10; ++i) {
        levels[i].volume = f[10 + 2 * i].Integer();
        levels[i].price = f[11 + 2 * i].Number();
    }
    time.assign(f[31].text);
}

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
    if (!(volume > 0) || index) return std::nullopt;
    return amount / volume;
}

// Without a previous close (no data yet) there is no change to show.
double StockQuote::ChangeRatio() const {
    return prevClose != 0 ? (price - prevClose) / prevClose : 0;
}

double StockQuote::OpenChangeRatio() const {
    return prevClose != 0 ? (open - prevClose) / prevClose : 0;
}
