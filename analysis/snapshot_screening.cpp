/*
 * Picks stocks from a day's quotes by one of five rules. ScreenSnapshot walks the quotes in file
 * order, lets Keeps decide on each and has PickOf word the texts of those that pass. PickOf relies
 * on that order, since it divides by figures that Keeps has tested. ParseChangeBounds prepares the
 * filter, which kChange alone reads. Nothing is shared between calls.
 */
#include "analysis/snapshot_screening.h"

#include <charconv>

#include "base/gbk_text.h"
#include "base/number_format.h"

namespace {

// One number as "%f" reads it, after blanks; the text after it, or false.
bool ReadNumber(std::string_view& text, double& value) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    // std::from_chars takes no leading "+", so it is stepped over here.
    const bool plus = text.starts_with('+');
    const char* first = text.data() + (plus ? 1 : 0);
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    // Without the second test "+-5" would read as -5. The error test stands first because a lone
    // "+" leaves no character at first to look at.
    if (result.ec != std::errc() || (plus && *first == '-')) return false;
    text.remove_prefix(static_cast<std::size_t>(result.ptr - text.data()));
    return true;
}

bool Within(double value, const ChangeBounds& bounds) {
    return bounds.low <= value && value <= bounds.high;
}

bool IsST(const StockQuote& quote) {
    return GbkContains(quote.name, "ST");
}

// The six digits as the result, "code#name" in both lists.
ScreeningPick PickWithName(const StockQuote& quote) {
    const std::string item = quote.code + "#" + quote.name;
    return {SixDigits(quote.code), item, item};
}

// The code and figures as the result, "name code figures" in the list of
// results, the code in the list of stocks.
ScreeningPick PickWithFigures(const StockQuote& quote, const std::string& figures) {
    return {quote.code + figures, quote.name + " " + quote.code + " " + figures, quote.code};
}

std::string Percent(double fraction) {
    return FormatFixed(fraction * 100, 2);
}

ScreeningPick PickOf(SnapshotRule rule, const StockQuote& quote) {
    switch (rule) {
        case SnapshotRule::kChange:
        case SnapshotRule::kAboveAverage:
            return PickWithName(quote);
        case SnapshotRule::kAtHigh:
            return {quote.code, quote.name + "\t" + quote.code, quote.code};
        case SnapshotRule::kLowNearClose: {
            // Keeps refuses a zero previous close for this rule, so the division is sound for a
            // quote it has passed. A low of 9.95 on a close of 10 shows as -0.50.
            const double lowChange = (quote.low - quote.prevClose) / quote.prevClose;
            return PickWithFigures(quote, Gbk(" 最低") + FormatFixed(quote.low, 2) + " (" +
                                              Percent(lowChange) + Gbk("%) 当前") +
                                              FormatFixed(quote.price, 2) + "(" +
                                              Percent(quote.ChangeRatio()) + "%)");
        }
        case SnapshotRule::kRising:
            return PickWithFigures(quote, Gbk(" 最低") + FormatFixed(quote.low, 2) + Gbk("  最高") +
                                              FormatFixed(quote.price, 2) + Gbk(" 振幅:") +
                                              Percent(quote.ChangeRatio()) + "% ");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

bool StopsEarly(SnapshotRule rule) {
    return rule == SnapshotRule::kAtHigh || rule == SnapshotRule::kLowNearClose ||
           rule == SnapshotRule::kRising;
}

}  // namespace

bool ParseChangeBounds(const std::string& text, ChangeBounds& bounds) {
    std::string_view rest = text;
    double low = 0, high = 0;
    // The comma must follow the first number at once: "1 ,2" fails, while "1, 2" passes because
    // ReadNumber skips blanks before a number.
    if (!ReadNumber(rest, low) || !rest.starts_with(',')) return false;
    rest.remove_prefix(1);
    if (!ReadNumber(rest, high)) return false;
    // Set only after both numbers are read, so a failure leaves the caller's bounds alone.
    // "-2,9.5" gives -0.02 and 0.095; text after the second number is ignored.
    bounds = {low * 0.01, high * 0.01};
    return true;
}

std::vector<StockQuote> ReadSnapshotQuotes(const std::string& path) {
    return ReadRecords<StockQuote>(path, [](const std::string& line, StockQuote& quote) {
        return quote.ParseQuoteLine(line);
    });
}

bool Keeps(SnapshotRule rule, const StockQuote& q, const ChangeFilter& filter) {
    if (IsChiNextCode(q.code)) return false;
    // Without a previous close no ratio holds.
    const bool hasClose = q.prevClose != 0;
    // The cases that use r test hasClose before it.
    const double r = q.ChangeRatio();
    switch (rule) {
        case SnapshotRule::kChange:
            return hasClose && Within(r, filter.price) &&
                   Within(q.OpenChangeRatio(), filter.open) && q.price < 22;
        case SnapshotRule::kAtHigh:
            // Counts as at the high when less than 0.1% below it: with a high of 10.00, a price of
            // 9.995 passes (0.0005) and 9.98 does not (0.002). The test for a zero high guards the
            // division.
            return (q.price >= q.high || (q.high != 0 && (q.high - q.price) / q.high < 0.001)) &&
                   hasClose && 0.02 < r && r < 0.09 && 3 < q.price && q.price < 16 && !IsST(q);
        case SnapshotRule::kLowNearClose:
            return hasClose && (q.low - q.prevClose) / q.prevClose > -0.01 && r > 0.01 &&
                   3 < q.price && q.price < 16 && !IsST(q);
        case SnapshotRule::kRising:
            return q.price > q.prevClose && 3 < q.price && q.price < 18 && !IsST(q);
        case SnapshotRule::kAboveAverage:
            // The average is amount over volume, so volume is tested first. An amount of 1,000,000
            // on a volume of 100,000 gives 10, and a price of 10.05 is kept.
            return 1 < q.price && q.price <= 15 && q.volume != 0 && q.price > q.amount / q.volume;
    }
    return false;
}

Screening ScreenSnapshot(SnapshotRule rule, const std::vector<StockQuote>& quotes,
                         const ChangeFilter& filter) {
    Screening screening;
    for (const StockQuote& quote : quotes) {
        // Tested before the quote is judged, so these rules never hold more than kScreeningLimit
        // picks; the other two read the quotes to the end.
        if (StopsEarly(rule) && screening.picks.size() >= kScreeningLimit) break;
        if (Keeps(rule, quote, filter)) screening.picks.push_back(PickOf(rule, quote));
    }
    return screening;
}
