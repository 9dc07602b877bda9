/*
 * Loads a recorded day of quote lines and plays it back as a market view at a chosen time. Load
 * groups the lines by stock and keeps each stock's text as a compressed frame beside the seconds
 * of its lines. A ReplayView turns its time into a second of that day, and its quotes, minutes and
 * raw lines all come from LinesUpTo, which unpacks the stock on each call. Load must have
 * succeeded before a view is made, and the day must outlive the view, which reads it on demand.
 * The price model serves only the volume ratio.
 */
#include "tools/market/replay_day.h"

#include <algorithm>
#include <functional>

#include "base/gbk_text.h"
#include "common/line_source.h"
#include "common/zstd_file.h"
#include "quotes/limit_prices.h"
#include "quotes/stock_quote.h"

namespace {

constexpr int kDaySeconds = 86400;
constexpr int kLevel = 1;
// Limit handed to DecompressFrame for one stock's text, 64 MiB; when unpacking fails, LinesOf
// returns no lines.
constexpr std::size_t kMaxStockText = std::size_t{64} << 20;

// Field index of a payload ("" past its end).
std::string_view Field(std::string_view payload, int index) {
    // Drops one field per round, so index 1 of "a,b,c" is "b". A missing field and an empty one
    // look alike to the caller.
    for (int i = 0; i < index; ++i) {
        const std::size_t comma = payload.find(',');
        if (comma == std::string_view::npos) return {};
        payload.remove_prefix(comma + 1);
    }
    return payload.substr(0, payload.find(','));
}

// "HH:MM:SS" as seconds of the day, or -1.
int SecondOf(std::string_view time) {
    // The fixed length and colon places let the digits be read at offsets 0, 3 and 6; "09:30:05"
    // gives 34205.
    if (time.size() != 8 || time[2] != ':' || time[5] != ':') return -1;
    int parts[3] = {};
    for (int part = 0; part < 3; ++part) {
        const char high = time[static_cast<std::size_t>(part * 3)];
        const char low = time[static_cast<std::size_t>(part * 3 + 1)];
        if (high < '0' || high > '9' || low < '0' || low > '9') return -1;
        parts[part] = (high - '0') * 10 + (low - '0');
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return -1;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// The minute label a time stands for, as the quote poll files a line:
// before the open at the open, in the midday break at 11:30, after the close
// at the close.
int LabelOf(int second) {
    // Seconds are dropped, so 09:31:59 is label 1. 11:30 is label 120, the whole break stays
    // there, and 13:00 starts at kMorningMinutes.
    const int minute = second / 60;
    if (minute < 9 * 60 + 30) return 0;
    if (minute <= 11 * 60 + 30) return minute - (9 * 60 + 30);
    if (minute < 13 * 60) return kMorningMinutes - 1;
    return std::min(kMorningMinutes + minute - 13 * 60, kMinuteCount - 1);
}

// A stock the universe does not know: its board's limit, a seed of its own.
StockInfo StockOf(std::string_view code) {
    StockInfo stock;
    stock.code = std::string(code);
    stock.index = code.starts_with("sh000") || code.starts_with("sz399");
    const bool wide =
        code.starts_with("sz30") || code.starts_with("sh688") || code.starts_with("sh689");
    // An index has no price limit; the 0 must not be used as a divisor, which is why SinaFlowOf
    // tests for an index first.
    stock.limit = stock.index ? 0 : wide ? 0.2 : 0.1;
    stock.key = std::hash<std::string_view>{}(code);
    return stock;
}

// The figures of a parsed line as the services' quote.
MarketQuote QuoteOf(const StockInfo& stock, const StockQuote& parsed) {
    MarketQuote quote;
    // Only a pointer is kept, so the StockInfo must outlive the quote. Date and limit prices are
    // left for the caller to set.
    quote.stock = &stock;
    quote.open = parsed.open;
    quote.prevClose = parsed.prevClose;
    quote.price = parsed.price;
    quote.high = parsed.high;
    quote.low = parsed.low;
    quote.volume = parsed.volume;
    quote.amount = parsed.amount;
    for (std::size_t level = 0; level < 5; ++level) {
        quote.bids[level] = {parsed.levels[level].price, parsed.levels[level].volume};
        quote.asks[level] = {parsed.levels[level + 5].price, parsed.levels[level + 5].volume};
    }
    quote.time = parsed.time;
    return quote;
}

}  // namespace

std::string ReplayDay::Load(const std::string& path, const StockUniverse& universe) {
    LineSource source;
    if (!source.Open(path)) return "cannot read " + path;
    std::vector<Line> lines;
    std::size_t current = 0;
    // Starts above every valid second, so the first line kept lowers it.
    firstSecond_ = kDaySeconds;
    // Hands the run of lines collected for one stock to Keep; clear puts the moved-from vector
    // back into a known state for the next run.
    const auto keep = [&] {
        if (!lines.empty()) Keep(current, std::move(lines));
        lines.clear();
    };
    for (std::string_view text; source.Next(text);) {
        std::string_view code, payload;
        if (!SplitQuoteLine(text, code, payload) || payload.empty() || !code.starts_with("s"))
            continue;
        const int second = SecondOf(Field(payload, 31));
        if (second < 0) continue;
        // The first line kept names the day for the whole file.
        if (date_.empty()) date_ = std::string(Field(payload, 30));
        // The value is the stock's index in both stocks_ and recorded_, so the two must grow
        // together, as they do below.
        const auto [found, added] = byCode_.try_emplace(std::string(code), stocks_.size());
        if (added) {
            const StockInfo* known = universe.Find(code);
            stocks_.push_back(known != nullptr ? *known : StockOf(code));
            const std::string_view name = Field(payload, 0);
            // The recorded name replaces the universe's, so answers show the name of that day.
            if (!name.empty()) stocks_.back().name = std::string(name);
            recorded_.emplace_back();
        }
        // Lines are packed when the stock changes. A file grouped by stock packs each once; one
        // that mixes stocks makes Keep unpack and repack at every change.
        if (found->second != current) {
            keep();
            current = found->second;
        }
        firstSecond_ = std::min(firstSecond_, second);
        lines.push_back({second, std::string(text)});
    }
    // No change of stock follows the last run, so it is packed here.
    keep();
    if (source.Damaged()) return "damaged: " + path;
    // An empty result means success. A date that does not parse fails here, since the ordinal and
    // the times of a view rest on it.
    const auto day = ParseMarketTime(date_ + " 00:00:00");
    if (stocks_.empty() || !day) return "no quote lines of a day in " + path;
    ordinal_ = TradingOrdinalOfDay(*day / kDaySeconds);
    return {};
}

void ReplayDay::Keep(std::size_t stock, std::vector<Line> lines) {
    Recorded& recorded = recorded_[stock];
    // A stock met again further down the file joins what it had.
    if (!recorded.frame.empty()) {
        // Earlier lines go in front so that the stable sort keeps file order among equal seconds;
        // the later line then counts as the newer one.
        std::vector<Line> before = LinesOf(stock);
        lines.insert(lines.begin(), before.begin(), before.end());
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.second < b.second; });
    std::string text;
    // Seconds are rebuilt with the text, one per line, because LinesOf pairs them by position.
    recorded.seconds.clear();
    for (const Line& line : lines) {
        text += line.text;
        text += '\n';
        recorded.seconds.push_back(line.second);
    }
    recorded.frame = CompressFrame(text, kLevel);
}

std::vector<ReplayDay::Line> ReplayDay::LinesOf(std::size_t stock) const {
    const Recorded& recorded = recorded_[stock];
    std::string text;
    std::vector<Line> lines;
    if (!DecompressFrame(recorded.frame, kMaxStockText, text)) return lines;
    std::size_t begin = 0;
    for (const int second : recorded.seconds) {
        const std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) break;
        lines.push_back({second, text.substr(begin, end - begin)});
        begin = end + 1;
    }
    return lines;
}

