/*
 * Turns the price model's simulated days into chart pictures. The minute chart is drawn straight
 * from one day's path, while the candlestick charts first have ChartBars merge days into bars and
 * then draw those. Both drawers set up one Scale for prices and one for volumes, draw the frame,
 * and put the data over it; later strokes cover earlier ones, so the drawing order matters.
 * Nothing is kept between calls.
 */
#include "tools/market/chart_picture.h"
#include "base/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Pixel layout of the picture. The 48 pixels on the left hold the price labels, and the time
// labels, 5 pixels high from row 289, end above the bottom edge at 300.
constexpr int kLeft = 48, kRight = kChartWidth - 8;
constexpr int kPriceTop = 8, kPriceBottom = 206;
constexpr int kVolumeTop = 220, kVolumeBottom = 284;
constexpr int kTimeRow = 289;

struct Scale {
    double low, high;
    int top, bottom;
    // Maps low to bottom and high to top, since y grows downwards. With low 10, high 12 and rows 8
    // to 206, the value 11.5 lies 148.5 pixels up, rounded to 149, which is row 57.
    int At(double value) const {
        // A flat range has no slope and would divide by zero, so each value goes to the middle.
        if (high <= low) return (top + bottom) / 2;
        return bottom -
               static_cast<int>(std::lround((value - low) / (high - low) * (bottom - top)));
    }
};

void DrawFrame(ChartCanvas& canvas, const Scale& prices) {
    for (int line = 1; line < 4; ++line) {
        const int y = kPriceTop + (kPriceBottom - kPriceTop) * line / 4;
        canvas.DashedHorizontal(kLeft, kRight, y, Ink::kGrid);
    }
    canvas.FrameRect(kLeft, kPriceTop, kRight, kPriceBottom, Ink::kBlack);
    canvas.FrameRect(kLeft, kVolumeTop, kRight, kVolumeBottom, Ink::kBlack);
    for (int line = 0; line <= 4; ++line) {
        const double value = prices.high - (prices.high - prices.low) * line / 4;
        const int y = kPriceTop + (kPriceBottom - kPriceTop) * line / 4;
        // Labels end 4 pixels left of the frame: "12.34" is 20 pixels wide and starts at 24. The
        // shift by 2 centers the digits on their line, and the clamp lifts the lowest label from
        // row 204 to 201, inside the panel.
        canvas.Text(kLeft - 4 - ChartCanvas::TextWidth(FormatFixed(value, 2)),
                    std::clamp(y - 2, 0, kPriceBottom - 5), FormatFixed(value, 2), Ink::kLabel);
    }
}

