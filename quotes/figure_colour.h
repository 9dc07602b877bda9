#pragma once
// The colour rule of every figure on screen: above its reference red, below
// green, equal black. The reference is the previous close for prices and 0 for
// changes and net amounts.
//
// The screen colours come from here too, in one of two looks for the whole
// program: the standard look, where each window keeps its own red and green,
// and the discreet look for watching where others see the screen, where every
// colour of a figure or a chart is the grey of its lightness, so nothing shows
// red or green and rises and falls are told by their sign. The look is set on
// the GUI thread; every painter asks ScreenColour and none checks the look.
#include <string>

enum class FigureColour { Black, Red, Green };

inline FigureColour ColourAgainst(double value, double reference) {
    if (value > reference) return FigureColour::Red;
    if (value < reference) return FigureColour::Green;
    return FigureColour::Black;
}

struct Rgb {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// A window's own colours of the rule.
struct FigurePalette {
    Rgb red, green, black;
};
inline constexpr FigurePalette kListPalette{{255, 0, 0}, {0, 128, 0}, {0, 0, 0}};
inline constexpr FigurePalette kDetailPalette{{240, 0, 0}, {0, 128, 0}, {0, 0, 0}};

void SetDiscreetLook(bool on);
bool DiscreetLook();

// colour as the look shows it: itself, or its grey in the discreet look.
Rgb ScreenColour(Rgb colour);
Rgb ScreenColour(FigureColour colour, const FigurePalette& palette = kListPalette);

// "+" for a figure above its reference in the discreet look, where no colour
// tells a rise; "" otherwise (a fall has its "-" already).
std::string RiseSign(double value, double reference);
