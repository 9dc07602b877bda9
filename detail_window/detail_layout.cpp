/*
 * Computes the rectangles of a detail window from its client rectangle and decides which presses
 * drag or size it. The caption bar is derived from the button squares and the chart rectangle from
 * the slots, so ChartRectOf means something only after LayoutSlots has run for a mode with a
 * chart. Each edge function asks its drag function first, so one press never both drags and sizes.
 */
#include "detail_window/detail_layout.h"

#include <algorithm>

namespace {

constexpr int kButtonSide = 22;
constexpr int kButtonStep = 23;
constexpr int kCaptionHeight = 22;
constexpr int kDragStrip = 25;
constexpr int kEdgeBand = 10;
constexpr int kOrderBookWidth = 130;
// The picture reaches to 2 pixels of the edges; the band takes a few more.
constexpr int kPictureEdgeBand = 6;

// The edges within band pixels of the point (ResizeEdge bits).
int EdgesWithin(const PixelRect& client, int x, int y, int band) {
    // The edges are tested independently, so a corner sets two bits: bottom left gives 1 | 4 = 5.
    int edges = 0;
    if (x < client.left + band) edges |= kLeftEdge;
    if (x >= client.right - band) edges |= kRightEdge;
    if (y >= client.bottom - band) edges |= kBottomEdge;
    return edges;
}

}  // namespace

std::array<PixelRect, kDetailButtonCount> ButtonSquares(const PixelRect& client) {
    std::array<PixelRect, kDetailButtonCount> squares;
    for (int i = 0; i < kDetailButtonCount; ++i) {
        // With client.right at 300 the first square spans 278 to 300 and the second 255 to 277.
        const int right = client.right - i * kButtonStep;
        squares[static_cast<std::size_t>(i)] = {right - kButtonSide, client.top, right,
                                                client.top + kButtonSide};
    }
    return squares;
}

PixelRect CaptionBar(const PixelRect& client) {
    // The chart button is the leftmost square. With client.right at 300 it starts at 300 - 92 - 22
    // = 186, so the bar ends at 183.
    return {0, 0, ButtonSquares(client)[kChartButton].left - 3, kCaptionHeight};
}

void LayoutSlots(MinuteSlots& slots, DisplayMode mode, const PixelRect& client, bool index) {
    if (mode == DisplayMode::Minimal) return;
    PixelRect area{client.left, client.top + 61, client.right, client.bottom - 20};
    if (mode == DisplayMode::Standard) {
        if (!index) area.right -= kOrderBookWidth;
        area.bottom -= kVolumeBandHeight;
    }
    // Whole-pixel steps give every slot the same width. The minimum of 1 keeps slots from being
    // empty or reversed in a very narrow window, where they then run past the area.
    const int step = std::max(1, (area.right - area.left) / kLastSlot);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const int left = area.left + 2 + static_cast<int>(i) * step;
        slots[i].rect = {left, area.top, left + step, area.bottom};
    }
}

PixelRect ChartRectOf(const MinuteSlots& slots) {
    const PixelRect& first = slots.front().rect;
    return {first.left, first.top, slots[kLastSlot - 1].rect.right, first.bottom};
}

bool DragsWindow(const PixelRect& client, int x, int y) {
    if (!client.Contains(x, y)) return false;
    // Tested before the side bands, so the top corners drag the window and do not size it.
    if (y < client.top + kDragStrip) return true;
    return x >= client.left + kEdgeBand && x < client.right - kEdgeBand &&
           y < client.bottom - kEdgeBand;
}

int ResizeEdgesAt(const PixelRect& client, int x, int y) {
    if (!client.Contains(x, y) || DragsWindow(client, x, y)) return 0;
    return EdgesWithin(client, x, y, kEdgeBand);
}

bool DragsPictureWindow(const PixelRect& client, int x, int y) {
    return client.Contains(x, y) && y < client.top + kDragStrip;
}

int PictureWindowEdgesAt(const PixelRect& client, int x, int y) {
    if (!client.Contains(x, y) || DragsPictureWindow(client, x, y)) return 0;
    return EdgesWithin(client, x, y, kPictureEdgeBand);
}
