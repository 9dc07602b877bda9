/*
 * Turns bars, computed series and a viewport into pixel shapes and texts ready to paint.
 * ComputeKline lays out three panes and picks the bar to describe, then lets one function per pane
 * fit a scale to the bars in view and append its shapes to the shared figure. The panes use one
 * geometry, so a bar has the same x in each of them. The scales are kept until the end of the
 * call, because the cross-hair converts the pointer's row back into a value with them.
 */
#include "detail_window/kline_figure.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/number_format.h"
#include "detail_window/kline_readout.h"

namespace {

constexpr int kReadoutHeight = 18;
constexpr int kAxisWidth = 64;
constexpr int kTimeAxisHeight = 16;
constexpr int kTitleHeight = 15;
constexpr int kPlotMargin = 2;
constexpr int kLabelHalfHeight = 7;
constexpr int kTimeLabelGap = 110;
// The panes' shares of the height: prices, volumes, the indicator.
constexpr double kPriceShare = 0.58, kVolumeShare = 0.18;
// Averages and indicator lines take their ink by index, so a group drawn with this table may hold
// four lines at most.
constexpr KlineInk kLineInks[] = {KlineInk::Average5, KlineInk::Average10, KlineInk::Average20,
                                  KlineInk::Average60};

// Whole pixels, kept far inside int whatever the values.
int ToPixel(double y) {
    // Clamping does not remove a NaN, and rounding one to an integer has no defined result, so it
    // is caught first.
    if (std::isnan(y)) return 0;
    return static_cast<int>(std::lround(std::clamp(y, -1e6, 1e6)));
}

// Maps values to pixel rows and back. Rows grow downwards, so the low end sits on the plot's last
// row and the high end on its first.
class Scale {
public:
    Scale(double low, double high, const PixelRect& plot, double pad)
        : top_(plot.top), bottom_(plot.bottom - 1) {
        // Written as a negation so that it catches an unfilled Range, whose low is above its high,
        // as well as a NaN.
        if (!(low <= high)) low = high = 0;
        // The margin goes on both ends: 10 to 20 with a pad of 0.05 becomes 9.5 to 20.5. A flat
        // range gets one percent of its value instead, so 50 becomes 49.5 to 50.5, and at least
        // 0.01, which keeps the divisor in Y above zero.
        const double margin =
            high > low ? (high - low) * pad : std::max(std::fabs(high) * 0.01, 0.01);
        low_ = low - margin;
        high_ = high + margin;
    }
    int Y(double value) const {
        return ToPixel(bottom_ - (value - low_) / (high_ - low_) * (bottom_ - top_));
    }
    double ValueAt(int y) const {
        // The inverse of Y, up to rounding; the lower bound of 1 covers a plot a single row high.
        return low_ + (bottom_ - y) * (high_ - low_) / std::max(1, bottom_ - top_);
    }
    double Low() const { return low_; }
    double High() const { return high_; }

private:
    int top_, bottom_;
    double low_ = 0, high_ = 0;
};

// The lowest and highest finite value of some series over the bars shown.
struct Range {
    // The ends start reversed, so the first value added sets both.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    void Add(double value) {
        if (std::isnan(value)) return;
        low = std::min(low, value);
        high = std::max(high, value);
    }
    void AddSeries(const std::vector<double>& values, int first, int last) {
        // A series may be shorter than the bars; the part it lacks is passed over.
        for (int i = first; i <= last && i < static_cast<int>(values.size()); ++i)
            Add(values[static_cast<std::size_t>(i)]);
    }
    bool Empty() const { return low > high; }
};

struct Geometry {
    int first = 0, last = -1, pitch = 1, plotLeft = 0, bodyWidth = 1;
    // The middle of the bar's slot: with plotLeft 2, pitch 8 and first 10, bar 12 is at 2 + 16 + 4
    // = 22.
    int X(int i) const { return plotLeft + (i - first) * pitch + pitch / 2; }
};

