#include "kline/kline_readers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "common/east_money.h"
#include "common/json_answer.h"

namespace {

using Json = nlohmann::json;

constexpr double kSharesPerLot = 100;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool DigitsAt(std::string_view text, std::initializer_list<std::size_t> positions) {
    return std::all_of(positions.begin(), positions.end(),
                       [&](std::size_t i) { return IsDigit(text[i]); });
}

// "YYYY-MM-DD", or "YYYY-MM-DD HH:MM" (seconds dropped); "" for anything else.
std::string BarTime(std::string_view text) {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' ||
        !DigitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9}))
        return {};
    if (text.size() == 10) return std::string(text);
    if (text.size() != 16 && text.size() != 19) return {};
    if (text[10] != ' ' || text[13] != ':' || !DigitsAt(text, {11, 12, 14, 15})) return {};
    if (text.size() == 19 && (text[16] != ':' || !DigitsAt(text, {17, 18}))) return {};
    return std::string(text.substr(0, 16));
}

bool Number(std::string_view text, double& value) {
    const auto number = PlainNumber(text);
    if (!number) return false;
    value = *number;
    return true;
}

bool Number(const Json& json, double& value) {
    const auto number = JsonNumber(json);
    if (!number) return false;
    value = *number;
    return true;
}

// A row read whole: its high and low hold its open and close, and nothing
// traded is negative.
bool Finish(KlineBar& bar) {
    if (bar.time.empty() || bar.volume < 0 || bar.amount < 0) return false;
    bar.high = std::max({bar.high, bar.open, bar.close});
    bar.low = std::min({bar.low, bar.open, bar.close});
    return true;
}

// Times rise from row to row; anything else is not one series.
KlineAnswer Series(std::vector<KlineBar> bars) {
    for (std::size_t i = 1; i < bars.size(); ++i) {
        if (!(bars[i - 1].time < bars[i].time)) return {};
    }
    if (bars.empty()) return {ServiceAnswer::NoData, {}};
    return {ServiceAnswer::Read, std::move(bars)};
}

// "date,open,close,high,low,volume,amount,...": the first seven fields.
bool ReadEastMoneyRow(std::string_view row, KlineBar& bar) {
    std::string_view fields[7];
    for (std::size_t i = 0; i < 7; ++i) {
        const std::size_t comma = row.find(',');
        if (comma == std::string_view::npos && i < 6) return false;
        fields[i] = row.substr(0, comma);
        row = comma == std::string_view::npos ? std::string_view() : row.substr(comma + 1);
    }
    bar.time = BarTime(fields[0]);
    if (!Number(fields[1], bar.open) || !Number(fields[2], bar.close) ||
        !Number(fields[3], bar.high) || !Number(fields[4], bar.low) ||
        !Number(fields[5], bar.volume) || !Number(fields[6], bar.amount))
        return false;
    bar.volume *= kSharesPerLot;
    return Finish(bar);
}

KlineAnswer EastMoney(std::string_view body, const std::string& code) {
    const Json json = ParseAnswer(body);
    const Json* data = nullptr;
    const ServiceAnswer opened = OpenEastMoneyAnswer(json, code, "code", data);
    if (opened != ServiceAnswer::Read) return {opened, {}};
    const Json* rows = Member(*data, "klines");
    if (rows == nullptr || rows->is_null()) return {ServiceAnswer::NoData, {}};
    if (!rows->is_array()) return {};
    std::vector<KlineBar> bars(rows->size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const Json& row = (*rows)[i];
        if (!row.is_string() || !ReadEastMoneyRow(row.get_ref<const std::string&>(), bars[i]))
            return {};
    }
    return Series(std::move(bars));
}

// Tencent counts shares for STAR stocks and the indexes, lots elsewhere.
double TencentSharesPerUnit(const std::string& code) {
    for (const char* prefix : {"sh688", "sh689", "sh000", "sz399"}) {
        if (code.starts_with(prefix)) return 1;
    }
    return kSharesPerLot;
}

