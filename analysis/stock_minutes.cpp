#include "analysis/stock_minutes.h"

#include <atomic>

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
    if (slots_.empty()) {
        slots_.reserve(kMinuteSlots);
        for (int slot = 0; slot < kMinuteSlots; ++slot) slots_.emplace_back(slot);
    }
    if (code_.empty()) code_ = code;
}

void StockMinutes::Store(int slot, std::string_view code, std::string_view rest) {
    slots_.at(static_cast<std::size_t>(slot)).Store(code, rest);
    filled_ = slot + 1;
    if (codeText_.empty()) {
        codeText_ = code_;
        const std::string_view name = rest.substr(0, rest.find_first_of(",\""));
        displayText_ = name.empty() ? code_ : std::string(name);
    }
}

bool StockMinutes::HasLowDrop() const {
    const double threshold = LowDropThreshold();
    if (filled_ < 3) return false;
    MinuteFigures later = slots_[static_cast<std::size_t>(filled_ - 1)].Figures();
    for (int j = filled_ - 1; j >= 2; --j) {
        const MinuteFigures earlier = slots_[static_cast<std::size_t>(j - 1)].Figures();
        // The threshold is a percentage, as the dialog's field says; without a
        // previous close there is no ratio, and no drop.
        if (earlier.price > 0 && later.price > 0 && later.prevClose > 0 &&
            (earlier.low - later.low) / later.prevClose * 100 >= threshold)
            return true;
        later = earlier;
    }
    return false;
}

std::string StockMinutes::Describe() const {
    std::string text;
    for (const MinuteRecord& slot : slots_) {
        text += "\r\n";
        text += slot.MinuteText();
    }
    return text;
}
