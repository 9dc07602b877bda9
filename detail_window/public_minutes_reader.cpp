/*
 * Turns the JSON answers of two services into the MinuteSeries of one trading day. Each service's
 * reader checks the outer form and gathers its rows in a DayAnswer, skipping rows it cannot parse.
 * FillDay, shared by both, then converts volumes to shares, tracks the day's high and low and
 * writes the slots. Its rows must carry the day's totals so far: Tencent's already do, while the
 * trends rows hold single minutes and are summed first.
 */
#include "detail_window/public_minutes_reader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/field_list.h"
#include "base/text_utils.h"
#include "common/east_money.h"
#include "common/json_answer.h"

namespace {

using Json = nlohmann::json;

// Slot 0 is 09:30 and each minute has one slot, so 11:30 is 120 minutes on and 13:00 comes right
// after it.
constexpr int kMorningCloseSlot = 120;   // 11:30
constexpr int kAfternoonOpenSlot = 121;  // 13:00
constexpr double kSharesPerLot = 100;

// One row: its minute, the minute's open, price, high and low, and the day's
// volume (in the service's unit) and amount up to the end of the minute.
struct DayRow {
    std::string label;
    double open = 0, price = 0, high = 0, low = 0, volume = 0, amount = 0;
};

// The common form both readers produce for FillDay. An empty name or a 0 means that the answer did
// not give the value.
struct DayAnswer {
    std::string name;
    double prevClose = 0, open = 0;
    std::vector<DayRow> rows;
};

// Amount / volume is about the price when the volume counts shares and about
// a hundred times the price when it counts lots; the last row that traded
// tells. An index's amount is no price times its volume: lots.
double SharesPerUnit(const DayAnswer& answer, bool index) {
    if (index) return kSharesPerLot;
    for (auto row = answer.rows.rbegin(); row != answer.rows.rend(); ++row) {
        // At a price of 10, 5000 shares for 50000 yuan give 10, which is not above 100: unit 1.
        // The same trade counted as 50 lots gives 1000, which is above 100: unit 100.
        if (row->volume > 0 && row->amount > 0)
            return row->amount / row->volume > row->price * 10 ? kSharesPerLot : 1;
    }
    return kSharesPerLot;
}

// The break trades nothing, so 13:00 stands where 11:30 ended.
void FillMiddayGap(MinuteSeries& day) {
    StockQuote& restart = day.slots[kAfternoonOpenSlot];
    const StockQuote& morning = day.slots[kMorningCloseSlot];
    // A 13:00 row of its own is kept, and without an 11:30 row there is nothing to carry over.
    if (restart.updateCount > 0 || morning.updateCount == 0) return;
    const auto afternoon = day.slots.begin() + kAfternoonOpenSlot + 1;
    const auto end = day.slots.begin() + MinuteSeries::kLastLabelledSlot + 1;
    // Until a later afternoon minute has data, 13:00 stays empty, so the line does not run ahead
    // during the break.
    if (std::none_of(afternoon, end, [](const StockQuote& q) { return q.updateCount > 0; })) return;
    restart.CopyFrom(morning);
    // Set after the copy, so that the slot keeps its own time and not the morning's.
    restart.time = "13:00:00";
}

ServiceAnswer FillDay(const DayAnswer& answer, const std::string& code, MinuteSeries& out) {
    if (answer.rows.empty()) return ServiceAnswer::NoData;
    // Built aside and moved to out at the end, so NoData leaves the caller's series as it was.
    MinuteSeries day;
    day.EnsureSlots();
    const double unit = SharesPerUnit(answer, IsIndexCode(code));
    // The trends reader sets no day's open, so there the first row's open is used.
    const double open = answer.open > 0 ? answer.open : answer.rows.front().open;
    // A missing name would leave the slots looking empty to the chart.
    const std::string& name = answer.name.empty() ? code : answer.name;
    // These run along with the rows, so each slot holds the extremes up to its minute: an open of
    // 10 and rows at 10.2 and 9.9 give the second slot a high of 10.2 and a low of 9.9.
    double high = open, low = open;
    int filled = 0;
    for (const DayRow& row : answer.rows) {
        // The price counts too, so a row whose high or low is amiss cannot
        // put the line outside the chart's scale.
        high = std::max({high, row.high, row.price});
        low = std::min({low, row.low, row.price});
        const int slot = day.SlotOf(row.label);
        // A row outside the labelled minutes gets no slot, but its prices already count in the
        // high and low of later ones. A second row for the same minute overwrites the first.
        if (slot < 0) continue;
        StockQuote& quote = day.slots[static_cast<std::size_t>(slot)];
        quote.name = name;
        quote.prevClose = answer.prevClose;
        quote.open = open;
        quote.price = row.price;
        quote.high = high;
        quote.low = low;
        quote.volume = row.volume * unit;
        quote.amount = row.amount;
        quote.time = row.label + ":00";
        // Above 0 marks the slot as filled, which FillMiddayGap relies on.
        quote.updateCount = 1;
        ++filled;
    }
    if (filled == 0) return ServiceAnswer::NoData;
    FillMiddayGap(day);
    out = std::move(day);
    return ServiceAnswer::Read;
}

bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "HHMM price volume amount", the day's volume and amount so far.
bool ReadTencentRow(const std::string& text, DayRow& row) {
    FieldList fields;
    if (fields.Split(text, ' ') < 4) return false;
    const std::string& time = fields[0];
    const auto price = PlainNumber(fields[1]), volume = PlainNumber(fields[2]),
               amount = PlainNumber(fields[3]);
    if (time.size() != 4 || !IsDigits(time) || !price || !volume || !amount) return false;
    // A price of 0 would pull the day's low down to 0 for all later slots.
    if (*price <= 0 || *volume < 0 || *amount < 0) return false;
    // "0931" becomes "09:31", the form of the slot labels. The row has a single price, which also
    // serves as open, high and low.
    row = {
        time.substr(0, 2) + ":" + time.substr(2), *price, *price, *price, *price, *volume, *amount};
    return true;
}

// "YYYY-MM-DD HH:MM,open,close,high,low,volume,amount,average" of one minute;
// the day's figures so far are added up in total.
bool ReadTrendsRow(const std::string& text, DayRow& total) {
    FieldList fields;
    if (fields.Split(text, ',') < 7) return false;
    const std::string& stamp = fields[0];
    const std::size_t blank = stamp.rfind(' ');
    // Without a blank the time stays empty, and the length check below drops the row.
    const std::string time = blank == std::string::npos ? std::string() : stamp.substr(blank + 1);
    const auto open = PlainNumber(fields[1]), close = PlainNumber(fields[2]),
               high = PlainNumber(fields[3]), low = PlainNumber(fields[4]),
               volume = PlainNumber(fields[5]), amount = PlainNumber(fields[6]);
    if (time.size() != 5 || !close || !volume || !amount) return false;
    if (*close <= 0 || *volume < 0 || *amount < 0) return false;
    // total changes only after all checks, so a rejected row adds nothing to the sums.
    total.label = time;
    // A missing or non-positive open, high or low falls back to the close, while a missing close,
    // volume or amount rejects the whole row.
    total.open = open && *open > 0 ? *open : *close;
    total.price = *close;
    total.high = high && *high > 0 ? *high : *close;
    total.low = low && *low > 0 ? *low : *close;
    // Minutes with volumes 300 and 200 give rows with 300 and 500.
    total.volume += *volume;
    total.amount += *amount;
    return true;
}

ServiceAnswer ReadTencent(const std::string& answer, const std::string& code, MinuteSeries& day) {
    const Json json = ParseAnswer(answer);
    const Json* status = Member(json, "code");
    const auto number = status ? JsonNumber(*status) : std::nullopt;
    // Without a numeric status the answer is not of the expected form; a number other than 0 is a
    // proper answer without data.
    if (!number) return ServiceAnswer::Unreadable;
    if (*number != 0) return ServiceAnswer::NoData;
    const Json* data = Member(json, "data");
    if (data == nullptr || data->is_null()) return ServiceAnswer::NoData;
    if (!data->is_object()) return ServiceAnswer::Unreadable;
    // The entry is looked up under the stock's own code, so an answer holding only another stock
    // ends as NoData.
    const Json* entry = Member(*data, code.c_str());
    if (entry == nullptr) return ServiceAnswer::NoData;
    const Json* minutes = Member(*entry, "data");
    const Json* rows = minutes ? Member(*minutes, "data") : nullptr;
    if (rows == nullptr || !rows->is_array()) return ServiceAnswer::Unreadable;

    DayAnswer parsed;
    const Json* qt = Member(*entry, "qt");
    const Json* quote = qt ? Member(*qt, code.c_str()) : nullptr;
    // The quote is optional: without it FillDay uses the code as name and the first row's price as
    // open, and prevClose stays 0. Each position is read only if the array reaches that far.
    if (quote != nullptr && quote->is_array()) {
        if (quote->size() > 1) parsed.name = GbkText((*quote)[1]);
        if (quote->size() > 4) parsed.prevClose = JsonNumber((*quote)[4]).value_or(0);
        if (quote->size() > 5) parsed.open = JsonNumber((*quote)[5]).value_or(0);
    }
    for (const Json& text : *rows) {
        DayRow row;
        if (text.is_string() && ReadTencentRow(text.get_ref<const std::string&>(), row))
            parsed.rows.push_back(std::move(row));
    }
    return FillDay(parsed, code, day);
}

ServiceAnswer ReadTrends(const std::string& answer, const std::string& code, MinuteSeries& day) {
    const Json json = ParseAnswer(answer);
    const Json* data = nullptr;
    // An answer for another stock is not this one's day.
    const ServiceAnswer opened = OpenEastMoneyAnswer(json, code, "code", data);
    if (opened != ServiceAnswer::Read) return opened;
    const Json* rows = Member(*data, "trends");
    if (rows == nullptr || !rows->is_array()) return ServiceAnswer::Unreadable;

    DayAnswer parsed;
    if (const Json* name = Member(*data, "name")) parsed.name = GbkText(*name);
    if (const Json* prevClose = Member(*data, "preClose"))
        parsed.prevClose = JsonNumber(*prevClose).value_or(0);
    // Shared by all rows because it carries the sums; push_back stores a copy of its state after
    // each minute.
    DayRow total;
    for (const Json& text : *rows) {
        if (!text.is_string()) continue;
        if (ReadTrendsRow(text.get_ref<const std::string&>(), total)) parsed.rows.push_back(total);
    }
    return FillDay(parsed, code, day);
}

}  // namespace

ServiceAnswer ReadTencentMinutes(const std::string& answer, const std::string& code,
                                 MinuteSeries& day) {
    // FillDay assigns day as its last step, so an exception before that leaves the caller's series
    // unchanged.
    return ReadWithoutThrowing([&] { return ReadTencent(answer, code, day); });
}

ServiceAnswer ReadEastMoneyTrends(const std::string& answer, const std::string& code,
                                  MinuteSeries& day) {
    return ReadWithoutThrowing([&] { return ReadTrends(answer, code, day); });
}
