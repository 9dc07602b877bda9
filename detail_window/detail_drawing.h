#pragma once
// The pieces of a drawing that the core computes for the detail window and
// the window only paints: rectangles, points, segments and texts in window
// pixels, with the colour rule of each figure.
#include <string>

#include "quotes/figure_colour.h"

// A rectangle with Windows' conventions: right and bottom lie just outside it.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct PixelSegment {
    PixelPoint from, to;
    bool operator==(const PixelSegment&) const = default;
};

enum class TextAlign { Left, Right };

// One line of text in its box: top-aligned unless centred vertically, never
// wrapped; a left-aligned text may run past its box.
struct FigureText {
    std::string text;  // GBK
    FigureColour colour = FigureColour::Black;
    PixelRect box;
    TextAlign align = TextAlign::Left;
    bool centredVertically = false;
};
