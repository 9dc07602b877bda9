/*
 * Turns the positions of a PortfolioBook into rows and cells as plain data, with no widget
 * involved. HoldingsOrder decides which code stands in which row, and LookOfHolding then gives one
 * cell of such a row its text, colour and alignment. Neither keeps state between calls.
 */
#include "watchlist_window/holdings_table.h"

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "quotes/shown_names.h"

std::vector<std::string> HoldingsOrder(const PortfolioBook& book) {
    // One pass fills both lists, so within each group the codes keep the order of
    // book.Positions().
    std::vector<std::string> held, closed;
    for (const auto& [code, position] : book.Positions())
        (position.figures.shares > 0 ? held : closed).push_back(code);
    held.insert(held.end(), closed.begin(), closed.end());
    return held;
}

CellLook LookOfHolding(const std::string& code, const std::string& name, const Position& position,
                       int column) {
    const HoldingFigures& figures = position.figures;
    const bool closed = figures.shares <= 0;
    // The default look is the "-" cell; a case without its figure leaves it untouched.
    CellLook look{"-", FigureColour::Black, CellAlign::Right};
    const auto money = [&](double value, bool known) {
        if (!known) return;
        look.text = RiseSign(value, 0) + FormatFixed(value, 2);
        look.colour = ColourAgainst(value, 0);
    };
    switch (column) {
        case kHoldingCode:
            return {code, FigureColour::Black, CellAlign::Left};
        case kHoldingName:
            return {ShownName(code, name), FigureColour::Black, CellAlign::Left};
        case kHoldingShares:
            look.text = closed ? Gbk("已清仓") : std::to_string(figures.shares);
            break;
        case kHoldingCost:
            if (!closed) look.text = FormatFixed(figures.cost, 3);
            break;
        case kHoldingPrice:
            if (position.priced) {
                look.text = FormatFixed(position.price, 2);
                look.colour = ColourAgainst(position.price, position.previousClose);
            }
            break;
        case kHoldingValue:
            if (position.priced) look.text = FormatFixed(figures.marketValue, 2);
            break;
        case kHoldingToday:
            money(figures.todayProfit, position.priced);
            break;
        case kHoldingProfit:
            // A closed position's profit no longer depends on a price, so it shows even before a
            // quote.
            money(figures.holdingProfit, position.priced || closed);
            break;
        case kHoldingPercent:
            if (const std::optional<double> percent = HoldingPercent(figures);
                percent && position.priced) {
                // money() replaces the whole text, so the "%" has to be appended after it.
                money(*percent, true);
                look.text += "%";
            }
            break;
        default:
            break;
    }
    return look;
}
