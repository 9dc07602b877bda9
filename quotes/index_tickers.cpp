/*
 * Carries an index quote to its ticker in two steps: IndexTickerText packs the figures into a
 * TAB-separated line, and LookOfIndexTicker cuts such a line again and works out change,
 * percentage and colour. The two are tied only by the order of the fields, so a field moved in one
 * has to move in the other.
 */
#include "quotes/index_tickers.h"

#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/pinyin_initials.h"
#include "base/text_utils.h"

int IndexTickerOf(const std::string& code) {
    for (std::size_t i = 0; i < kIndexTickers.size(); ++i) {
        if (code == kIndexTickers[i].code) return static_cast<int>(i);
    }
    return -1;
}

std::string IndexTickerText(int ticker, const StockQuote& quote) {
    // The -1 of IndexTickerOf ends here as an empty text, before the cast to an unsigned index.
    if (ticker < 0 || ticker >= static_cast<int>(kIndexTickers.size())) return {};
    std::string text = Gbk(kIndexTickers[static_cast<std::size_t>(ticker)].title);
    for (const double value : {quote.price, quote.prevClose, quote.high, quote.low, quote.open,
                               quote.amount, quote.volume}) {
        text += '\t';
        text += FormatFixed(value, 5);
    }
    text += '\t';
    return text;
}

IndexTickerLook LookOfIndexTicker(const std::string& text) {
    FieldList fields;
    fields.Split(text, '\t');
    IndexTickerLook look;
    // The title is the index's short name and a colon.
    look.text = (DiscreetLook() ? InitialsOf(fields[0]) + ":" : fields[0]) + " ";
    const double value = ParseDouble(fields[1]);
    if (value <= 0) return look;
    const double previous = ParseDouble(fields[2]);
    // Without a previous close the percentage has no base: show 0.00 rather
    // than a division by zero.
    const double percent = previous > 0 ? (value - previous) / previous * 100 : 0;
    const std::string sign = RiseSign(value, previous);
    // 3030 against 3000 gives "3030.00    30.00    1.00%", and in the discreet look "3030.00
    // +30.00    +1.00%".
    look.text += FormatFixed(value, 2) + "    " + sign + FormatFixed(value - previous, 2) + "    " +
                 sign + FormatFixed(percent, 2) + "%";
    look.colour = ColourAgainst(value, previous);
    return look;
}