// Opens a run at the first value after a gap, so NaN, 5, 6, NaN, 7 gives one run of two points and
// one of a single point. Starting out broken guarantees that a run exists before a point is added,
// and no run is left empty.
KlineLine LineOf(const std::vector<double>& values, const Geometry& g, const Scale& scale,
                 KlineInk ink) {
    KlineLine line{ink, {}};
    bool broken = true;
    for (int i = g.first; i <= g.last && i < static_cast<int>(values.size()); ++i) {
        const double value = values[static_cast<std::size_t>(i)];
        if (std::isnan(value)) {
            broken = true;
            continue;
        }
        if (broken) line.runs.emplace_back();
        broken = false;
        line.runs.back().push_back({g.X(i), scale.Y(value)});
    }
    return line;
}

// A bar that closes at its open is judged by the close before it, which may lie outside the view;
// the very first bar then counts as rising.
bool Rises(const std::vector<KlineBar>& bars, int i) {
    const KlineBar& bar = bars[static_cast<std::size_t>(i)];
    if (bar.close != bar.open) return bar.close > bar.open;
    return i == 0 || bar.close >= bars[static_cast<std::size_t>(i) - 1].close;
}

KlinePane PaneOf(int left, int right, int top, int bottom, KlinePieces title) {
    KlinePane pane;
    pane.rect = {left, top, right, bottom};
    // Leaves the title row free above the values. The side margins must agree with KlinePlotWidth
    // and with plotLeft in GeometryOf, or the bars would not fit the plot.
    pane.plot = {left + kPlotMargin, top + kTitleHeight, right - kPlotMargin, bottom - 1};
    pane.title = {{left + 2, top + 1}, std::move(title)};
    return pane;
}

// Places the label in the axis strip at the right of the whole chart area, in a box reaching seven
// pixels above and below y.
KlineText AxisLabel(std::string text, int y, const PixelRect& area, bool boxed = false) {
    const int left = area.right - kAxisWidth + 3;
    return {std::move(text),
            KlineInk::Text,
            {left, y - kLabelHalfHeight, area.right - 1, y + kLabelHalfHeight},
            TextAlign::Left,
            boxed};
}

// Levels at quarter heights, labelled on the axis.
void AddScaleLabels(KlineFigure& figure, KlinePane& pane, const Scale& scale,
                    std::string (*format)(double)) {
    for (int step = 0; step <= 4; ++step) {
        // A plot 101 rows high gets labels at rows 0, 25, 50, 75 and 100 from its top, with dotted
        // lines at the inner three. The value is read back from the row, so the label matches the
        // pixel and not a round number.
        const int y = pane.plot.top + (pane.plot.Height() - 1) * step / 4;
        if (step > 0 && step < 4) pane.grid.push_back({{pane.plot.left, y}, {pane.plot.right, y}});
        figure.texts.push_back(AxisLabel(format(scale.ValueAt(y)), y, figure.area));
    }
}

std::string DecimalText(double value) {
    return FormatFixed(value, 2);
}

std::string TimeLabel(const KlineBar& bar, KlinePeriod period) {
    // Hours show the month, day and time; longer bars their date.
    if (IsIntraday(period) && bar.time.size() >= 16) return bar.time.substr(5, 11);
    return bar.time.substr(0, 10);
}

