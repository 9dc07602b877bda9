#include "analysis/minute_record.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/text_utils.h"

namespace {

constexpr int kMorningMinutes = 121;  // 09:30 .. 11:30

const std::array<std::string, kMinuteSlots>& Labels() {
    static const std::array<std::string, kMinuteSlots> labels = [] {
        std::array<std::string, kMinuteSlots> made;
        for (int slot = 0; slot < kLabelledMinutes; ++slot) {
            const int minuteOfDay =
                slot < kMorningMinutes ? 9 * 60 + 30 + slot : 13 * 60 + slot - kMorningMinutes;
            const int hour = minuteOfDay / 60, minute = minuteOfDay % 60;
            made[static_cast<std::size_t>(slot)] = {
                static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
                static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
        }
        return made;
    }();
    return labels;
}

int Digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

}  // namespace

std::string_view MinuteLabel(int slot) {
    if (slot < 0 || slot >= kMinuteSlots) return {};
    return Labels()[static_cast<std::size_t>(slot)];
}

int MinuteSlotOf(std::string_view minute) {
    if (minute.size() != 5 || minute[2] != ':') return -1;
    const int digits[4] = {Digit(minute[0]), Digit(minute[1]), Digit(minute[3]), Digit(minute[4])};
    if (std::any_of(std::begin(digits), std::end(digits), [](int d) { return d < 0; })) return -1;
    const int minuteOfDay = (digits[0] * 10 + digits[1]) * 60 + digits[2] * 10 + digits[3];
    int slot = -1;
    if (minuteOfDay >= 9 * 60 + 30 && minuteOfDay <= 11 * 60 + 30)
        slot = minuteOfDay - (9 * 60 + 30);
    else if (minuteOfDay >= 13 * 60 && minuteOfDay <= 15 * 60)
        slot = kMorningMinutes + minuteOfDay - 13 * 60;
    // "09:75" computes a minute of the day too; only the label itself counts.
    return slot >= 0 && MinuteLabel(slot) == minute ? slot : -1;
}

MinuteRecord::~MinuteRecord() = default;

void MinuteRecord::Store(std::string_view code, std::string_view rest) {
    codeLength_ = static_cast<std::uint8_t>(std::min(code.size(), sizeof code_));
    std::copy_n(code.data(), codeLength_, code_);
    rest_ = rest;
}

MinuteFigures MinuteRecord::Figures() const {
    MinuteFigures figures;
    if (!Stored()) return figures;
    std::string_view payload = rest_.substr(0, rest_.find('"'));
    // Fields 0-9 of the payload; a missing one reads as 0.
    std::array<std::string_view, 10> f{};
    for (std::size_t i = 0; i < f.size(); ++i) {
        const std::size_t comma = payload.find(',');
        f[i] = payload.substr(0, comma);
        if (comma == std::string_view::npos) break;
        payload.remove_prefix(comma + 1);
    }
    figures.open = ParseDouble(f[1]);
    figures.prevClose = ParseDouble(f[2]);
    figures.price = ParseDouble(f[3]);
    figures.high = ParseDouble(f[4]);
    figures.low = ParseDouble(f[5]);
    // Whole numbers, as the monitoring files were always read; truncated from
    // a double so that the amounts of a big stock (billions of yuan) fit.
    figures.volume = std::trunc(ParseDouble(f[8]));
    figures.amount = std::trunc(ParseDouble(f[9]));
    return figures;
}

std::string MinuteRecord::MinuteText() const {
    const MinuteFigures f = Figures();
    // A stored minute without volume has no average price to show.
    const double average = f.volume > 0 ? f.amount / f.volume : 0;
    std::string text = "id=";
    text.append(Code());
    text += ", name=";
    text.append(rest_);
    text += " tm=";
    text.append(Label());
    static const std::string price = Gbk(" 价:"), averagePrice = Gbk(" (均价:"),
                             volume = Gbk(") 数量:"), amount = Gbk(" 金额:"), low = Gbk(" 最低价:");
    text += price + FormatFixed(f.price, 2) + averagePrice + FormatFixed(average, 2) + volume +
            FormatFixed(f.volume, 0) + amount + FormatFixed(f.amount, 0) + low +
            FormatFixed(f.low, 2);
    return text;
}
