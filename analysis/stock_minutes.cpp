/*
 * Holds one stock's day as packed minutes, with the figures that do not pack in a side list keyed
 * by slot. Open has to make the slots before Store fills them. Store also keeps the line spans and
 * the two texts up to date, and HasLowDrop and Describe read the minutes back through Figures. The
 * drop threshold is shared by the whole process, hence atomic.
 */
#include "analysis/stock_minutes.h"

#include <algorithm>
#include <atomic>

#include "base/gbk_text.h"
#include "base/number_format.h"

namespace {

std::atomic<double> lowDropThreshold{10.0};

}  // namespace

double LowDropThreshold() {
    return lowDropThreshold.load();
}

void SetLowDropThreshold(double percent) {
    lowDropThreshold.store(percent);
}

StockMinutes::~StockMinutes() = default;

void StockMinutes::Open(std::string_view code) {
    if (minutes_.empty()) minutes_.resize(kLabelledMinutes);
    if (code_.empty()) code_ = code;
}

bool StockMinutes::Stored(int slot) const {
    // Capacity speaks of 250 slots while 242 are held; this range test makes the last eight read
    // as empty rather than run past the vector.
    return slot >= 0 && slot < static_cast<int>(minutes_.size()) &&
           minutes_[static_cast<std::size_t>(slot)].Stored();
}

MinuteFigures StockMinutes::Figures(int slot) const {
    if (!Stored(slot)) return {};
    const PackedMinute& minute = minutes_[static_cast<std::size_t>(slot)];
    if (!minute.Beside()) return minute.Figures();
    // The search result is used unchecked: a minute marked Beside must have its entry in beside_,
    // which Store keeps true.
    const auto kept = std::find_if(beside_.begin(), beside_.end(),
                                   [slot](const auto& entry) { return entry.first == slot; });
    return kept->second;
}

void StockMinutes::Store(int slot, std::string_view payload, int file, std::uint32_t line) {
    // Throws std::out_of_range when Open has not made the slots or the slot is outside them.
    PackedMinute& minute = minutes_.at(static_cast<std::size_t>(slot));
    // The slot's old entry goes before the minute is overwritten; otherwise a second store would
    // leave two entries and Figures would find the older one.
    if (minute.Beside())
        std::erase_if(beside_, [slot](const auto& entry) { return entry.first == slot; });
    MinuteFigures figures;
    if (!minute.Store(payload, figures)) beside_.emplace_back(slot, figures);
    // Follows the latest store, not the highest slot: slot 100 and then slot 40 leaves 41.
    filled_ = slot + 1;
    if (spans_.empty() || spans_.back().file != file)
        spans_.push_back({file, line, line});
    else
        spans_.back().last = line;
    if (codeText_.empty()) {
        codeText_ = code_;
        const std::string_view name = payload.substr(0, payload.find(','));
        displayText_ = name.empty() ? code_ : std::string(name);
    }
}

// Walks back over neighbouring slots, down to the pair 1 and 2, and unpacks each slot once. Lows
// of 19 and then 16.8 on a previous close of 20 make a drop of 11 percent, enough for a threshold
// of 10.
bool StockMinutes::HasLowDrop() const {
    const double threshold = LowDropThreshold();
    if (filled_ < 3) return false;
    MinuteFigures later = Figures(filled_ - 1);
    for (int j = filled_ - 1; j >= 2; --j) {
        const MinuteFigures earlier = Figures(j - 1);
        // The threshold is a percentage, as the dialog's field says; without a
        // previous close there is no ratio, and no drop.
        if (earlier.price > 0 && later.price > 0 && later.prevClose > 0 &&
            (earlier.low - later.low) / later.prevClose * 100 >= threshold)
            return true;
        later = earlier;
    }
    return false;
}

std::string StockMinutes::Describe(const std::vector<std::string>& rests) const {
    static const std::string price = Gbk(" 价:"), averagePrice = Gbk(" (均价:"),
                             volume = Gbk(") 数量:"), amount = Gbk(" 金额:"), low = Gbk(" 最低价:");
    if (minutes_.empty()) return {};
    // The last six characters, or the whole code when it is shorter: "sz000001" gives "000001".
    const std::string_view six =
        std::string_view(code_).substr(code_.size() - std::min<std::size_t>(code_.size(), 6));
    std::string text;
    for (int slot = 0; slot < kMinuteSlots; ++slot) {
        const bool stored = Stored(slot);
        const MinuteFigures f = Figures(slot);
        // A stored minute without volume has no average price to show.
        const double average = f.volume > 0 ? f.amount / f.volume : 0;
        text += "\r\nid=";
        if (stored) text += six;
        text += ", name=";
        if (stored && static_cast<std::size_t>(slot) < rests.size())
            text += rests[static_cast<std::size_t>(slot)];
        text += " tm=";
        text += MinuteLabel(slot);
        text += price + FormatFixed(f.price, 2) + averagePrice + FormatFixed(average, 2) + volume +
                FormatFixed(f.volume, 0) + amount + FormatFixed(f.amount, 0) + low +
                FormatFixed(f.low, 2);
    }
    return text;
}