void DrawMinuteChart(ChartCanvas& canvas, const PriceModel& model, const StockInfo& stock,
                     const MarketMoment& moment) {
    const DayPath day = model.Day(stock, moment.ordinal);
    const int last = moment.lastLabel;
    // The scale spans at least 1% of the previous close each way, so a quiet day is not blown up
    // to full height.
    double range = day.prevClose * 0.01;
    // The 09:30 bar is the opening auction.
    auto barVolume = [&day](int k) {
        return day.volumes[static_cast<std::size_t>(k)] + (k == 0 ? day.auctionVolume : 0);
    };
    // Starting maxVolume at 1 keeps the volume scale above zero when nothing was traded.
    double amount = 0, volume = 0, maxVolume = 1;
    std::vector<double> averages;
    for (int k = 0; k <= last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        volume += barVolume(k);
        amount += barVolume(k) * day.prices[i];
        // The running average is the amount so far over the volume so far: 100 at 10 and 300 at 11
        // give 4300 / 400 = 10.75. An index uses its own price, so its two lines coincide.
        averages.push_back(stock.index ? day.prices[i] : amount / volume);
        range = std::max({range, std::fabs(day.prices[i] - day.prevClose),
                          std::fabs(averages.back() - day.prevClose)});
        maxVolume = std::max(maxVolume, barVolume(k));
    }
    // Equal distances on both sides put the previous close at the middle row, 107, with 5% to
    // spare beyond the farthest point.
    const Scale prices{day.prevClose - range * 1.05, day.prevClose + range * 1.05, kPriceTop,
                       kPriceBottom};
    const Scale volumes{0, maxVolume, kVolumeTop + 2, kVolumeBottom};
    DrawFrame(canvas, prices);
    canvas.DashedHorizontal(kLeft, kRight, prices.At(day.prevClose), Ink::kBlack);
    canvas.Line(kLeft + (kRight - kLeft) / 2, kPriceTop, kLeft + (kRight - kLeft) / 2,
                kVolumeBottom, Ink::kGrid);
    // Spreads the minutes over the columns inside the frame: k = 0 is column 49 and the last
    // minute is 536. Multiplying before the division keeps the steps from being rounded one by
    // one.
    auto x = [](int k) { return kLeft + 1 + k * (kRight - kLeft - 2) / (kMinuteCount - 1); };
    for (int k = 0; k <= last; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // A bar's color compares its price with the minute before, the first with the day's open;
        // an equal price counts as up.
        const bool up = day.prices[i] >= (k == 0 ? day.open : day.prices[i - 1]);
        canvas.Line(x(k), kVolumeBottom - 1, x(k), volumes.At(barVolume(k)),
                    up ? Ink::kUp : Ink::kDown);
        // The first minute has no earlier point to join. In the later ones the price line is drawn
        // after the average and covers it where they meet.
        if (k == 0) continue;
        canvas.Line(x(k - 1), prices.At(averages[i - 1]), x(k), prices.At(averages[i]),
                    Ink::kAverage);
        canvas.Line(x(k - 1), prices.At(day.prices[i - 1]), x(k), prices.At(day.prices[i]),
                    Ink::kLine);
    }
    canvas.Text(kLeft, kTimeRow, "09:30", Ink::kLabel);
    canvas.Text((kLeft + kRight) / 2 - 10, kTimeRow, "11:30", Ink::kLabel);
    canvas.Text(kRight - 19, kTimeRow, "15:00", Ink::kLabel);
}

void DrawCandles(ChartCanvas& canvas, const std::vector<ChartBar>& bars, int slots) {
    double low = 1e300, high = 0, maxVolume = 1;
    for (const ChartBar& bar : bars) {
        low = std::min(low, bar.low);
        high = std::max(high, bar.high);
        maxVolume = std::max(maxVolume, bar.volume);
    }
    // Without bars low would still be 1e300 and spoil the scale.
    if (bars.empty()) low = high = 0;
    // The added 0.01 keeps the range above zero when all prices are equal.
    const double pad = (high - low) * 0.05 + 0.01;
    const Scale prices{low - pad, high + pad, kPriceTop, kPriceBottom};
    const Scale volumes{0, maxVolume, kVolumeTop + 2, kVolumeBottom};
    DrawFrame(canvas, prices);
    // 487 pixels for 80 slots give 6 each: a body of 5 pixels and a gap of one. The width depends
    // on slots, not on the number of bars, so a short history stays at the left. More bars than
    // slots would run past the frame.
    const int width = (kRight - kLeft - 2) / slots;
    double sum = 0;
    int previousAverageY = -1;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const ChartBar& bar = bars[i];
        const int left = kLeft + 2 + static_cast<int>(i) * width;
        const int center = left + (width - 2) / 2;
        const bool up = bar.close >= bar.open;
        const Ink ink = up ? Ink::kUp : Ink::kDown;
        canvas.Line(center, prices.At(bar.high), center, prices.At(bar.low), ink);
        // A rising candle is hollow: the paper fill wipes out the wick inside the body before the
        // outline is drawn, so this order must stay.
        if (up) {
            canvas.FillRect(left, prices.At(bar.close), left + width - 2, prices.At(bar.open),
                            Ink::kPaper);
            canvas.FrameRect(left, prices.At(bar.close), left + width - 2, prices.At(bar.open),
                             ink);
        } else {
            canvas.FillRect(left, prices.At(bar.open), left + width - 2, prices.At(bar.close), ink);
        }
        canvas.FillRect(left, volumes.At(bar.volume), left + width - 2, kVolumeBottom - 1, ink);
        // Five-bar moving average of the close.
        sum += bar.close - (i >= 5 ? bars[i - 5].close : 0);
        const int averageY = prices.At(sum / static_cast<double>(std::min<std::size_t>(i + 1, 5)));
        // -1 marks the first bar, which has no earlier average to join.
        if (previousAverageY >= 0)
            canvas.Line(center - width, previousAverageY, center, averageY, Ink::kAverage);
        previousAverageY = averageY;
    }
}

}  // namespace

