/*
 * Turns the QuoteManager's callbacks into Qt signals. Each callback captures its arguments by
 * copy, decoding GBK text on the way, and PostToGui runs the closure that emits the matching
 * signal, so nothing posted refers to the caller's data.
 */
#include "ui_common/quote_signals.h"

#include "ui_common/gbk_qstring.h"
#include "ui_common/post_to_gui.h"

QuoteSignals::QuoteSignals(QuoteManager& quotes, QObject* parent)
    : QObject(parent), quotes_(quotes) {
    quotes_.SetQuoteListener(this);
}

QuoteSignals::~QuoteSignals() {
    quotes_.SetQuoteListener(nullptr);
}

void QuoteSignals::OnQuoteStored(const std::string& code, const MinuteSeries& series) {
    // A series without a valid current slot emits nothing: index -1, or index 0 of an empty list.
    if (series.current < 0 || series.current >= static_cast<int>(series.slots.size())) return;
    PostToGui(this, [this, code, quote = series.slots[static_cast<std::size_t>(series.current)]] {
        Q_EMIT QuoteStored(code, quote);
    });
}

void QuoteSignals::OnPollStatus(const std::string& text) {
    PostToGui(this, [this, shown = FromGbk(text)] { Q_EMIT PollStatus(shown); });
}

void QuoteSignals::OnPriceSource(const PriceSource& source) {
    PostToGui(this, [this, source] { Q_EMIT PriceSourceChanged(source); });
}

void QuoteSignals::OnPollCycle(const PollCycle& cycle) {
    PostToGui(this, [this, cycle] { Q_EMIT PollCycleEnded(cycle); });
}
