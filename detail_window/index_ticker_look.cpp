/*
 * Turns the tab-separated text of an index into one line of figures and the colour of its change.
 */
#include "detail_window/index_ticker_look.h"

#include <cstdio>

#include "app/field_list.h"
#include "app/text_utils.h"

IndexTickerLook LookOfIndexTicker(const std::string& text) {
    FieldList fields;
    fields.Split(text, '\t');
    IndexTickerLook look;
    look.text = fields[0] + " ";
    const double value = ParseDouble(fields[1]);
    if (value <= 0) return look;
    const double previous = ParseDouble(fields[2]);
    // Without a previous close the percentage has no base: show 0.00 rather
    // than a division by zero.
    const double percent = previous > 0 ? (value - previous) / previous * 100 : 0;
    char figures[96];
    std::snprintf(figures, sizeof figures, "%.2f    %.2f    %.2f%%", value, value - previous,
                  percent);
    look.text += figures;
    // Compares the unrounded values: 3000.001 against 3000 shows a change of 0.00 yet is red. With
    // a previous close of 0 the line is red too.
    if (value > previous)
        look.colour = CellColour::Red;
    else if (value < previous)
        look.colour = CellColour::Green;
    return look;
}
