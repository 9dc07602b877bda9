#pragma once
// What the alert rules read about a followed code beyond its current quote,
// gathered quote by quote: the day's price at each minute traded (the speed),
// the day's limit prices and whether the price was sealed at one, the
// main-force net of the feed's last cycle and the volume ratio's base.
//
// Used on one thread, with the engine that owns it.
#include <array>
#include <optional>
#include <string>
#include <unordered_map>

#include "quotes/limit_prices.h"
#include "quotes/stock_quote.h"

class CodeFacts {
public:
    bool HasQuote() const { return minute_ >= 0; }
    // The last quote observed (its code field is not the stock's: a minute
    // series labels its slots with it).
    const StockQuote& Quote() const { return quote_; }

    // The change in percent from the price minutes traded minutes ago (the
    // last price known at or before then, but no older than twice as long)
    // to the current one; from the open while the day has not traded that
    // long. Nothing when the prices of then were not seen.
    std::optional<double> SpeedPercent(int minutes) const;

    // The day's limit prices: the quote service's when it sends them,
    // otherwise the board's rule on the previous close (both 0: none).
    const LimitPrices& Limits() const { return limits_; }
    // At the limit price with no one on the other side: no seller at
    // limit-up, no buyer at limit-down.
    bool SealedUp() const;
    bool SealedDown() const;
    // At the limit price, sealed or not.
    bool AtLimitUp() const;
    bool AtLimitDown() const;
    // Sealed at some quote of the day observed so far.
    bool WasSealedUp() const { return wasSealedUp_; }
    bool WasSealedDown() const { return wasSealedDown_; }

    // The main-force net (yuan) of the feed's last cycle; none before one.
    const std::optional<double>& MainForceNet() const { return mainForceNet_; }
    // The volume ratio: the quote service's when it sends one, otherwise
    // the day's volume a minute traded against the five days' average; 0
    // when neither is known.
    double VolumeRatio() const;

private:
    friend class AlertFacts;
    static constexpr int kMinutes = 241;  // 0 (09:30 and before) .. 240 (15:00 and after)

    void Observe(const std::string& code, const StockQuote& quote);
    void StartDay();

    StockQuote quote_;
    int minute_ = -1;                        // the minutes traded at the last quote; -1: none yet
    bool timed_ = false;                     // the last quote had a time of day
    std::array<double, kMinutes> prices_{};  // 0: not seen
    LimitPrices limits_;
    LimitPrices serviceLimits_;
    double limitsClose_ = 0;  // the previous close the board's limits were worked out from
    bool wasSealedUp_ = false, wasSealedDown_ = false;
    std::optional<double> mainForceNet_;
    double fiveDayVolume_ = 0;  // average daily shares; 0: unknown
    double serviceVolumeRatio_ = 0;
};

class AlertFacts {
public:
    // A stored quote of code: its facts, brought up to it. A quote whose
    // minute is before the last one's starts a new day.
    const CodeFacts& Observe(const std::string& code, const StockQuote& quote);
    // The facts of code; none before its first quote.
    const CodeFacts* Find(const std::string& code) const;

    void SetMainForceNet(const std::string& code, std::optional<double> net);
    // The average daily volume (shares) of the five trading days before today.
    void SetFiveDayVolume(const std::string& code, double shares);
    // What the quote service sent beside the quote with its last answer (0:
    // nothing, as the first service): told at each answer, so that figures
    // of a service that no longer answers do not outlive it.
    void SetServiceFigures(const std::string& code, const LimitPrices& limits, double volumeRatio);

private:
    std::unordered_map<std::string, CodeFacts> codes_;
};
