/*
 * Turns the answers of three public quote services into one form: bars with rising times and
 * volume in shares. Each public reader runs its service's parser inside ReadSafely; the parser
 * checks the envelope, reads row by row through Finish, and passes the result to Series. An answer
 * that says there is nothing becomes NoData, while one of an unexpected shape gives a default
 * KlineAnswer. One bad row refuses the whole answer, so a partial series is not returned.
 */
#include "kline/kline_readers.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "common/json_answer.h"

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

constexpr double kSharesPerLot = 100;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Does no bounds check: callers test the length of text first.
bool DigitsAt(std::string_view text, std::initializer_list<std::size_t> positions) {
    return std::all_of(positions.begin(), positions.end(),
                       [&](std::size_t i) { return IsDigit(text[i]); });
}

// "YYYY-MM-DD", or "YYYY-MM-DD HH:MM" (seconds dropped); "" for anything else.
std::string BarTime(std::string_view text) {
    // The length test must stay first, as the others index into the text.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' ||
        !DigitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9}))
        return {};
    if (text.size() == 10) return std::string(text);
    // The two lengths are a time without and with seconds: "2026-12-16 10:30:00" becomes
    // "2026-12-16 10:30". Times of one fixed form can then be compared as text.
    if (text.size() != 16 && text.size() != 19) return {};
    if (text[10] != ' ' || text[13] != ':' || !DigitsAt(text, {11, 12, 14, 15})) return {};
    if (text.size() == 19 && (text[16] != ':' || !DigitsAt(text, {17, 18}))) return {};
    return std::string(text.substr(0, 16));
}

