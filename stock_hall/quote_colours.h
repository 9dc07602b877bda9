#pragma once
// The screen colours of the figures' colour rule: red above the reference,
// green below, black when equal.
#include <QColor>

#include "stock_hall/quote_list_rules.h"

inline QColor QuoteColour(CellColour colour) {
    switch (colour) {
        case CellColour::Red:
            return {255, 0, 0};
        case CellColour::Green:
            return {0, 128, 0};
        case CellColour::Black:
            break;
    }
    return {0, 0, 0};
}
