/*
 * Keeps an entry for each stock, filled from two sides in either order: Record brings the quotes,
 * SetDailyVolumes the volumes of past days. Both call WorkOutRatio, so a ratio is worked out again
 * when the volumes arrive after the quote. Until a first quote has come, Of gives nothing and the
 * listener is not told. The public methods take the lock, while WorkOutRatio and Changed rely on
 * their caller holding it.
 */
#include "quotes/day_figures.h"

#include "base/text_lines.h"
#include "quotes/limit_prices.h"
#include "quotes/stock_quote.h"
#include "quotes/volume_ratio.h"

namespace {

constexpr std::size_t kAveragedDays = 5;

const ServiceFigures* FiguresOfCode(const std::vector<ServiceFigures>& figures,
                                    const std::string& code) {
    for (const ServiceFigures& f : figures)
        if (f.code == code) return &f;
    return nullptr;
}

}  // namespace

// Walks back from the newest day and passes over those on or after date, so a day still being
// traded does not count. Dates written YYYY-MM-DD sort as text in calendar order. With volumes
// 100, 200 and 300 on the 1st, 2nd and 3rd and a date of the 3rd, the result is (200 + 100) / 2 =
// 150.
double AverageVolumeBefore(const std::vector<DailyVolume>& days, std::string_view date) {
    double sum = 0;
    std::size_t counted = 0;
    for (auto day = days.rbegin(); day != days.rend() && counted < kAveragedDays; ++day) {
        if (day->date >= date) continue;
        sum += day->volume;
        ++counted;
    }
    return counted > 0 ? sum / static_cast<double>(counted) : 0;
}

void DayFiguresBook::SetListener(DayFiguresListener* listener) {
    std::lock_guard guard(lock_);
    listener_ = listener;
}

void DayFiguresBook::Record(std::string_view lines, const std::vector<ServiceFigures>& figures) {
    StockQuote quote;
    std::string line;
    // Held for the whole answer, so a reader on another thread does not see it half recorded.
    std::lock_guard guard(lock_);
    ForEachLine(lines, [&](std::string_view view) {
        line.assign(view);
        // This return leaves only the lambda: the line is passed over and the next one is read.
        if (!quote.ParseQuoteLine(line) || quote.name.empty()) return;
        Entry& entry = entries_[quote.code];
        entry.quoted = true;
        entry.volume = quote.volume;
        entry.time = quote.time;
        entry.date.assign(QuoteLineDate(view));
        DayFigures& now = entry.figures;
        const ServiceFigures* sent = FiguresOfCode(figures, quote.code);
        // The limits are taken from the service only as a pair. If either is 0, both are worked
        // out, so the two never come from different sources.
        if (sent != nullptr && sent->limitUp > 0 && sent->limitDown > 0) {
            now.limitUp = sent->limitUp;
            now.limitDown = sent->limitDown;
        } else {
            const LimitPrices limits =
                LimitPricesOfGbkName(quote.code, quote.name, quote.prevClose);
            now.limitUp = limits.up;
            now.limitDown = limits.down;
        }
        // Set to 0 when no figures came, so that a ratio sent with an earlier quote does not
        // outlive it and WorkOutRatio computes one instead.
        entry.serviceRatio = sent != nullptr ? sent->volumeRatio : 0;
        now.turnover = sent != nullptr ? sent->turnover : 0;
        WorkOutRatio(entry);
        // Told at every quote, changed or not, as the quotes are: rows made
        // since the last change get their figures with the next quote.
        Changed(quote.code, now);
    });
}

// A ratio above 0 from the service wins over the computed one. SetDailyVolumes uses the result to
// tell the listener only of a real change; Record ignores it.
bool DayFiguresBook::WorkOutRatio(Entry& entry) {
    const double before = entry.figures.volumeRatio;
    entry.figures.volumeRatio = entry.serviceRatio > 0
                                    ? entry.serviceRatio
                                    : VolumeRatio(entry.volume, MinutesTraded(entry.time),
                                                  AverageVolumeBefore(entry.days, entry.date));
    return entry.figures.volumeRatio != before;
}

void DayFiguresBook::SetDailyVolumes(const std::string& code, std::vector<DailyVolume> days,
                                     const std::string& loadedOn) {
    std::lock_guard guard(lock_);
    // Creates the entry if no quote has come yet; quoted then stays false and the volumes wait for
    // Record.
    Entry& entry = entries_[code];
    entry.days = std::move(days);
    entry.loadedOn = loadedOn;
    if (entry.quoted && WorkOutRatio(entry)) Changed(code, entry.figures);
}

std::string DayFiguresBook::VolumesLoadedOn(const std::string& code) const {
    std::lock_guard guard(lock_);
    const auto found = entries_.find(code);
    return found != entries_.end() ? found->second.loadedOn : std::string();
}

std::optional<DayFigures> DayFiguresBook::Of(const std::string& code) const {
    std::lock_guard guard(lock_);
    const auto found = entries_.find(code);
    if (found == entries_.end() || !found->second.quoted) return std::nullopt;
    return found->second.figures;
}

void DayFiguresBook::Changed(const std::string& code, const DayFigures& figures) const {
    if (listener_ != nullptr) listener_->DayFiguresChanged(code, figures);
}