std::optional<ChartKind> ChartKindNamed(std::string_view name) {
    if (name == "min") return ChartKind::kMinute;
    if (name == "daily") return ChartKind::kDaily;
    if (name == "weekly") return ChartKind::kWeekly;
    if (name == "monthly") return ChartKind::kMonthly;
    return std::nullopt;
}

std::vector<ChartBar> ChartBars(const PriceModel& model, const StockInfo& stock,
                                const MarketMoment& moment, ChartKind kind, int count) {
    // Trading days to read for each bar. 23 is the most weekdays a month can have, so the span is
    // long enough for the bars asked for.
    const int daysPerBar = kind == ChartKind::kWeekly ? 5 : kind == ChartKind::kMonthly ? 23 : 1;
    const int today = moment.ordinal;
    // Reads one bar's worth of days more than needed: 80 weekly bars go back 405 days. The oldest
    // week or month may begin in its middle, and the trim at the end drops it.
    const int first = today - count * daysPerBar - daysPerBar;
    // Starts one day early, so closes[i] is the close before the day and closes[i + 1] the day's
    // own.
    const std::vector<double> closes = model.Closes(stock, first - 1, today);
    std::vector<ChartBar> bars;
    int group = INT32_MIN;
    for (int ordinal = first; ordinal <= today; ++ordinal) {
        const auto i = static_cast<std::size_t>(ordinal - first);
        const DayPath day = model.DayBetween(stock, ordinal, closes[i], closes[i + 1]);
        int lastLabel = kMinuteCount - 1;
        if (ordinal == today) {
            // Before the auction today has no quote yet, so the last bar ends with the previous
            // trading day.
            if (moment.lastLabel == MarketMoment::kBeforeAuction) break;
            lastLabel = moment.lastLabel;
        }
        const MarketQuote quote = model.QuoteAtLabel(stock, day, lastLabel);
        const int key = kind == ChartKind::kWeekly    ? WeekOfTradingOrdinal(ordinal)
                        : kind == ChartKind::kMonthly ? MonthOfTradingOrdinal(ordinal)
                                                      : ordinal;
        if (key != group || bars.empty()) {
            group = key;
            bars.push_back({quote.open, quote.high, quote.low, quote.price, quote.volume});
        } else {
            // The bar keeps the open of its first day, widens high and low, takes the latest close
            // and adds up the volume.
            ChartBar& bar = bars.back();
            bar.high = std::max(bar.high, quote.high);
            bar.low = std::min(bar.low, quote.low);
            bar.close = quote.price;
            bar.volume += quote.volume;
        }
    }
    if (bars.size() > static_cast<std::size_t>(count)) bars.erase(bars.begin(), bars.end() - count);
    return bars;
}

ChartCanvas DrawChart(const PriceModel& model, const StockInfo& stock, const MarketMoment& moment,
                      ChartKind kind) {
    ChartCanvas canvas(kChartWidth, kChartHeight);
    if (kind == ChartKind::kMinute) {
        DrawMinuteChart(canvas, model, stock, moment);
    } else {
        constexpr int kBars = 80;
        DrawCandles(canvas, ChartBars(model, stock, moment, kind, kBars), kBars);
    }
    return canvas;
}
