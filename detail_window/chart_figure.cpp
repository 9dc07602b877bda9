/*
 * Turns a day's minute slots into pixel positions, labels and text for a painter. ComputeChart
 * sets the frame, returns early if there is nothing to scale, then builds a Scale from the newest
 * quote to place prices and averages. One pass over the slots gathers grid lines, points and
 * volume bars and finds the slot under the pointer; that slot, or else the newest, decides the
 * readout. Quote amounts are treated as running totals, so a minute's own amount is the difference
 * between neighbouring slots.
 */
#include "detail_window/chart_figure.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/text_utils.h"
#include "detail_window/detail_figures.h"
#include "detail_window/detail_layout.h"
#include "detail_window/display_mode.h"
#include "quotes/stock_quote.h"

namespace {

constexpr int kFrameMargin = 3;
constexpr int kLabelHeight = 13;
// The volume bars stand on a base line two pixels below the band.
constexpr int kBarBase = kVolumeBandHeight + 2;
constexpr std::string_view kGridMinutes[] = {"09:30", "10:00", "10:30", "11:00", "11:30",
                                             "13:30", "14:00", "14:30", "15:00"};

// Whole pixels by truncation, kept far inside int so a degenerate scale (a
// high a hair above the previous close) cannot overflow.
int ToPixel(double y) {
    // NaN has to go first: clamp lets it through, and converting it to int is undefined.
    if (std::isnan(y)) return 0;
    return static_cast<int>(std::clamp(y, -1e6, 1e6));
}

// Maps a value to a y coordinate, where smaller means higher on the screen. The percentage variant
// divides by the previous close, so that must be above zero; ComputeChart checks it before making
// a Scale.
class Scale {
public:
    Scale(ChartVariant variant, const PixelRect& chart, const StockQuote& latest)
        : percent_(variant == ChartVariant::Percent),
          bottom_(chart.bottom),
          prevClose_(latest.prevClose) {
        if (percent_) {
            half_ = (chart.bottom - chart.top) / 2;
            mid_ = chart.top + half_;
            // The larger swing from the previous close sets both ends. With a previous close of
            // 10, a high of 10.5 and a low of 9.8, p_ is 0.05 and the ends are 10.5 and 9.5.
            const double up = (latest.high - prevClose_) / prevClose_;
            const double down = (prevClose_ - latest.low) / prevClose_;
            p_ = up > down ? up : down;
            upper_ = (1 + p_) * prevClose_;
            lower_ = (1 - p_) * prevClose_;
        } else {
            // Taking in the previous close keeps its line inside the chart: with a low of 10.2, a
            // high of 10.6 and a previous close of 10, the range runs from 10 to 10.6.
            upper_ = std::max(latest.high, prevClose_);
            lower_ = std::min(latest.low, prevClose_);
            range_ = upper_ - lower_;
            height_ = chart.bottom - chart.top;
        }
    }

    // A flat day (high, low and previous close equal) puts every point on
    // the mid line of the percentage chart and on the bottom of the range chart.
    double Y(double value) const {
        // With a previous close of 10, p_ 0.05, mid_ 200 and half_ 100, the value 10.5 lands on
        // 100 and 9.8 on 240.
        if (percent_) return p_ > 0 ? mid_ - (value - prevClose_) * half_ / prevClose_ / p_ : mid_;
        return range_ != 0 ? bottom_ - (value - lower_) / range_ * height_ : bottom_;
    }
    double Upper() const { return upper_; }
    double Lower() const { return lower_; }

private:
    bool percent_;
    int bottom_;
    double prevClose_;
    int half_ = 0, mid_ = 0;
    double p_ = 0;
    double range_ = 0;
    int height_ = 0;
    double upper_ = 0, lower_ = 0;
};

// Slot 0 has no predecessor and keeps its whole amount. After a slot without an amount the result
// is 0, since the difference would count everything traded so far as one minute.
double MinuteAmount(const MinuteSlots& slots, int i) {
    const double amount = slots[static_cast<std::size_t>(i)].quote.amount;
    if (i == 0) return amount;
    const double before = slots[static_cast<std::size_t>(i - 1)].quote.amount;
    return before > 0 ? amount - before : 0;
}

// The largest minute amount after slot 0, counting only minutes that follow a
// slot with an amount.
double LargestMinuteAmount(const MinuteSlots& slots, int latestIndex) {
    double largest = 0;
    // k + 1 reaches latestIndex at most. A following slot without an amount gives a negative
    // difference, which max drops. Amounts of 300, 500 and 900 give 200 and 400, so the result is
    // 400.
    for (int k = 0; k < latestIndex; ++k) {
        const double amount = slots[static_cast<std::size_t>(k)].quote.amount;
        if (amount > 0)
            largest =
                std::max(largest, slots[static_cast<std::size_t>(k + 1)].quote.amount - amount);
    }
    return largest;
}

bool IsGridMinute(const std::string& label) {
    return std::find(std::begin(kGridMinutes), std::end(kGridMinutes), label) !=
           std::end(kGridMinutes);
}

FigureText ScaleLabel(double value, double prevClose, const PixelRect& box, TextAlign align) {
    return {PriceWithChange(value, prevClose), ColourAgainst(value, prevClose), box, align};
}

// "HH:MM [最新]价:%.2f (%.2f %.2f%) 均价:%.2f 成交:<amount> (%.2f%) 总:<amount>"
std::string ReadoutText(const MinuteSlots& slots, int selected, int latestIndex, bool index) {
    static const std::string kLatest = Gbk("最新"), kPrice = Gbk("价:"), kAverage = Gbk(" 均价:"),
                             kTraded = Gbk(" 成交:"), kTotal = Gbk(" 总:");
    const MinuteSlot& slot = slots[static_cast<std::size_t>(selected)];
    const StockQuote& quote = slot.quote;
    // Taken from the newest slot whichever one is selected, so the share is of the day so far: a
    // minute of 200 in a total of 1000 reads 20.00%.
    const double total = slots[static_cast<std::size_t>(latestIndex)].quote.amount;
    const double change = quote.price - quote.prevClose;
    const double percent = quote.prevClose > 0 ? change / quote.prevClose * 100 : 0;
    const double minute = MinuteAmount(slots, selected);
    const double share = total > 0 ? minute / total * 100 : 0;
    return slot.label + " " + (selected == latestIndex ? kLatest : std::string()) + kPrice +
           FormatFixed(quote.price, 2) + " (" + RiseSign(change, 0) + FormatFixed(change, 2) + " " +
           RiseSign(change, 0) + FormatFixed(percent, 2) + "%)" + kAverage +
           FormatFixed(AveragePrice(quote.amount, quote.volume, index).value_or(0), 2) + kTraded +
           FormatAmount(minute) + " (" + FormatFixed(share, 2) + "%)" + kTotal +
           FormatAmount(total);
}

}  // namespace

