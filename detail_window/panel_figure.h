#pragma once
// The body of a detail window by mode: rows of labelled figures, the chart of
// the mode, and in the standard mode the order book and the money flow. The
// texts and colours are computed here; the window paints them.
#include <optional>
#include <string>
#include <vector>

#include "detail_window/chart_figure.h"
#include "detail_window/detail_drawing.h"
#include "detail_window/detail_state.h"
#include "detail_window/display_mode.h"

struct PanelFigure {
    std::vector<FigureText> texts;
    // The black lines between the order book's asks, bids and money flow.
    std::vector<PixelSegment> separators;
    // The range chart (compact) or the percentage chart (standard).
    std::optional<ChartFigure> chart;
};

// client: the window's client rectangle; the slots must have been laid out
// for the mode. pointer: the mouse, when over the window.
PanelFigure ComputePanel(DisplayMode mode, const DetailState& state, const PixelRect& client,
                         std::optional<PixelPoint> pointer);

// The money-flow note (DetailState::MoneyFlowNote) that the caption bar shows
// at its right end in the modes that show money-flow figures; "" in the
// minimal mode and for an index.
std::string CaptionNote(DisplayMode mode, const DetailState& state);