LocalSeconds ReplayDay::FirstMoment() const {
    return ParseMarketTime(date_ + " 00:00:00").value_or(0) + firstSecond_;
}

const StockInfo* ReplayDay::Find(std::string_view code) const {
    const auto found = byCode_.find(std::string(code));
    // Points into stocks_, so it is for use once Load has finished adding stocks.
    return found == byCode_.end() ? nullptr : &stocks_[found->second];
}

const StockInfo* ReplayDay::FindBySecid(std::string_view secid) const {
    // "1.600519" becomes "sh600519" and "0.000001" becomes "sz000001"; other market prefixes find
    // nothing.
    const char* market = secid.starts_with("1.") ? "sh" : secid.starts_with("0.") ? "sz" : nullptr;
    if (market == nullptr) return nullptr;
    return Find(market + std::string(secid.substr(2)));
}

std::vector<ReplayDay::Line> ReplayDay::LinesUpTo(const StockInfo& stock, int second) const {
    const auto found = byCode_.find(stock.code);
    if (found == byCode_.end()) return {};
    std::vector<Line> lines = LinesOf(found->second);
    // Stopping at the first later line is right only because Keep sorted them by second.
    const auto due = std::find_if(lines.begin(), lines.end(),
                                  [second](const Line& line) { return line.second > second; });
    // With lines at 34200, 34203 and 34206, second 34204 keeps two. Second 34000 keeps the first
    // although it is not due yet, so a stock has a quote from the start.
    lines.erase(due == lines.begin() ? std::min(lines.end(), lines.begin() + 1) : due, lines.end());
    return lines;
}

