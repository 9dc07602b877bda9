#include "kline/kline_history.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <utility>

#include "base/china_time.h"
#include "base/text_utils.h"
#include "common/http_downloader.h"
#include "kline/kline_merge.h"
#include "kline/kline_readers.h"

namespace {

using namespace std::chrono_literals;

// Some desktop browser: East Money answers a browser better than a bare client.
constexpr const char* kBrowserAgent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36";
// A bar of the answer takes well under this many bytes in any source's shape.
constexpr std::size_t kBytesPerBar = 256;
constexpr std::size_t kAnswerSlack = 64 * 1024;
// A weekday's bars move from the opening auction until a while after the
// 15:00 close.
constexpr int kOpeningMinute = 9 * 60 + 15;
constexpr int kSettledMinute = 15 * 60 + 30;

// How many bars a first request asks for: years of days, decades of weeks
// and months, a season of hours.
int WholeCount(KlinePeriod period) {
    switch (period) {
        case KlinePeriod::Day:
            return 2000;
        case KlinePeriod::Week:
            return 1000;
        case KlinePeriod::Month:
            return 400;
        case KlinePeriod::Minutes60:
        case KlinePeriod::Minutes120:
            break;
    }
    return 1000;
}

int DaysBetween(std::string_view from, std::string_view to) {
    return DaysSinceEpoch(to) - DaysSinceEpoch(from);
}

// Sina has no start date: enough bars to reach back to since.
int SinaTailCount(KlinePeriod period, const std::string& since, const std::string& today) {
    const int days = std::max(0, DaysBetween(since, today)) + 3;
    switch (period) {
        case KlinePeriod::Week:
            return days / 7 + 2;
        case KlinePeriod::Minutes60:
        case KlinePeriod::Minutes120:
            return days * 4;
        case KlinePeriod::Day:
        case KlinePeriod::Month:
            break;
    }
    return days;
}

// A kept bar and a new one of the same time agree.
bool SamePrices(const KlineBar& kept, const KlineBar& fresh) {
    const double tolerance = 0.0015 + 1e-6 * std::fabs(fresh.close);
    return std::fabs(kept.close - fresh.close) <= tolerance &&
           std::fabs(kept.open - fresh.open) <= tolerance;
}

// The kept bars before the tail, then the tail; nothing when the tail does
// not overlap a finished kept bar or disagrees with one (the last kept bar
// may have been under way when it was kept).
std::optional<std::vector<KlineBar>> JoinTail(const std::vector<KlineBar>& kept,
                                              std::vector<KlineBar> tail) {
    if (kept.empty()) return tail;
    const auto start = std::lower_bound(
        kept.begin(), kept.end(), tail.front().time,
        [](const KlineBar& bar, const std::string& time) { return bar.time < time; });
    bool matched = false;
    for (auto bar = start; bar != kept.end() && bar + 1 != kept.end(); ++bar) {
        const auto same = std::lower_bound(
            tail.begin(), tail.end(), bar->time,
            [](const KlineBar& b, const std::string& time) { return b.time < time; });
        if (same == tail.end() || same->time != bar->time || !SamePrices(*bar, *same))
            return std::nullopt;
        matched = true;
    }
    if (!matched) return std::nullopt;
    std::vector<KlineBar> joined(kept.begin(), start);
    joined.insert(joined.end(), std::make_move_iterator(tail.begin()),
                  std::make_move_iterator(tail.end()));
    return joined;
}

// Where a tail request starts: the date of the last finished kept bar (the
// first day of its month for months built from days); "" for everything.
std::string TailStart(const std::vector<KlineBar>& kept, bool monthsFromDays) {
    if (kept.size() < 2) return {};
    std::string since(BarDate(kept[kept.size() - 2]));
    if (monthsFromDays) since.replace(8, 2, "01");
    return since;
}

std::string DateTimeText(const std::tm& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min);
    return text;
}

}  // namespace

KlineHistory::KlineHistory(KlineHistorySettings settings, std::stop_token stop)
    : settings_(std::move(settings)),
      roots_(settings_.roots ? *settings_.roots : KlineRootsFromSettings()),
      gate_(settings_.gate ? settings_.gate : ServiceGate::Shared()),
      cache_(settings_.cacheFolder),
      stop_(std::move(stop)) {}

std::vector<KlineBar> KlineHistory::Cached(const std::string& code, KlinePeriod period,
                                           PriceAdjust adjust) const {
    std::vector<KlineBar> bars = cache_.Read(code, FetchedPeriod(period), adjust).bars;
    return period == KlinePeriod::Minutes120 ? MergeSixtyMinuteBars(bars) : bars;
}

