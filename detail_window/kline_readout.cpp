/*
 * Builds the chart's texts as lists of pieces, each a GBK string with the ink it is drawn in. The
 * title functions take a bar index and look the values up in a KlineSeries through At, which
 * answers NaN outside the line, and NaN is then written as "-". This lets a title be built for an
 * index without a bar or before an average has enough bars. Pieces carry their own trailing space,
 * since they are drawn directly one after another.
 */
#include "detail_window/kline_readout.h"

#include <cmath>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/text_utils.h"
#include "detail_window/kline_figure.h"
#include "quotes/figure_colour.h"

namespace {

// Indexed by the position of a line in its list, for price and volume averages as well as RSI, and
// used directly for the MACD and KDJ lines. A list with more than four periods would need more
// inks here.
constexpr KlineInk kAverageInks[] = {KlineInk::Average5, KlineInk::Average10, KlineInk::Average20,
                                     KlineInk::Average60};

// The range check comes before the cast to an unsigned index, where -1 would become a huge number.
double At(const std::vector<double>& values, int index) {
    if (index < 0 || index >= static_cast<int>(values.size()))
        return std::numeric_limits<double>::quiet_NaN();
    return values[static_cast<std::size_t>(index)];
}

// A line's value, "-" where it has none yet.
std::string ValueText(double value, int decimals = 2) {
    return std::isnan(value) ? std::string("-") : FormatFixed(value, decimals);
}

}  // namespace

std::string KlinePriceText(double price) {
    return FormatFixed(price, 2);
}

std::string KlineVolumeText(double shares) {
    static const std::string kTenThousand = Gbk("万"), kHundredMillion = Gbk("亿");
    // The unit is chosen by size without the sign. 85,000 shares are 850 lots and stay plain,
    // 12,340,000 shares are 123,400 lots and give 12.34 ten-thousands, and 12,000,000,000 shares
    // give 1.20 hundred-millions.
    const double lots = shares / 100;
    const double magnitude = std::fabs(lots);
    if (magnitude < 1e4) return FormatFixed(lots, 0);
    if (magnitude < 1e8) return FormatFixed(lots / 1e4, 2) + kTenThousand;
    return FormatFixed(lots / 1e8, 2) + kHundredMillion;
}

KlinePieces ReadoutPieces(const std::vector<KlineBar>& bars, int index) {
    // An empty list of bars with index -1 ends here too, which KlineView::SetBars relies on for
    // its description.
    if (index < 0 || index >= static_cast<int>(bars.size())) return {};
    const KlineBar& bar = bars[static_cast<std::size_t>(index)];
    std::string change = "-", percent = "-";
    KlineInk ink = KlineInk::Text;
    // The first bar has no close before it, so it keeps "-" and the neutral ink. For the others
    // the ink follows the change from the previous close, not from the bar's own open: 10.00 to
    // 10.60 gives 0.60, 6.00% and the Up ink.
    if (index > 0) {
        const double before = bars[static_cast<std::size_t>(index) - 1].close;
        const double difference = bar.close - before;
        const std::string sign = RiseSign(difference, 0);
        change = sign + FormatFixed(difference, 2);
        // Besides the division by zero, a negative base would turn the direction round: from -2 to
        // -1 is a rise of 1, yet the quotient is -50%.
        if (before > 0) percent = sign + FormatFixed(difference / before * 100, 2) + "%";
        ink = difference > 0 ? KlineInk::Up : difference < 0 ? KlineInk::Down : KlineInk::Text;
    }
    const std::string amount = bar.amount > 0 ? FormatAmount(bar.amount) : std::string("-");
    return {{bar.time + " ", KlineInk::Text},
            {Gbk("开:") + KlinePriceText(bar.open) + " ", ink},
            {Gbk("高:") + KlinePriceText(bar.high) + " ", ink},
            {Gbk("低:") + KlinePriceText(bar.low) + " ", ink},
            {Gbk("收:") + KlinePriceText(bar.close) + " ", ink},
            {Gbk("涨跌:") + change + " ", ink},
            {Gbk("涨幅:") + percent + " ", ink},
            {Gbk("量:") + KlineVolumeText(bar.volume) + " ", KlineInk::Text},
            {Gbk("额:") + amount, KlineInk::Text}};
}