// A finite number, or a text that is a plain decimal number; else nothing.
std::optional<double> NumberOf(const element& value) {
    double number = 0;
    // The services give figures as JSON numbers or as quoted text, so both are taken. The
    // conversions throw on a type mismatch, which the matching case rules out.
    switch (value.type()) {
        case element_type::INT64:
            number = static_cast<double>(int64_t(value));
            break;
        case element_type::UINT64:
            number = static_cast<double>(uint64_t(value));
            break;
        case element_type::DOUBLE:
            number = double(value);
            break;
        case element_type::STRING:
            return PlainNumber(std::string_view(value));
        default:
            return std::nullopt;
    }
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

// The member of an object; nothing when value is no object or has no such member.
std::optional<element> MemberOf(const element& value, std::string_view name) {
    element found;
    // The get call returns an error code, so a true result means the member was not found.
    if (value.type() != element_type::OBJECT || value[name].get(found)) return std::nullopt;
    return found;
}

std::optional<std::string_view> Text(const element& value) {
    std::string_view text;
    if (value.get(text)) return std::nullopt;
    return text;
}

// On failure value keeps what it held, and the caller gives up the row.
bool Number(std::string_view text, double& value) {
    const auto number = PlainNumber(text);
    if (!number) return false;
    value = *number;
    return true;
}

bool Number(const element& json, double& value) {
    const auto number = NumberOf(json);
    if (!number) return false;
    value = *number;
    return true;
}

// A row read whole: its high and low hold its open and close, and nothing
// traded is negative.
bool Finish(KlineBar& bar) {
    // An empty time is how a date refused by BarTime gets its row refused.
    if (bar.time.empty() || bar.volume < 0 || bar.amount < 0) return false;
    // A range that misses its own open or close is widened, not refused: open 10.20 with high
    // 10.10 gives high 10.20.
    bar.high = std::max({bar.high, bar.open, bar.close});
    bar.low = std::min({bar.low, bar.open, bar.close});
    return true;
}

// Times rise from row to row; anything else is not one series.
KlineAnswer Series(std::vector<KlineBar> bars) {
    for (std::size_t i = 1; i < bars.size(); ++i) {
        // The comparison is strict, so two rows with the same time also refuse the answer.
        if (!(bars[i - 1].time < bars[i].time)) return {};
    }
    if (bars.empty()) return {ServiceAnswer::NoData, {}};
    return {ServiceAnswer::Read, std::move(bars)};
}

// The answer parsed into parser's document; nothing when it is not JSON.
std::optional<element> Parse(simdjson::dom::parser& parser, std::string_view body) {
    // The returned element points into the parser's memory, so the parser must outlive it and must
    // not parse again while it is in use. The padded copy of the body may go once parsing is done.
    element document;
    if (parser.parse(simdjson::padded_string(body)).get(document)) return std::nullopt;
    return document;
}

// "date,open,close,high,low,volume,amount,...": the first seven fields.
bool ReadEastMoneyRow(std::string_view row, KlineBar& bar) {
    std::string_view fields[7];
    for (std::size_t i = 0; i < 7; ++i) {
        const std::size_t comma = row.find(',');
        // The seventh field may end the row without a comma; an earlier one may not.
        if (comma == std::string_view::npos && i < 6) return false;
        fields[i] = row.substr(0, comma);
        row = comma == std::string_view::npos ? std::string_view() : row.substr(comma + 1);
    }
    bar.time = BarTime(fields[0]);
    // The close comes before the high and low here. A mix-up would not be caught later, because
    // Finish widens the range around whatever it is given.
    if (!Number(fields[1], bar.open) || !Number(fields[2], bar.close) ||
        !Number(fields[3], bar.high) || !Number(fields[4], bar.low) ||
        !Number(fields[5], bar.volume) || !Number(fields[6], bar.amount))
        return false;
    // The service counts lots: 1234 becomes 123400 shares.
    bar.volume *= kSharesPerLot;
    return Finish(bar);
}

// The envelope {"rc":0,...,"data":{"code":"600519",...,"klines":[...]}}.
KlineAnswer EastMoney(std::string_view body, const std::string& code) {
    simdjson::dom::parser parser;
    const auto json = Parse(parser, body);
    if (!json || json->type() != element_type::OBJECT) return {};
    // An answer without "rc" is read on; one whose "rc" is not a number counts as -1 and so as no
    // data.
    if (const auto rc = MemberOf(*json, "rc"); rc && NumberOf(*rc).value_or(-1) != 0)
        return {ServiceAnswer::NoData, {}};
    const auto data = MemberOf(*json, "data");
    if (!data || data->is_null()) return {ServiceAnswer::NoData, {}};
    if (data->type() != element_type::OBJECT) return {};
    // An answer for another stock is not this one's.
    if (const auto six = MemberOf(*data, "code");
        six && code.size() == 8 && Text(*six) != std::string_view(code).substr(2))
        return {};
    const auto rows = MemberOf(*data, "klines");
    if (!rows || rows->is_null()) return {ServiceAnswer::NoData, {}};
    simdjson::dom::array array;
    if (rows->get(array)) return {};
    // One bar is made for each row beforehand, and the rows fill them in order.
    std::vector<KlineBar> bars(array.size());
    std::size_t i = 0;
    for (const element row : array) {
        const auto text = Text(row);
        if (!text || !ReadEastMoneyRow(*text, bars[i++])) return {};
    }
    return Series(std::move(bars));
}

// Tencent counts shares for STAR stocks and the indexes, lots elsewhere.
double TencentSharesPerUnit(const std::string& code) {
    // "sh000001" is an index and gives 1, while "sz000001" is a stock and gives 100, so the market
    // letters must be part of the prefix.
    for (const char* prefix : {"sh688", "sh689", "sh000", "sz399"}) {
        if (code.starts_with(prefix)) return 1;
    }
    return kSharesPerLot;
}

// [date, open, close, high, low, volume, ...].
bool ReadTencentRow(const element& row, double unit, KlineBar& bar) {
    simdjson::dom::array columns;
    // The size test is what allows the unchecked column reads below.
    if (row.get(columns) || columns.size() < 6) return false;
    const auto date = Text(columns.at(0).value_unsafe());
    if (!date) return false;
    bar.time = BarTime(*date);
    // No turnover is read from these rows, so the amount stays zero.
    bar.amount = 0;
    if (!Number(columns.at(1).value_unsafe(), bar.open) ||
        !Number(columns.at(2).value_unsafe(), bar.close) ||
        !Number(columns.at(3).value_unsafe(), bar.high) ||
        !Number(columns.at(4).value_unsafe(), bar.low) ||
        !Number(columns.at(5).value_unsafe(), bar.volume))
        return false;
    bar.volume *= unit;
    return Finish(bar);
}

// The array of an entry: adjusted before plain, days before weeks and months.
std::optional<element> TencentRows(const element& entry) {
    for (const char* adjust : {"qfq", "hfq", ""}) {
        for (const char* period : {"day", "week", "month"}) {
            // The first name present wins, even if its array is empty: an entry with both "qfqday"
            // and "day" gives "qfqday".
            if (auto rows = MemberOf(entry, std::string(adjust) + period)) return rows;
        }
    }
    return std::nullopt;
}

// {"code":0,"msg":"","data":{"sh600519":{"qfqday":[[...],...],...}}}.
KlineAnswer Tencent(std::string_view body, const std::string& code) {
    simdjson::dom::parser parser;
    const auto json = Parse(parser, body);
    // Each step passes on an empty optional, so a body that is not JSON, has no "code" or has one
    // that is not a number ends at the single test below.
    const auto status = json ? MemberOf(*json, "code") : std::nullopt;
    const auto number = status ? NumberOf(*status) : std::nullopt;
    if (!number) return {};
    if (*number != 0) return {ServiceAnswer::NoData, {}};
    const auto data = MemberOf(*json, "data");
    simdjson::dom::array none;
    // An empty array in place of the object means no data. An array with content fails the object
    // read below and is refused.
    if (!data || data->is_null() || (!data->get(none) && none.size() == 0))
        return {ServiceAnswer::NoData, {}};
    simdjson::dom::object entries;
    if (data->get(entries)) return {};
    std::optional<element> entry;
    std::string_view entryCode;
    for (const auto field : entries) {
        // With an empty code the first entry is taken.
        if (!code.empty() && field.key != code) continue;
        entry = field.value;
        entryCode = field.key;
        break;
    }
    if (!entry) return {ServiceAnswer::NoData, {}};
    const auto rows = TencentRows(*entry);
    if (!rows) return {ServiceAnswer::NoData, {}};
    simdjson::dom::array array;
    if (rows->get(array)) return {};
    // The unit follows the entry's own key, because the requested code may be empty.
    const double unit = TencentSharesPerUnit(std::string(entryCode));
    std::vector<KlineBar> bars(array.size());
    std::size_t i = 0;
    for (const element row : array) {
        if (!ReadTencentRow(row, unit, bars[i++])) return {};
    }
    return Series(std::move(bars));
}

bool ReadSinaRow(const element& row, KlineBar& bar) {
    const auto day = MemberOf(row, "day");
    const auto date = day ? Text(*day) : std::nullopt;
    if (!date) return false;
    bar.time = BarTime(*date);
    bar.amount = 0;
    // Fields are found by name, so their order in the row does not matter. The volume is kept as
    // given, with no lot factor.
    const std::pair<const char*, double*> fields[] = {{"open", &bar.open},
                                                      {"high", &bar.high},
                                                      {"low", &bar.low},
                                                      {"close", &bar.close},
                                                      {"volume", &bar.volume}};
    for (const auto& [name, value] : fields) {
        const auto member = MemberOf(row, name);
        if (!member || !Number(*member, *value)) return false;
    }
    // The amount may be absent and is then zero, but one that is present must be a number.
    if (const auto amount = MemberOf(row, "amount"); amount && !Number(*amount, bar.amount))
        return false;
    return Finish(bar);
}

// The JSON inside "var _x=(...);" or as it came.
std::string_view Unwrapped(std::string_view body) {
    const std::size_t open = body.find('(');
    const std::size_t close = body.rfind(')');
    const std::size_t start = body.find_first_not_of(" \t\r\n");
    // A body that already starts as JSON is returned whole, since brackets inside its texts could
    // be mistaken for the wrapper. Otherwise "var _x=([...]);" gives "[...]", from the first
    // opening bracket to the last closing one.
    if (start == std::string_view::npos || body[start] == '[' || body[start] == '{' ||
        open == std::string_view::npos || close == std::string_view::npos || close < open)
        return body;
    return body.substr(open + 1, close - open - 1);
}

// [{"day":"2019-12-27","open":"38.100",...},...].
KlineAnswer Sina(std::string_view body) {
    simdjson::dom::parser parser;
    const auto json = Parse(parser, Unwrapped(body));
    if (!json) return {};
    // A bare null is this service's way of having no bars, unlike a body that is not an array.
    if (json->is_null()) return {ServiceAnswer::NoData, {}};
    simdjson::dom::array array;
    if (json->get(array)) return {};
    std::vector<KlineBar> bars(array.size());
    std::size_t i = 0;
    for (const element row : array) {
        if (!ReadSinaRow(row, bars[i++])) return {};
    }
    return Series(std::move(bars));
}

template <typename Read>
KlineAnswer ReadSafely(Read read) {
    // simdjson's conversions and loops can throw, and so can an allocation. Any of these ends as a
    // default KlineAnswer, so callers need no handler for parsing.
    try {
        return read();
    } catch (...) {
        return {};
    }
}

}  // namespace

KlineAnswer ReadEastMoneyKlines(std::string_view body, const std::string& code) {
    return ReadSafely([&] { return EastMoney(body, code); });
}

KlineAnswer ReadTencentKlines(std::string_view body, const std::string& code) {
    return ReadSafely([&] { return Tencent(body, code); });
}

KlineAnswer ReadSinaKlines(std::string_view body) {
    return ReadSafely([&] { return Sina(body); });
}

// The Parse functions drop the verdict: an empty result may mean no data or an unreadable answer.
// Use the Read functions where that difference matters.
std::vector<KlineBar> ParseEastMoneyKlines(std::string_view body) {
    return ReadEastMoneyKlines(body).bars;
}

std::vector<KlineBar> ParseTencentKlines(std::string_view body) {
    return ReadTencentKlines(body).bars;
}

std::vector<KlineBar> ParseSinaKlines(std::string_view body) {
    return ReadSinaKlines(body).bars;
}
