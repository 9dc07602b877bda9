#pragma once
// A small palette picture to draw charts on, written out as GIF by giflib.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class Ink : std::uint8_t { kPaper, kBlack, kGrid, kUp, kDown, kLine, kAverage, kLabel };

class ChartCanvas {
public:
    ChartCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Ink At(int x, int y) const { return pixels_[Offset(x, y)]; }

    void Dot(int x, int y, Ink ink);
    void FillRect(int left, int top, int right, int bottom, Ink ink);  // inclusive corners
    void FrameRect(int left, int top, int right, int bottom, Ink ink);
    void Line(int x0, int y0, int x1, int y1, Ink ink);
    void DashedHorizontal(int left, int right, int y, Ink ink);
    // Digits, ".", "-", "+", "%" and ":" in a 3 x 5 pixel font; the top left at (x, y).
    void Text(int x, int y, std::string_view text, Ink ink);
    static int TextWidth(std::string_view text) { return static_cast<int>(text.size()) * 4; }

    // The picture as a GIF file; empty when giflib fails.
    std::string EncodeGif() const;

private:
    std::size_t Offset(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_, height_;
    std::vector<Ink> pixels_;
};
