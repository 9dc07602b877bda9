/*
 * Draws lines, rectangles and small text as palette indexes into one array of pixels and encodes
 * that array as a GIF. Dot and FillRect are the functions that write pixels, and both clip to the
 * picture, so the other shapes, which go through them, may reach past its edges. Later drawing
 * replaces earlier pixels. EncodeGif reads the array row by row and collects giflib's output in a
 * string through a callback.
 */
#include "tools/market/chart_canvas.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Rows of each glyph, three bits each, the highest bit on the left.
struct Glyph {
    char c;
    std::uint8_t rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'.', {0, 0, 0, 0, 2}}, {'-', {0, 0, 7, 0, 0}},
    {'+', {0, 2, 7, 2, 0}}, {'%', {5, 1, 2, 4, 5}}, {':', {0, 2, 0, 2, 0}},
};

// Indexed by the value of Ink, so the order must follow that enum: kPaper is white, kUp red, kDown
// green. giflib takes color maps only in sizes that are powers of two.
constexpr GifColorType kPalette[8] = {
    {255, 255, 255}, {0, 0, 0},     {221, 221, 221}, {224, 32, 32},
    {0, 153, 51},    {30, 90, 200}, {230, 138, 0},   {102, 102, 102},
};

// giflib's output callback. UserData is the string given to EGifOpen, and returning the full
// length reports that everything was written.
int WriteToString(GifFileType* file, const GifByteType* bytes, int length) {
    static_cast<std::string*>(file->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    return length;
}

}  // namespace

ChartCanvas::ChartCanvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Ink::kPaper) {}

void ChartCanvas::Dot(int x, int y, Ink ink) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[Offset(x, y)] = ink;
}

void ChartCanvas::FillRect(int left, int top, int right, int bottom, Ink ink) {
    // The corners may come in either order, and the loop bounds are clipped first, so no pixel
    // needs a check of its own.
    for (int y = std::max(0, std::min(top, bottom));
         y <= std::min(height_ - 1, std::max(top, bottom)); ++y) {
        for (int x = std::max(0, std::min(left, right));
             x <= std::min(width_ - 1, std::max(left, right)); ++x)
            pixels_[Offset(x, y)] = ink;
    }
}

void ChartCanvas::FrameRect(int left, int top, int right, int bottom, Ink ink) {
    Line(left, top, right, top, ink);
    Line(left, bottom, right, bottom, ink);
    Line(left, top, left, bottom, ink);
    Line(right, top, right, bottom, ink);
}

void ChartCanvas::Line(int x0, int y0, int x1, int y1, Ink ink) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's algorithm, both ends included. From (0,0) to (2,1) dx is 2, dy is -1 and error
    // starts at 1, which gives the dots (0,0), (1,1) and (2,1).
    int error = dx + dy;
    for (;;) {
        Dot(x0, y0, ink);
        if (x0 == x1 && y0 == y1) return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void ChartCanvas::DashedHorizontal(int left, int right, int y, Ink ink) {
    for (int x = left; x <= right; ++x) {
        if ((x - left) % 6 < 3) Dot(x, y, ink);
    }
}

void ChartCanvas::Text(int x, int y, std::string_view text, Ink ink) {
    for (const char c : text) {
        for (const Glyph& glyph : kGlyphs) {
            if (glyph.c != c) continue;
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 3; ++column) {
                    // The mask is 4, 2 and 1 for columns 0, 1 and 2, so the highest bit lands on
                    // the left.
                    if (glyph.rows[row] & (4 >> column)) Dot(x + column, y + row, ink);
                }
            }
        }
        // Three columns and a gap, as TextWidth counts. A character without a glyph still moves on
        // and leaves a blank.
        x += 4;
    }
}

std::string ChartCanvas::EncodeGif() const {
    std::string out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, WriteToString, &error);
    if (file == nullptr) return {};
    ColorMapObject* colors = GifMakeMapObject(8, kPalette);
    bool ok = colors != nullptr &&
              EGifPutScreenDesc(file, width_, height_, 8, 0, colors) == GIF_OK &&
              EGifPutImageDesc(file, 0, 0, width_, height_, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(width_));
    for (int y = 0; ok && y < height_; ++y) {
        for (int x = 0; x < width_; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(At(x, y));
        ok = EGifPutLine(file, row.data(), width_) == GIF_OK;
    }
    // The screen descriptor keeps its own copy of the map, so this one is freed here, whether or
    // not the steps before succeeded.
    GifFreeMapObject(colors);
    // Closing writes the GIF's trailer and frees the handle, so it is done after a failure too,
    // and out is complete only after it.
    if (EGifCloseFile(file, &error) != GIF_OK) ok = false;
    return ok ? out : std::string();
}