KlinePieces PriceTitle(const KlineSeries& series, int index, bool boll) {
    KlinePieces pieces;
    // priceAverages and kPriceAverages run in parallel, as ComputeSeries fills one line per period
    // in the same order. A series that was never computed has no lines and adds no pieces.
    for (std::size_t i = 0; i < series.priceAverages.size(); ++i) {
        pieces.push_back({"MA" + std::to_string(KlineSeries::kPriceAverages[i]) + ":" +
                              ValueText(At(series.priceAverages[i], index)) + " ",
                          kAverageInks[i]});
    }
    if (boll) {
        pieces.push_back(
            {"BOLL(20,2) MID:" + ValueText(At(series.boll.mid, index)) + " ", KlineInk::BollMid});
        pieces.push_back(
            {"UP:" + ValueText(At(series.boll.upper, index)) + " ", KlineInk::BollUpper});
        pieces.push_back({"LOW:" + ValueText(At(series.boll.lower, index)), KlineInk::BollLower});
    }
    return pieces;
}

KlinePieces VolumeTitle(const std::vector<KlineBar>& bars, const KlineSeries& series, int index) {
    const bool inside = index >= 0 && index < static_cast<int>(bars.size());
    KlinePieces pieces = {
        {"VOL:" +
             (inside ? KlineVolumeText(bars[static_cast<std::size_t>(index)].volume)
                     : std::string("-")) +
             " ",
         KlineInk::Text}};
    for (std::size_t i = 0; i < series.volumeAverages.size(); ++i) {
        const double value = At(series.volumeAverages[i], index);
        // NaN is caught here because KlineVolumeText does not look for it. ValueText would not do
        // for the numbers, as the averages are in shares and have to be shown in lots.
        pieces.push_back({"MA" + std::to_string(KlineSeries::kVolumeAverages[i]) + ":" +
                              (std::isnan(value) ? std::string("-") : KlineVolumeText(value)) + " ",
                          kAverageInks[i]});
    }
    return pieces;
}

KlinePieces IndicatorTitle(const KlineSeries& series, KlineIndicator indicator, int index) {
    switch (indicator) {
        case KlineIndicator::Macd:
            return {{"MACD(12,26,9) ", KlineInk::Text},
                    {"DIF:" + ValueText(At(series.macd.dif, index), 3) + " ", kAverageInks[0]},
                    {"DEA:" + ValueText(At(series.macd.dea, index), 3) + " ", kAverageInks[1]},
                    {"MACD:" + ValueText(At(series.macd.bar, index), 3),
                     At(series.macd.bar, index) < 0 ? KlineInk::Down : KlineInk::Up}};
        case KlineIndicator::Kdj:
            return {{"KDJ(9,3,3) ", KlineInk::Text},
                    {"K:" + ValueText(At(series.kdj.k, index)) + " ", kAverageInks[0]},
                    {"D:" + ValueText(At(series.kdj.d, index)) + " ", kAverageInks[1]},
                    {"J:" + ValueText(At(series.kdj.j, index)), kAverageInks[2]}};
        case KlineIndicator::Rsi:
            // RSI has a list of periods, so its pieces are built in the loop after the switch.
            break;
    }
    KlinePieces pieces = {{"RSI(6,12,24) ", KlineInk::Text}};
    for (std::size_t i = 0; i < series.rsi.size(); ++i) {
        pieces.push_back({"RSI" + std::to_string(KlineSeries::kRsiPeriods[i]) + ":" +
                              ValueText(At(series.rsi[i], index)) + " ",
                          kAverageInks[i]});
    }
    return pieces;
}