Scale AddPrices(KlineFigure& figure, const KlineChartInput& input, const Geometry& g,
                KlinePane& pane) {
    const std::vector<KlineBar>& bars = *input.bars;
    const KlineSeries& series = *input.series;
    Range range;
    for (int i = g.first; i <= g.last; ++i) {
        range.Add(bars[static_cast<std::size_t>(i)].low);
        range.Add(bars[static_cast<std::size_t>(i)].high);
    }
    // The averages and outer bands widen the range so that they stay inside the plot; the middle
    // band lies between the outer two and needs no turn.
    for (const auto& average : series.priceAverages) range.AddSeries(average, g.first, g.last);
    if (input.boll) {
        range.AddSeries(series.boll.upper, g.first, g.last);
        range.AddSeries(series.boll.lower, g.first, g.last);
    }
    const Scale scale(range.low, range.high, pane.plot, 0.05);
    AddScaleLabels(figure, pane, scale, KlinePriceText);

    int highest = g.first, lowest = g.first;
    for (int i = g.first; i <= g.last; ++i) {
        const KlineBar& bar = bars[static_cast<std::size_t>(i)];
        const bool rises = Rises(bars, i);
        const int x = g.X(i);
        // The greater price has the smaller row, so it gives the top of the body. The bottom is
        // pushed at least one row lower, which keeps a bar with equal open and close visible.
        const int top = scale.Y(std::max(bar.open, bar.close));
        const int bottom = std::max(top + 1, scale.Y(std::min(bar.open, bar.close)));
        // An odd body is centred on its wick: width 5 at x 22 covers columns 20 to 24. The extra
        // row on the wick keeps it from vanishing when high equals low, and a body of two pixels
        // or less is filled because it has no room for a hollow inside.
        figure.candles.push_back(
            {{{x, scale.Y(bar.high)}, {x, scale.Y(bar.low) + 1}},
             {x - g.bodyWidth / 2, top, x - g.bodyWidth / 2 + g.bodyWidth, bottom},
             rises ? KlineInk::Up : KlineInk::Down,
             rises && g.bodyWidth > 2});
        // The strict comparisons keep the earliest bar when several share the extreme price.
        if (bar.high > bars[static_cast<std::size_t>(highest)].high) highest = i;
        if (bar.low < bars[static_cast<std::size_t>(lowest)].low) lowest = i;
    }
    for (std::size_t i = 0; i < series.priceAverages.size(); ++i)
        figure.lines.push_back(LineOf(series.priceAverages[i], g, scale, kLineInks[i]));
    if (input.boll) {
        figure.lines.push_back(LineOf(series.boll.mid, g, scale, KlineInk::BollMid));
        figure.lines.push_back(LineOf(series.boll.upper, g, scale, KlineInk::BollUpper));
        figure.lines.push_back(LineOf(series.boll.lower, g, scale, KlineInk::BollLower));
    }
    // The highest and lowest price in view, labelled beside their bars on
    // the side with more room.
    const int middle = (pane.plot.left + pane.plot.right) / 2;
    for (const auto& [index, value] :
         {std::pair{highest, bars[static_cast<std::size_t>(highest)].high},
          std::pair{lowest, bars[static_cast<std::size_t>(lowest)].low}}) {
        const int x = g.X(index), y = scale.Y(value);
        // A bar in the left half is labelled to its right, and the other way round: a line of 12
        // pixels, a gap of 2, then the text box. Text on the left is right-aligned so that it ends
        // at the line.
        const bool right = x < middle;
        const int end = right ? x + 12 : x - 12;
        figure.markers.push_back({{x, y}, {end, y}});
        const PixelRect box =
            right ? PixelRect{end + 2, y - kLabelHalfHeight, end + 80, y + kLabelHalfHeight}
                  : PixelRect{end - 80, y - kLabelHalfHeight, end - 2, y + kLabelHalfHeight};
        figure.texts.push_back({KlinePriceText(value), KlineInk::Text, box,
                                right ? TextAlign::Left : TextAlign::Right});
    }
    return scale;
}

Scale AddVolumes(KlineFigure& figure, const KlineChartInput& input, const Geometry& g,
                 KlinePane& pane) {
    const std::vector<KlineBar>& bars = *input.bars;
    Range range;
    // Keeps the top at zero or above even if no volume can be used.
    range.Add(0);
    for (int i = g.first; i <= g.last; ++i) range.Add(bars[static_cast<std::size_t>(i)].volume);
    for (const auto& average : input.series->volumeAverages)
        range.AddSeries(average, g.first, g.last);
    // The low end is fixed at zero rather than at the smallest volume, so column heights can be
    // compared. The 2 percent pad makes the top label read 1020 for a highest value of 1000.
    const Scale scale(0, range.high, pane.plot, 0.02);
    figure.texts.push_back(
        AxisLabel(KlineVolumeText(scale.ValueAt(pane.plot.top)), pane.plot.top, figure.area));
    const int base = pane.plot.bottom;
    for (int i = g.first; i <= g.last; ++i) {
        const bool rises = Rises(bars, i);
        const int x = g.X(i);
        // Each column is at least one row high, so a tiny volume still leaves a mark.
        const int top = std::min(base - 1, scale.Y(bars[static_cast<std::size_t>(i)].volume));
        figure.columns.push_back(
            {{x - g.bodyWidth / 2, top, x - g.bodyWidth / 2 + g.bodyWidth, base},
             rises ? KlineInk::Up : KlineInk::Down,
             rises && g.bodyWidth > 2});
    }
    for (std::size_t i = 0; i < input.series->volumeAverages.size(); ++i)
        figure.lines.push_back(LineOf(input.series->volumeAverages[i], g, scale, kLineInks[i]));
    return scale;
}