ChartFigure ComputeChart(ChartVariant variant, const MinuteSlots& slots, int latestIndex,
                         bool index, std::optional<PixelPoint> pointer) {
    ChartFigure figure;
    const PixelRect chart = ChartRectOf(slots);
    figure.frame = {chart.left - kFrameMargin, chart.top - kFrameMargin, chart.right + kFrameMargin,
                    chart.bottom + kFrameMargin};
    if (latestIndex <= 0 || latestIndex >= kMinuteSlotCount) return figure;
    const StockQuote& latest = slots[static_cast<std::size_t>(latestIndex)].quote;
    const double prevClose = latest.prevClose;
    // Written as negated comparisons so that NaN is turned away too.
    if (!(prevClose > 0) || !(latest.high > 0)) return figure;
    figure.scaled = true;
    const bool percent = variant == ChartVariant::Percent;
    const Scale scale(variant, chart, latest);

    const int closeY = ToPixel(scale.Y(prevClose));
    figure.prevCloseLine = {{chart.left, closeY}, {chart.right, closeY}};
    // In the afternoon the labels move left, away from the end of the line.
    const TextAlign side = slots[static_cast<std::size_t>(latestIndex)].label >= "13:30"
                               ? TextAlign::Left
                               : TextAlign::Right;
    figure.upperLabel =
        ScaleLabel(scale.Upper(), prevClose,
                   {chart.left, chart.top, chart.right, chart.top + kLabelHeight}, side);
    figure.lowerLabel =
        ScaleLabel(scale.Lower(), prevClose,
                   {chart.left, chart.bottom - kLabelHeight, chart.right, chart.bottom}, side);

    // Zero turns the volume bars off in the loop below, for the compact variant as well as for a
    // day with no minute to compare.
    const double largest = percent ? LargestMinuteAmount(slots, latestIndex) : 0;
    int hovered = -1;
    // Runs to the last slot rather than the newest, and adds grid lines before the data check, so
    // the grid also covers minutes still to come.
    for (int i = 0; i <= kLastSlot; ++i) {
        const MinuteSlot& slot = slots[static_cast<std::size_t>(i)];
        const PixelRect& r = slot.rect;
        const int cx = r.left + (r.right - r.left) / 2;
        if (IsGridMinute(slot.label)) figure.gridLines.push_back({{cx, r.top}, {cx, r.bottom}});
        if (!slot.HoldsData()) continue;
        // A quote taken before the first trade has no price to draw.
        if (slot.quote.price > 0)
            figure.pricePoints.push_back({cx, ToPixel(scale.Y(slot.quote.price))});
        if (const auto average = AveragePrice(slot.quote.amount, slot.quote.volume, index))
            figure.averagePoints.push_back({cx, ToPixel(scale.Y(*average))});
        if (largest > 0) {
            // A minute of 200 against a largest of 400 fills half the band. The height is
            // subtracted because the bar grows upwards from its base.
            const double height = MinuteAmount(slots, i) / largest * kVolumeBandHeight;
            figure.volumeBars.push_back(
                {{cx, r.bottom + kBarBase}, {cx, ToPixel(r.bottom + kBarBase - height)}});
        }
        if (pointer && r.Contains(pointer->x, pointer->y)) hovered = i;
    }

    figure.selected = hovered >= 0 ? hovered : latestIndex;
    if (hovered >= 0) {
        const PixelRect& r = slots[static_cast<std::size_t>(hovered)].rect;
        const int cx = r.left + (r.right - r.left) / 2;
        // In the percentage variant the line goes on down to the base of the volume bars.
        figure.crossHair = PixelSegment{{cx, r.top}, {cx, r.bottom + (percent ? kBarBase : 0)}};
    }
    const StockQuote& selected = slots[static_cast<std::size_t>(figure.selected)].quote;
    const int readoutTop = chart.bottom + (percent ? kVolumeBandHeight : 0) + 5;
    figure.readout.text = ReadoutText(slots, figure.selected, latestIndex, index);
    figure.readout.colour =
        selected.price - selected.prevClose < 0 ? FigureColour::Green : FigureColour::Red;
    figure.readout.box = {chart.left + 3, readoutTop, chart.right, readoutTop + kLabelHeight + 2};
    return figure;
}
