#pragma once
// Which quote service the prices come from, one decision for the poll, the
// hall's pass and the snapshot, so they switch together. The first service
// is the source until two attempts in a row bring no whole quotes from it;
// then the second takes over (when the take-over is on). While the second is
// the source, the first is tried again every few minutes, and at once when
// the second brings nothing twice in a row; the first's first answer makes it
// the source again. Only the poll tries (ToAsk); the others ask what the
// source is (Current) and report what they got.
//
// Threads: any; one lock guards the state. The listener is called with the
// lock held, on the thread whose report or switch made the change: it copies
// and hands over, and never calls back into the chooser.
#include <chrono>
#include <functional>
#include <mutex>

#include "quotes/quote_service.h"

struct QuoteSourceSettings {
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Failed attempts in a row that hand the prices to the other service.
    int failuresToSwitch = 2;
    // While the second is the source: how often the first is tried again.
    std::chrono::milliseconds retryFirstEvery{std::chrono::minutes(3)};
    Clock clock = [] { return std::chrono::steady_clock::now(); };

    // retryFirstEvery, or the milliseconds QUOVIX_SOURCE_RETRY_MS names (at
    // least 100), so a soak run can go back and forth faster.
    static std::chrono::milliseconds RetryOr(std::chrono::milliseconds chosen);
};

class QuoteSourceListener {
public:
    virtual ~QuoteSourceListener() = default;
    // The prices come from now on from source.
    virtual void QuoteSourceChanged(QuoteSource source) = 0;
};

class QuoteSourceChooser {
public:
    // takeOver: whether the second service may take over at all.
    explicit QuoteSourceChooser(bool takeOver, QuoteSourceSettings settings = {});

    // listener outlives the chooser or is set to none first.
    void SetListener(QuoteSourceListener* listener);

    // The service the prices come from.
    QuoteSource Current() const;
    // The service to ask now: the source, or the first when it is time to
    // try it again (each such answer goes to one caller).
    QuoteSource ToAsk();
    // What an attempt at asked brought: quotes (true) or nothing whole.
    void Report(QuoteSource asked, bool brought);

    bool TakeOver() const;
    // Off: the first service is the source from now on, whatever it brings.
    void SetTakeOver(bool on);

private:
    // With the lock held.
    void SwitchTo(QuoteSource source);

    const QuoteSourceSettings settings_;
    mutable std::mutex lock_;
    QuoteSourceListener* listener_ = nullptr;
    bool takeOver_;
    QuoteSource current_ = QuoteSource::kSina;
    int failures_ = 0;  // of the current source, in a row
    bool retryDue_ = false;
    std::chrono::steady_clock::time_point lastRetry_{};
};
