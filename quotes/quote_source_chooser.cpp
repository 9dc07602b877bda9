/*
 * Decides which quote service is the source, from the outcomes callers report. ToAsk names the
 * service for the next attempt and Report feeds the result back; failures in a row or a returning
 * first service lead to SwitchTo, which resets the counters and tells the listener.
 */
#include "quotes/quote_source_chooser.h"

#include "base/environment_override.h"

std::chrono::milliseconds QuoteSourceSettings::RetryOr(std::chrono::milliseconds chosen) {
    return MillisecondsOr("QUOVIX_SOURCE_RETRY_MS", chosen);
}

QuoteSourceChooser::QuoteSourceChooser(bool takeOver, QuoteSourceSettings settings)
    : settings_(std::move(settings)), takeOver_(takeOver) {}

void QuoteSourceChooser::SetListener(QuoteSourceListener* listener) {
    std::lock_guard guard(lock_);
    listener_ = listener;
}

QuoteSource QuoteSourceChooser::Current() const {
    std::lock_guard guard(lock_);
    return current_;
}

QuoteSource QuoteSourceChooser::ToAsk() {
    std::lock_guard guard(lock_);
    if (current_ == QuoteSource::kSina) return current_;
    const auto now = settings_.clock();
    if (!retryDue_ && now - lastRetry_ < settings_.retryFirstEvery) return current_;
    retryDue_ = false;
    // Stamped when the retry is handed out, so callers within the next retryFirstEvery get the
    // current source again.
    lastRetry_ = now;
    return QuoteSource::kSina;
}

void QuoteSourceChooser::Report(QuoteSource asked, bool brought) {
    std::lock_guard guard(lock_);
    if (asked != current_) {
        // The first answering again while the second is the source.
        if (asked == QuoteSource::kSina && brought) SwitchTo(QuoteSource::kSina);
        return;
    }
    if (brought) {
        failures_ = 0;
        return;
    }
    // The count is not reset here: with a limit of 2, the third and later failures in a row pass
    // as well. With the take-over off it keeps growing, so once that is turned on the next failure
    // can switch.
    if (++failures_ < settings_.failuresToSwitch) return;
    if (current_ == QuoteSource::kSina) {
        if (takeOver_) SwitchTo(QuoteSource::kTencent);
    } else {
        // Neither answers: the first is worth a try at every turn.
        retryDue_ = true;
    }
}

bool QuoteSourceChooser::TakeOver() const {
    std::lock_guard guard(lock_);
    return takeOver_;
}

void QuoteSourceChooser::SetTakeOver(bool on) {
    std::lock_guard guard(lock_);
    takeOver_ = on;
    if (!on && current_ != QuoteSource::kSina) SwitchTo(QuoteSource::kSina);
}

void QuoteSourceChooser::SwitchTo(QuoteSource source) {
    current_ = source;
    failures_ = 0;
    retryDue_ = false;
    // Starts the retry period at the take-over, so the first service is not tried again
    // immediately.
    lastRetry_ = settings_.clock();
    if (listener_ != nullptr) listener_->QuoteSourceChanged(source);
}
