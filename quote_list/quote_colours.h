#pragma once
// The screen colours of the figures' colour rule: red above the reference,
// green below, black when equal.
#include <QColor>

#include "quote_list/quote_list_rules.h"

inline QColor QuoteColour(FigureColour colour) {
    switch (colour) {
        case FigureColour::Red:
            return {255, 0, 0};
        case FigureColour::Green:
            return {0, 128, 0};
        case FigureColour::Black:
            break;
    }
    return {0, 0, 0};
}
