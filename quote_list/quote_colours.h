#pragma once
// Colours of the core's colour rule as Qt takes them: the list's red, green
// and black, or their greys in the discreet look (quotes/figure_colour.h).
#include <QColor>

#include "quotes/figure_colour.h"

inline QColor ToQColor(Rgb rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

inline QColor QuoteColour(FigureColour colour) {
    return ToQColor(ScreenColour(colour, kListPalette));
}