ReplayView::ReplayView(const ReplayDay& day, const PriceModel& history, LocalSeconds now)
    : day_(day), history_(history) {
    const LocalSeconds midnight = ParseMarketTime(day.Date() + " 00:00:00").value_or(now);
    // A time before the day becomes -1 and one after it 86400, when every line is due. The moment
    // is clamped again to 0 .. 86399 so that it stays within the day.
    second_ = static_cast<int>(std::clamp<LocalSeconds>(now - midnight, -1, kDaySeconds));
    moment_ = MomentAt(midnight + std::clamp(second_, 0, kDaySeconds - 1));
}

MarketQuote ReplayView::Quote(const StockInfo& stock) const {
    const std::vector<ReplayDay::Line> lines = day_.LinesUpTo(stock, second_);
    StockQuote parsed;
    // Only the newest due line is parsed; without lines the quote is built from a default record.
    if (!lines.empty()) parsed.ParseQuoteLine(lines.back().text);
    MarketQuote quote = QuoteOf(stock, parsed);
    quote.date = day_.Date();
    if (!stock.index) {
        const LimitPrices limits =
            LimitPricesOf(stock.code, GbkToUtf8(stock.name), quote.prevClose);
        quote.limitUp = limits.up;
        quote.limitDown = limits.down;
    }
    return quote;
}

void ReplayView::AppendQuoteLine(const StockInfo& stock, std::string& text) const {
    const std::vector<ReplayDay::Line> lines = day_.LinesUpTo(stock, second_);
    if (lines.empty()) return;
    // The recorded text goes out unchanged instead of being parsed and written anew.
    text += lines.back().text;
    text += '\n';
}

std::vector<MarketQuote> ReplayView::Minutes(const StockInfo& stock) const {
    std::vector<MarketQuote> minutes;
    const std::vector<ReplayDay::Line> lines = day_.LinesUpTo(stock, second_);
    // The time must be tested as well, since LinesUpTo gives the first line even before it is due.
    if (second_ < (9 * 60 + 30) * 60 || lines.empty()) return minutes;
    // Each label holds the last line filed at it or before; labels before
    // the first line hold the first.
    std::size_t next = 0;
    StockQuote parsed;
    parsed.ParseQuoteLine(lines.front().text);
    for (int label = 0; label <= LabelOf(second_); ++label) {
        const std::size_t before = next;
        while (next < lines.size() && LabelOf(lines[next].second) <= label) ++next;
        // Parses only when a new line was reached, otherwise the last figures carry on. With lines
        // at labels 0 and 3 and the view at label 4, labels 0 to 2 show the first and 3 and 4 the
        // second.
        if (next != before) parsed.ParseQuoteLine(lines[next - 1].text);
        minutes.push_back(QuoteOf(stock, parsed));
    }
    return minutes;
}

double ReplayView::VolumeRatio(const StockInfo& stock, double volume) const {
    // The history is asked with the universe's own entry, not the replay's; a stock it does not
    // know gets 0.
    const StockInfo* known = history_.Universe().Find(stock.code);
    return known != nullptr ? history_.VolumeRatio(*known, moment_, volume) : 0;
}

std::string ReplayView::MinuteLines(const StockInfo& stock) const {
    std::string text;
    if (second_ < (9 * 60 + 30) * 60) return text;
    // Gives every recorded line that is due, often several or none for a minute, where Minutes
    // gives one quote per label.
    for (const ReplayDay::Line& line : day_.LinesUpTo(stock, second_)) {
        text += line.text;
        text += '\n';
    }
    return text;
}
