#pragma once
// The drawn K-line chart, computed from the bars, their lines and the view:
// three panes (prices with MA5/10/20/60 and BOLL on demand, volumes with
// their averages, one indicator), their scales on the right, the dates below,
// the highest and lowest price in view, a cross-hair at the pointer and the
// read-out of the bar under it (else of the latest bar) above the panes. The
// window paints it as it is; nothing here is kept between paints.
#include <optional>
#include <string>
#include <vector>

#include "detail_window/detail_drawing.h"
#include "detail_window/kline_series.h"
#include "detail_window/kline_viewport.h"

// What each piece is drawn in; the painter gives the colours.
enum class KlineInk {
    Up,    // red: closed above its open
    Down,  // green
    Text,
    Grid,
    Frame,
    CrossHair,
    Average5,
    Average10,
    Average20,
    Average60,
    BollMid,
    BollUpper,
    BollLower,
};

struct KlineText {
    std::string text;  // GBK
    KlineInk ink = KlineInk::Text;
    PixelRect box;
    TextAlign align = TextAlign::Left;
    bool boxed = false;  // on a filled box (the cross-hair's labels)
};

// A line of a title: coloured pieces set one after the other from at.
struct KlineTitle {
    PixelPoint at;
    std::vector<std::pair<std::string, KlineInk>> pieces;  // GBK
};

// A line through the bars; NaN values break it into runs.
struct KlineLine {
    KlineInk ink = KlineInk::Text;
    std::vector<std::vector<PixelPoint>> runs;
};

struct KlineCandle {
    PixelSegment wick;
    PixelRect body;  // at least a pixel high
    KlineInk ink = KlineInk::Up;
    bool hollow = false;  // a rising bar is drawn open
};

// A volume or MACD bar.
struct KlineColumn {
    PixelRect rect;
    KlineInk ink = KlineInk::Up;
    bool hollow = false;
};

struct KlinePane {
    PixelRect rect;  // the frame, title row included
    PixelRect plot;  // where the values are drawn
    KlineTitle title;
    std::vector<PixelSegment> grid;  // dotted levels
};

struct KlineChartInput {
    const std::vector<KlineBar>* bars = nullptr;
    const KlineSeries* series = nullptr;
    KlinePeriod period = KlinePeriod::Day;
    KlineIndicator indicator = KlineIndicator::Macd;
    bool boll = false;
    const KlineViewport* viewport = nullptr;
    PixelRect area;  // the chart's part of the window
    std::optional<PixelPoint> pointer;
};

struct KlineFigure {
    PixelRect area;
    std::vector<KlinePane> panes;  // prices, volumes, the indicator
    std::vector<KlineCandle> candles;
    std::vector<KlineColumn> columns;
    std::vector<KlineLine> lines;
    std::vector<PixelSegment> markers;  // from the highest and lowest price to their labels
    std::vector<KlineText> texts;       // scales, dates, the highest and lowest price
    std::vector<PixelSegment> crossHair;
    std::vector<KlineText> crossLabels;
    int selected = -1;  // the bar the read-out and the titles describe
    KlineTitle readout;
};

// The plot width a chart of this area has for its bars (the viewport's width).
int KlinePlotWidth(const PixelRect& area);
KlineFigure ComputeKline(const KlineChartInput& input);
// The bar under x, or -1 beside the bars.
int KlineBarAt(const KlineViewport& viewport, const PixelRect& area, int x);