Scale AddIndicator(KlineFigure& figure, const KlineChartInput& input, const Geometry& g,
                   KlinePane& pane) {
    const KlineSeries& series = *input.series;
    // Pointers into the input's series, valid for this call; they let the indicators share the
    // range and drawing steps below.
    std::vector<const std::vector<double>*> lines;
    Range range;
    switch (input.indicator) {
        case KlineIndicator::Macd:
            lines = {&series.macd.dif, &series.macd.dea};
            // Zero belongs to the range because the bars grow from it in both directions.
            range.Add(0);
            range.AddSeries(series.macd.bar, g.first, g.last);
            break;
        case KlineIndicator::Kdj:
            lines = {&series.kdj.k, &series.kdj.d, &series.kdj.j};
            // 0 to 100 is the least that is shown, not a limit: a J line running to 110 widens the
            // scale through the loop below.
            range.Add(0);
            range.Add(100);
            break;
        case KlineIndicator::Rsi:
            for (const auto& rsi : series.rsi) lines.push_back(&rsi);
            range.Add(0);
            range.Add(100);
            break;
    }
    for (const auto* line : lines) range.AddSeries(*line, g.first, g.last);
    const Scale scale(range.low, range.high, pane.plot, 0.05);
    AddScaleLabels(figure, pane, scale, DecimalText);
    if (input.indicator == KlineIndicator::Macd) {
        const int zero = scale.Y(0);
        for (int i = g.first; i <= g.last && i < static_cast<int>(series.macd.bar.size()); ++i) {
            const double value = series.macd.bar[static_cast<std::size_t>(i)];
            if (std::isnan(value)) continue;
            const int x = g.X(i), y = scale.Y(value);
            // Spans from the zero row to the value's row, whichever is higher, and includes both,
            // so a value of 0 still draws one pixel.
            figure.columns.push_back({{x, std::min(y, zero), x + 1, std::max(y, zero) + 1},
                                      value < 0 ? KlineInk::Down : KlineInk::Up,
                                      false});
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        figure.lines.push_back(LineOf(*lines[i], g, scale, kLineInks[i]));
    return scale;
}

Geometry GeometryOf(const KlineViewport& viewport, const PixelRect& area) {
    Geometry g;
    g.first = viewport.First();
    g.last = viewport.Last();
    g.pitch = viewport.Pitch();
    g.plotLeft = area.left + kPlotMargin;
    // A gap between bodies once they are wide enough to have one.
    g.bodyWidth = std::max(1, g.pitch - std::max(1, g.pitch / 4));
    if (g.pitch > 2 && g.bodyWidth % 2 == 0) --g.bodyWidth;
    return g;
}

}  // namespace

int KlinePlotWidth(const PixelRect& area) {
    // An area 600 pixels wide leaves 600 - 64 - 4 = 532 for bars; a window narrower than the axis
    // gives 0.
    return std::max(0, area.Width() - kAxisWidth - 2 * kPlotMargin);
}

int KlineBarAt(const KlineViewport& viewport, const PixelRect& area, int x) {
    const Geometry g = GeometryOf(viewport, area);
    // The left edge needs its own test: integer division rounds towards zero, so a point just left
    // of the plot would otherwise land on the first bar.
    if (g.last < g.first || x < g.plotLeft) return -1;
    const int index = g.first + (x - g.plotLeft) / g.pitch;
    return index <= g.last ? index : -1;
}

KlineFigure ComputeKline(const KlineChartInput& input) {
    KlineFigure figure;
    const PixelRect& area = input.area;
    figure.area = area;
    const std::vector<KlineBar>& bars = *input.bars;
    const Geometry g = GeometryOf(*input.viewport, area);
    // False for an empty view and for a viewport that reaches past the bars, as when the two are
    // out of step. The functions filling the panes index bars directly and depend on this check.
    const bool any = g.last >= g.first && g.last < static_cast<int>(bars.size());

    // The panes share the height between the read-out and the dates.
    const int right = area.right - kAxisWidth;
    const int top = area.top + kReadoutHeight;
    const int bottom = area.bottom - kTimeAxisHeight;
    // The height never falls below three title rows. The prices get 58 percent and the volumes 18,
    // both rounded down, and the indicator takes what is left down to the dates.
    const int height = std::max(3 * kTitleHeight, bottom - top);
    const int priceBottom = top + static_cast<int>(height * kPriceShare);
    const int volumeBottom = priceBottom + static_cast<int>(height * kVolumeShare);

    int selected = any ? g.last : -1;
    std::optional<int> hovered;
    // A pointer over the read-out, the dates or the space beside the bars leaves the latest bar
    // selected and draws no cross-hair.
    if (any && input.pointer && input.pointer->y >= top && input.pointer->y < bottom) {
        const int at = KlineBarAt(*input.viewport, area, input.pointer->x);
        if (at >= 0) hovered = selected = at;
    }
    figure.selected = selected;
    // Built once the selected bar is known, since the titles quote its values, and before the
    // scales, since the pane functions add grid lines to them.
    figure.panes = {
        PaneOf(area.left, right, top, priceBottom, PriceTitle(*input.series, selected, input.boll)),
        PaneOf(area.left, right, priceBottom, volumeBottom,
               VolumeTitle(bars, *input.series, selected)),
        PaneOf(area.left, right, volumeBottom, bottom,
               IndicatorTitle(*input.series, input.indicator, selected))};
    figure.readout = {{area.left + 3, area.top + 3}, ReadoutPieces(bars, selected)};
    // Without bars the empty panes, titles and read-out are still returned, with selected at -1.
    if (!any) return figure;

    // A braced list is evaluated from left to right, so shapes are appended pane by pane. Scales,
    // formats and panes must keep the same order, as the cross-hair uses one index for all three.
    const Scale scales[] = {AddPrices(figure, input, g, figure.panes[0]),
                            AddVolumes(figure, input, g, figure.panes[1]),
                            AddIndicator(figure, input, g, figure.panes[2])};
    std::string (*const formats[])(double) = {KlinePriceText, KlineVolumeText, DecimalText};

    // Dates under the bars, one every so many pixels.
    int lastLabel = -kTimeLabelGap;
    for (int i = g.first; i <= g.last; ++i) {
        const int x = g.X(i);
        if (x - lastLabel < kTimeLabelGap || x + 40 > right) continue;
        lastLabel = x;
        figure.texts.push_back({TimeLabel(bars[static_cast<std::size_t>(i)], input.period),
                                KlineInk::Text,
                                {x, bottom + 1, x + kTimeLabelGap, area.bottom},
                                TextAlign::Left});
    }

    if (hovered) {
        // The vertical line snaps to the middle of the bar, while the horizontal one follows the
        // pointer itself.
        const int x = g.X(*hovered);
        figure.crossHair.push_back({{x, top}, {x, bottom}});
        const int y = input.pointer->y;
        for (std::size_t p = 0; p < figure.panes.size(); ++p) {
            const KlinePane& pane = figure.panes[p];
            // Over a title row no plot matches, so just the vertical line and the date label
            // appear.
            if (y < pane.plot.top || y >= pane.plot.bottom) continue;
            figure.crossHair.push_back({{area.left, y}, {right, y}});
            // The value under the pointer on the pane's own scale.
            figure.crossLabels.push_back(
                AxisLabel(formats[p](scales[p].ValueAt(y)), y, area, true));
        }
        figure.crossLabels.push_back(
            {TimeLabel(bars[static_cast<std::size_t>(*hovered)], input.period),
             KlineInk::Text,
             {x - 40, bottom + 1, x + 40, area.bottom},
             TextAlign::Left,
             true});
    }
    return figure;
}
