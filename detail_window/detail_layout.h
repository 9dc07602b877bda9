#pragma once
// Where things sit on a detail window: the five buttons, the caption bar, the
// chart area and its minute slots, and which presses drag or size the window
// and its chart picture window.
// All in window pixels from the client rectangle.
#include <array>

#include "detail_window/detail_drawing.h"
#include "detail_window/display_mode.h"
#include "detail_window/minute_slot.h"

// The buttons from the top-right corner leftwards.
enum DetailButton { kCloseButton, kShowButton, kTopButton, kAddButton, kChartButton };
inline constexpr int kDetailButtonCount = 5;

// 22 x 22 squares, "×" at the top-right corner, each next one ending a pixel
// left of the previous one.
std::array<PixelRect, kDetailButtonCount> ButtonSquares(const PixelRect& client);

// The strip the caption is drawn in: from x 0 to 3 pixels left of "Ｋ", y 0 to 22.
PixelRect CaptionBar(const PixelRect& client);

// Lays the 250 slots out across the chart area of the mode; the minimal mode
// has no chart and leaves the slots as they were. The standard mode leaves
// 130 pixels on the right for the order book (none for an index) and the
// volume band below.
void LayoutSlots(MinuteSlots& slots, DisplayMode mode, const PixelRect& client, bool index);

// The chart's rectangle: the left, top and bottom of slot 0 and the right edge
// of slot kLastSlot - 1 (14:59), so "15:00" lies just right of it.
PixelRect ChartRectOf(const MinuteSlots& slots);

// A press here drags the window: the top 25 pixels, and the body inside a
// 10-pixel band along the left, right and bottom edges.
bool DragsWindow(const PixelRect& client, int x, int y);

// The edges a press in that band sizes (ResizeEdge bits, 0 elsewhere).
enum ResizeEdge { kLeftEdge = 1, kRightEdge = 2, kBottomEdge = 4 };
int ResizeEdgesAt(const PixelRect& client, int x, int y);

// The chart picture window: its top 25 pixels drag it (DragsPictureWindow);
// below them, a 6-pixel band along its left, right and bottom edges sizes it.
bool DragsPictureWindow(const PixelRect& client, int x, int y);
int PictureWindowEdgesAt(const PixelRect& client, int x, int y);
