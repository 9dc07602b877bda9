/*
 * Keeps a picture of the trading day for each code, built up from its quotes and from figures that
 * arrive separately. Observing a quote runs in a fixed order: a new day clears the old one, the
 * quote and its minute are stored, the limit prices are settled, and only then is the seal judged
 * from them. The setters may create a code's facts before its first quote; Find hides these until
 * a quote has come.
 */
#include "quotes/alert_facts.h"

#include <algorithm>

#include "quotes/alert_setting.h"
#include "quotes/volume_ratio.h"

namespace {

// Prices within half a cent are the same price.
constexpr double kHalfCent = 0.005;

}  // namespace

std::optional<double> CodeFacts::SpeedPercent(int minutes) const {
    if (!HasQuote() || minutes <= 0 || !(quote_.price > 0)) return std::nullopt;
    // At minute 100 with minutes 5, slots 95 down to 90 are searched and the first price seen is
    // the reference; 10.00 then and 10.20 now give 2%. At minute 3, then is -2, so slot 0 serves,
    // or the open if that slot is empty.
    const int then = minute_ - minutes;
    double reference = 0;
    if (then <= 0 && prices_[0] > 0) {
        reference = prices_[0];
    } else if (then < 0) {
        reference = quote_.open;
    } else {
        for (int at = then; at >= 0 && at >= then - minutes; --at) {
            if (prices_[static_cast<std::size_t>(at)] > 0) {
                reference = prices_[static_cast<std::size_t>(at)];
                break;
            }
        }
    }
    if (!(reference > 0)) return std::nullopt;
    return (quote_.price / reference - 1) * 100;
}

bool CodeFacts::AtLimitUp() const {
    // An unknown limit is 0, which any price would reach, hence the first test. With a limit of
    // 11.00, a price of 10.996 still counts as being there.
    return limits_.up > 0 && quote_.price > 0 && quote_.price >= limits_.up - kHalfCent;
}

bool CodeFacts::AtLimitDown() const {
    return limits_.down > 0 && quote_.price > 0 && quote_.price <= limits_.down + kHalfCent;
}

bool CodeFacts::SealedUp() const {
    return AtLimitUp() && quote_.levels[5].volume <= 0;  // no ask
}

bool CodeFacts::SealedDown() const {
    return AtLimitDown() && quote_.levels[0].volume <= 0;  // no bid
}

double CodeFacts::VolumeRatio() const {
    if (serviceVolumeRatio_ > 0) return serviceVolumeRatio_;
    // The leading :: is needed because the member function hides the free function of the same
    // name.
    return ::VolumeRatio(quote_.volume, timed_ ? minute_ : 0, fiveDayVolume_);
}

void CodeFacts::StartDay() {
    prices_.fill(0);
    wasSealedUp_ = wasSealedDown_ = false;
}

void CodeFacts::Observe(const std::string& code, const StockQuote& quote) {
    // A quote without a time of day cannot be placed in the day: it
    // changes the figures but not the minutes.
    const bool timed = MinuteOfDay(quote.time) >= 0;
    // An untimed quote stays at the last minute. If it is the first one, -1 becomes 0, so HasQuote
    // holds from then on.
    const int minute = timed ? MinutesTraded(quote.time) : std::max(minute_, 0);
    // Yesterday's 240 followed by today's 0 is a step back and clears the day. This must come
    // before the new price is stored, or that price would be wiped too.
    if (timed && minute < minute_) StartDay();
    quote_.CopyFrom(quote);
    minute_ = minute;
    timed_ = timed;
    if (timed && quote.price > 0) prices_[static_cast<std::size_t>(minute)] = quote.price;
    if (serviceLimits_.up > 0) {
        limits_ = serviceLimits_;
    } else if (quote.prevClose != limitsClose_ || limits_.up == 0) {
        // Only the leading "N" or "C" of a new listing matters, ASCII in GBK too.
        limits_ = LimitPricesOf(code, quote.name, quote.prevClose);
        limitsClose_ = quote.prevClose;
    }
    wasSealedUp_ = wasSealedUp_ || SealedUp();
    wasSealedDown_ = wasSealedDown_ || SealedDown();
}

const CodeFacts& AlertFacts::Observe(const std::string& code, const StockQuote& quote) {
    // References to elements of an unordered_map survive a rehash, so the returned facts stay
    // valid while other codes are added.
    CodeFacts& facts = codes_[code];
    facts.Observe(code, quote);
    return facts;
}

const CodeFacts* AlertFacts::Find(const std::string& code) const {
    const auto found = codes_.find(code);
    return found == codes_.end() || !found->second.HasQuote() ? nullptr : &found->second;
}

void AlertFacts::SetMainForceNet(const std::string& code, std::optional<double> net) {
    codes_[code].mainForceNet_ = net;
}

void AlertFacts::SetFiveDayVolume(const std::string& code, double shares) {
    codes_[code].fiveDayVolume_ = shares;
}

void AlertFacts::SetServiceFigures(const std::string& code, const LimitPrices& limits,
                                   double volumeRatio) {
    CodeFacts& facts = codes_[code];
    facts.serviceLimits_ = limits;
    facts.serviceVolumeRatio_ = volumeRatio;
    if (limits.up > 0) {
        // The service's limits take effect at once, without waiting for the next quote.
        facts.limits_ = limits;
    } else {
        facts.limitsClose_ = 0;  // the board's rule again at the next quote
        facts.limits_ = {};
    }
}
