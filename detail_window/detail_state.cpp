/*
 * Keeps what a detail window shows and merges new data into it. CopySeriesUpdate takes a
 * self-contained copy of a series, which ApplySeriesUpdate later puts into the slots; ApplyHistory
 * fills the same slots from a downloaded history. Both move latest_ and name the window through
 * NameWindow, which keeps name_ and windowText_ in step. Reload comes before either for a new key,
 * as it sets the code those texts use and clears the previous key's data.
 */
#include "detail_window/detail_state.h"

#include <algorithm>

#include "base/gbk_text.h"
#include "base/text_utils.h"
#include "detail_window/detail_key.h"
#include "quotes/shown_names.h"

SeriesUpdate CopySeriesUpdate(const MinuteSeries& series, int flag) {
    SeriesUpdate update;
    const int current = series.current;
    // The default update returned here has current -1, which ApplySeriesUpdate ignores.
    if (current < 0 || current >= static_cast<int>(series.slots.size())) return update;
    update.current = current;
    update.flag = flag;
    const auto end = series.slots.begin() + current + 1;
    // With current 3, flag 1 copies slots 0 to 3 and any other flag slot 3 alone. Either way the
    // last quote is the current slot's, which ApplySeriesUpdate relies on.
    update.quotes.assign(flag == 1 ? series.slots.begin() : end - 1, end);
    update.date = series.date;
    return update;
}

DetailState::DetailState() : slots_(MakeMinuteSlots()) {}

void DetailState::Reload(const std::string& key) {
    key_ = key;
    code_ = DetailKeyCode(key);
    index_ = IsIndexCode(code_);
    for (MinuteSlot& slot : slots_) slot.quote.Reset();
    latest_ = 0;
    quoteDate_.clear();
    flow_ = MoneyFlow{};
    flowSource_ = DataSource::SettingsPage;
    flowUnavailable_ = false;
    windowText_ = "(" + code_ + ")";
    name_.clear();
}

void DetailState::ApplySeriesUpdate(const SeriesUpdate& update) {
    const int current = update.current;
    if (current < 0 || current >= kMinuteSlotCount || update.quotes.empty()) return;
    // Moves even when the newest quote has no price, so Latest() may then return a slot not yet
    // filled.
    latest_ = current;
    if (!update.date.empty()) quoteDate_ = update.date;
    if (update.flag == 1) {
        // Stops short of the current slot, which must pass the price test below. With current 3
        // and four quotes, slots 0 to 2 are copied here.
        const int copied = std::min(current, static_cast<int>(update.quotes.size()));
        for (int i = 0; i < copied; ++i) {
            const auto at = static_cast<std::size_t>(i);
            slots_[at].quote.CopyFrom(update.quotes[at]);
        }
    }
    const StockQuote& newest = update.quotes.back();
    if (newest.price > 0) {
        slots_[static_cast<std::size_t>(current)].quote.CopyFrom(newest);
        NameWindow(newest);
    }
}

void DetailState::ApplyHistory(const MinuteSeries& history, DataSource source) {
    const bool keepHeld = source != DataSource::SettingsPage;
    if (!history.date.empty()) quoteDate_ = history.date;
    const int count = std::min(kLastSlot + 1, static_cast<int>(history.slots.size()));
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // An updateCount of 0 marks a minute the history did not fill; copying it would wipe a
        // quote already held.
        if (history.slots[at].updateCount == 0 || (keepHeld && slots_[at].HoldsData())) continue;
        slots_[at].quote.CopyFrom(history.slots[at]);
    }
    // Searches all slots, not just those copied, so a later quote already held stays the newest.
    // If none has a price, latest_ and the name are unchanged.
    for (int i = kLastSlot; i >= 0; --i) {
        const StockQuote& quote = slots_[static_cast<std::size_t>(i)].quote;
        if (quote.price > 0) {
            latest_ = i;
            NameWindow(quote);
            return;
        }
    }
}

void DetailState::SetMoneyFlow(const MoneyFlow& flow, DataSource source) {
    flow_ = flow;
    flowSource_ = source;
    flowUnavailable_ = false;
}

std::string DetailState::MoneyFlowNote() const {
    // Checked before the source, because the figures of an earlier cycle and their source are
    // still held.
    if (flowUnavailable_) return Gbk("资金流数据暂不可用");
    if (flowSource_ == DataSource::Sina) return Gbk("资金流:新浪口径");
    return {};
}

void DetailState::NameWindow(const StockQuote& quote) {
    name_ = quote.name;
    windowText_ = quote.name + "(" + code_ + ")";
}

std::string DetailState::ShownWindowText() const {
    return name_.empty() ? windowText_ : ShownName(code_, name_) + "(" + code_ + ")";
}

std::string DetailState::CaptionText() const {
    // Starting at 1 skips the bracket that opens an unnamed text: "(600000)" gives no match,
    // "Name(600000)" matches at 4.
    if (windowText_.find('(', 1) != std::string::npos) return ShownWindowText();
    // The note is the name of a watchlist entry, or what opened the window.
    const std::string note = DetailKeyNote(key_);
    return (note == Gbk("打开股票") ? note : ShownName(code_, note)) + "(" + code_ + ")*";
}

const StockQuote& DetailState::Latest() const {
    // Static, so the returned reference stays valid after the call.
    static const StockQuote kNone;
    if (latest_ < 0 || latest_ >= kMinuteSlotCount) return kNone;
    return slots_[static_cast<std::size_t>(latest_)].quote;
}
