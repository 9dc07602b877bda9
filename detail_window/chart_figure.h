#pragma once
// The intraday chart of a detail window, computed from its minute slots: the
// frame, the scale and its two labels, the previous-close line, the grid, the
// price and average lines, the volume bars of the standard mode, the
// cross-hair at the hovered minute and the readout line under the chart.
// The window paints it as it is; nothing here is kept between paints.
#include <optional>
#include <vector>

#include "detail_window/detail_drawing.h"
#include "detail_window/minute_slot.h"

enum class ChartVariant {
    Range,    // compact mode: from the day's low to its high, both widened to the previous close
    Percent,  // standard mode: symmetric around the previous close, volume bars below
};

struct ChartFigure {
    // Three pixels around the chart rectangle, filled with the background.
    PixelRect frame;
    // False while there is nothing to scale: no newest slot after 09:30, or
    // no previous close or high in it. Then only the frame is drawn.
    bool scaled = false;
    PixelSegment prevCloseLine;
    FigureText upperLabel, lowerLabel;
    std::vector<PixelSegment> gridLines;
    // The points of the slots that have a price (or an average), in order:
    // the lines run straight across slots without one.
    std::vector<PixelPoint> pricePoints, averagePoints;
    std::vector<PixelSegment> volumeBars;
    std::optional<PixelSegment> crossHair;
    // The slot the readout describes: the hovered one, else the newest.
    int selected = -1;
    FigureText readout;
};

// pointer: where the mouse is, in window pixels, when over the window. Only a
// slot with data can be hovered.
ChartFigure ComputeChart(ChartVariant variant, const MinuteSlots& slots, int latestIndex,
                         bool index, std::optional<PixelPoint> pointer);
