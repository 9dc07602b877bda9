/*
 * Keeps the look of the whole program in one atomic flag and passes colours through it. The
 * palette overload picks a colour and hands it to the Rgb overload, so both obey the flag, and
 * RiseSign reads the same flag.
 */
#include "quotes/figure_colour.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<bool> discreet{false};

}  // namespace

void SetDiscreetLook(bool on) {
    discreet.store(on);
}

bool DiscreetLook() {
    return discreet.load();
}

Rgb ScreenColour(Rgb colour) {
    if (!DiscreetLook()) return colour;
    // The lightness the eye sees (Rec. 601 luma): a grey as light as the colour.
    const int grey = static_cast<int>(
        std::lround(0.299 * colour.red + 0.587 * colour.green + 0.114 * colour.blue));
    // The list palette's red (255) becomes 76 and its green (128) becomes 75, nearly one grey.
    return {grey, grey, grey};
}

std::string RiseSign(double value, double reference) {
    return DiscreetLook() && value > reference ? "+" : "";
}

Rgb ScreenColour(FigureColour colour, const FigurePalette& palette) {
    switch (colour) {
        case FigureColour::Red:
            return ScreenColour(palette.red);
        case FigureColour::Green:
            return ScreenColour(palette.green);
        case FigureColour::Black:
            break;
    }
    return ScreenColour(palette.black);
}