KlineUpdate KlineHistory::Update(const std::string& code, KlinePeriod period, PriceAdjust adjust) {
    const KlinePeriod fetched = FetchedPeriod(period);
    const CachedBars kept = cache_.Read(code, fetched, adjust);
    const auto result = [&](KlineOutcome outcome, std::vector<KlineBar> bars,
                            std::optional<KlineSource> source) {
        if (period == KlinePeriod::Minutes120) bars = MergeSixtyMinuteBars(bars);
        return KlineUpdate{outcome, std::move(bars), source};
    };
    if (IsFresh(kept)) return result(KlineOutcome::Fresh, kept.bars, std::nullopt);

    const bool index = IsIndexCode(code) || code.starts_with("sh000") || code.starts_with("sz399");
    bool noData = false;
    for (const KlineSource source : kKlineSources) {
        if (roots_.Of(source).empty() || !SourceGives(source, fetched, adjust, index)) continue;
        const std::string since =
            TailStart(kept.bars, source == KlineSource::Sina && fetched == KlinePeriod::Month);
        Asked asked = Ask(source, code, fetched, adjust, since);
        std::optional<std::vector<KlineBar>> bars;
        if (asked.verdict == ServiceAnswer::Read) {
            bars =
                since.empty() ? std::move(asked.bars) : JoinTail(kept.bars, std::move(asked.bars));
            // The tail disagrees with what is kept: this service's whole history.
            if (!bars) {
                asked = Ask(source, code, fetched, adjust, {});
                if (asked.verdict == ServiceAnswer::Read) bars = std::move(asked.bars);
            }
        }
        if (stop_.stop_requested()) return result(KlineOutcome::Stopped, kept.bars, std::nullopt);
        if (bars) {
            cache_.Write(code, fetched, adjust, {*bars, NowText()});
            return result(KlineOutcome::Answered, std::move(*bars), source);
        }
        if (asked.verdict == ServiceAnswer::NoData) noData = true;
    }
    return result(noData ? KlineOutcome::NoData : KlineOutcome::NoSource, kept.bars, std::nullopt);
}

KlineHistory::Asked KlineHistory::Ask(KlineSource source, const std::string& code,
                                      KlinePeriod period, PriceAdjust adjust,
                                      const std::string& since) {
    const bool monthsFromDays = source == KlineSource::Sina && period == KlinePeriod::Month;
    int count = WholeCount(period);
    if (source == KlineSource::Sina && !since.empty())
        count = SinaTailCount(monthsFromDays ? KlinePeriod::Day : period, since,
                              NowText().substr(0, 10));
    count = std::min(count, MostBarsPerRequest(source));
    const std::string address =
        KlineAddress(source, roots_.Of(source), code, period, adjust, count, since);
    Asked asked;
    if (address.empty()) return asked;
    const auto wait = [this](std::chrono::milliseconds duration) {
        if (settings_.wait) return settings_.wait(stop_, duration);
        std::mutex lock;
        std::condition_variable_any woken;
        std::unique_lock held(lock);
        woken.wait_for(held, stop_, duration, [] { return false; });
        return !stop_.stop_requested();
    };
    asked.verdict = AskInTurn(*gate_, KlineSourceKey(source), wait, stop_, [&] {
        HttpDownloader downloader(stop_);
        downloader.SetDeadline(settings_.requestDeadline);
        downloader.SetMaxTextSize(static_cast<std::size_t>(count) * kBytesPerBar + kAnswerSlack);
        downloader.SetUserAgent(kBrowserAgent);
        std::string answer;
        downloader.FetchText(address, answer);
        KlineAnswer read = source == KlineSource::EastMoney ? ReadEastMoneyKlines(answer, code)
                           : source == KlineSource::Tencent ? ReadTencentKlines(answer, code)
                                                            : ReadSinaKlines(answer);
        asked.bars = std::move(read.bars);
        return read.verdict;
    });
    // Sina's months are made from its days; the first month of a window that
    // was cut short may lack its first days.
    if (monthsFromDays && asked.verdict == ServiceAnswer::Read) {
        const bool cut = static_cast<int>(asked.bars.size()) >= count;
        asked.bars = MergeDailyBars(asked.bars, KlinePeriod::Month);
        if (cut && asked.bars.size() > 1) asked.bars.erase(asked.bars.begin());
    }
    return asked;
}

bool KlineHistory::IsFresh(const CachedBars& cached) const {
    if (cached.bars.empty() || cached.asOf.empty()) return false;
    // While a weekday's session runs, the bars move; after it, they are
    // settled at its end and a cache written since then misses nothing.
    const std::time_t now = std::chrono::system_clock::to_time_t(settings_.clock());
    std::time_t day = now;
    for (int back = 0; back < 8; ++back, day -= 24 * 3600) {
        const std::tm china = ChinaTime(day);
        if (china.tm_wday == 0 || china.tm_wday == 6) continue;
        const int minute = china.tm_hour * 60 + china.tm_min;
        if (back == 0 && minute >= kOpeningMinute && minute < kSettledMinute) return false;
        if (back == 0 && minute < kOpeningMinute) continue;
        std::tm settled = china;
        settled.tm_hour = kSettledMinute / 60;
        settled.tm_min = kSettledMinute % 60;
        return cached.asOf >= DateTimeText(settled);
    }
    return false;
}

std::string KlineHistory::NowText() const {
    return DateTimeText(ChinaTime(std::chrono::system_clock::to_time_t(settings_.clock())));
}

std::vector<KlineBar> LastDailyBars(const std::string& code, int n, std::stop_token stop,
                                    KlineHistorySettings settings) {
    KlineHistory history(std::move(settings), std::move(stop));
    std::vector<KlineBar> bars = history.Update(code, KlinePeriod::Day, PriceAdjust::None).bars;
    if (n < 0) n = 0;
    if (bars.size() > static_cast<std::size_t>(n)) bars.erase(bars.begin(), bars.end() - n);
    return bars;
}
