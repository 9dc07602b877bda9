#pragma once
// The colour rule of every figure on screen: above its reference red, below
// green, equal black. The reference is the previous close for prices and 0 for
// changes and net amounts. Each window maps these to its own screen colours.
enum class FigureColour { Black, Red, Green };

inline FigureColour ColourAgainst(double value, double reference) {
    if (value > reference) return FigureColour::Red;
    if (value < reference) return FigureColour::Green;
    return FigureColour::Black;
}