// [date, open, close, high, low, volume, ...].
bool ReadTencentRow(const Json& row, double unit, KlineBar& bar) {
    if (!row.is_array() || row.size() < 6 || !row[0].is_string()) return false;
    bar.time = BarTime(row[0].get_ref<const std::string&>());
    bar.amount = 0;
    if (!Number(row[1], bar.open) || !Number(row[2], bar.close) || !Number(row[3], bar.high) ||
        !Number(row[4], bar.low) || !Number(row[5], bar.volume))
        return false;
    bar.volume *= unit;
    return Finish(bar);
}

// The array of an entry: adjusted before plain, days before weeks and months.
const Json* TencentRows(const Json& entry) {
    for (const char* adjust : {"qfq", "hfq", ""}) {
        for (const char* period : {"day", "week", "month"}) {
            const std::string key = std::string(adjust) + period;
            if (const Json* rows = Member(entry, key.c_str())) return rows;
        }
    }
    return nullptr;
}

KlineAnswer Tencent(std::string_view body, const std::string& code) {
    const Json json = ParseAnswer(body);
    const Json* status = Member(json, "code");
    const auto number = status ? JsonNumber(*status) : std::nullopt;
    if (!number) return {};
    if (*number != 0) return {ServiceAnswer::NoData, {}};
    const Json* data = Member(json, "data");
    if (data == nullptr || data->is_null() || (data->is_array() && data->empty()))
        return {ServiceAnswer::NoData, {}};
    if (!data->is_object()) return {};
    const auto entry = code.empty() ? data->begin() : data->find(code);
    if (entry == data->end()) return {ServiceAnswer::NoData, {}};
    const Json* rows = TencentRows(*entry);
    if (rows == nullptr) return {ServiceAnswer::NoData, {}};
    if (!rows->is_array()) return {};
    const double unit = TencentSharesPerUnit(entry.key());
    std::vector<KlineBar> bars(rows->size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (!ReadTencentRow((*rows)[i], unit, bars[i])) return {};
    }
    return Series(std::move(bars));
}

bool ReadSinaRow(const Json& row, KlineBar& bar) {
    const Json* day = Member(row, "day");
    if (day == nullptr || !day->is_string()) return false;
    bar.time = BarTime(day->get_ref<const std::string&>());
    bar.amount = 0;
    const std::pair<const char*, double*> fields[] = {{"open", &bar.open},
                                                      {"high", &bar.high},
                                                      {"low", &bar.low},
                                                      {"close", &bar.close},
                                                      {"volume", &bar.volume}};
    for (const auto& [name, value] : fields) {
        const Json* member = Member(row, name);
        if (member == nullptr || !Number(*member, *value)) return false;
    }
    if (const Json* amount = Member(row, "amount");
        amount != nullptr && !Number(*amount, bar.amount))
        return false;
    return Finish(bar);
}

// The JSON inside "var _x=(...);" or as it came.
std::string_view Unwrapped(std::string_view body) {
    const std::size_t open = body.find('(');
    const std::size_t close = body.rfind(')');
    const std::size_t start = body.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || body[start] == '[' || body[start] == '{' ||
        open == std::string_view::npos || close == std::string_view::npos || close < open)
        return body;
    return body.substr(open + 1, close - open - 1);
}

KlineAnswer Sina(std::string_view body) {
    const Json json = ParseAnswer(Unwrapped(body));
    if (json.is_null()) return {ServiceAnswer::NoData, {}};
    if (!json.is_array()) return {};
    std::vector<KlineBar> bars(json.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (!ReadSinaRow(json[i], bars[i])) return {};
    }
    return Series(std::move(bars));
}

template <typename Read>
KlineAnswer ReadSafely(Read read) {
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

std::vector<KlineBar> ParseEastMoneyKlines(std::string_view body) {
    return ReadEastMoneyKlines(body).bars;
}

std::vector<KlineBar> ParseTencentKlines(std::string_view body) {
    return ReadTencentKlines(body).bars;
}

std::vector<KlineBar> ParseSinaKlines(std::string_view body) {
    return ReadSinaKlines(body).bars;
}
