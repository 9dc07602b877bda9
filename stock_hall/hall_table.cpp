/*
 * Turns an answer of the quote service into hall records and keeps them beside the rows that
 * display them. HallRecordsOf needs no table and so can run on the pass's thread; HallTable then
 * appends its records, and ApplyFigures later adds the second service's values by code. records_,
 * rows_ and byCode_ must grow and empty together, because one index serves them all.
 */
#include "stock_hall/hall_table.h"

#include "base/number_format.h"
#include "base/text_utils.h"
#include "quote_list/figure_columns.h"
#include "quotes/limit_prices.h"
#include "quotes/stock_code.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"
#include "stock_hall/quote_answer.h"

namespace {

// The figures of code among those of an answer, which come in the order of
// its lines: the one after the last found, else a search.
const ServiceFigures* FindFigures(const std::vector<ServiceFigures>& figures,
                                  const std::string& code, std::size_t& next) {
    // For lines A, B, C and figures A, C: A is found here and moves next to 1; B fails here and in
    // the search, leaving next at 1; C is then found here again without a search.
    if (next < figures.size() && figures[next].code == code) return &figures[next++];
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].code != code) continue;
        next = i + 1;
        return &figures[i];
    }
    return nullptr;
}

// The second service's limit prices where it sent them; its ratio and
// turnover in any case.
void TakeFigures(DayFigures& figures, const ServiceFigures& sent) {
    // Both or neither, so that the pair never mixes a sent price with one computed by the rule.
    if (sent.limitUp > 0 && sent.limitDown > 0) {
        figures.limitUp = sent.limitUp;
        figures.limitDown = sent.limitDown;
    }
    figures.volumeRatio = sent.volumeRatio;
    figures.turnover = sent.turnover;
}

}  // namespace

std::vector<HallRecord> HallRecordsOf(std::string_view answer, const DirectoryContent& directory,
                                      const std::vector<ServiceFigures>& figures) {
    std::vector<HallRecord> records;
    // One quote is reused for every line, so each record must copy what it keeps.
    StockQuote quote;
    std::size_t nextFigures = 0;
    ForEachQuoteLine(answer, quote, [&](const StockQuote& line) {
        // Lines of no stock (an unknown code's empty name, the refusal
        // "sys_auth") add no record.
        if (line.name.empty() || !IsWellFormedStockCode(line.code)) return;
        // Null for a code the directory does not hold; the record is still added, with an empty
        // industry.
        const DirectoryEntry* entry = directory.Find(line.code);
        HallRecord& record =
            records.emplace_back(HallRecord{line.code,
                                            line.name,
                                            entry != nullptr ? entry->industry : std::string(),
                                            line.open,
                                            line.prevClose,
                                            line.price,
                                            line.high,
                                            line.low,
                                            line.volume,
                                            line.amount,
                                            {}});
        // The rule's limits go in first, as the default that TakeFigures may overwrite.
        const LimitPrices limits = LimitPricesOfGbkName(line.code, line.name, line.prevClose);
        record.figures.limitUp = limits.up;
        record.figures.limitDown = limits.down;
        if (const ServiceFigures* sent = FindFigures(figures, line.code, nextFigures))
            TakeFigures(record.figures, *sent);
    });
    return records;
}

std::vector<int> HallTable::Append(std::vector<HallRecord> records) {
    std::vector<int> added;
    added.reserve(records.size());
    for (HallRecord& record : records) {
        // The row number equals the record's index only while each append adds exactly one of
        // both.
        const int row = rows_.AppendRow();
        FillHallRow(rows_, row, record);
        // emplace keeps an existing entry, so with a repeated code the first record stays the one
        // that ApplyFigures finds.
        byCode_.emplace(record.code, row);
        // The move comes last, as the row and the code index are filled from the record.
        records_.push_back(std::move(record));
        added.push_back(row);
    }
    return added;
}

std::vector<int> HallTable::ApplyFigures(const std::vector<ServiceFigures>& figures) {
    std::vector<int> changed;
    for (const ServiceFigures& sent : figures) {
        const auto found = byCode_.find(sent.code);
        // Figures of a code the table does not hold are dropped.
        if (found == byCode_.end()) continue;
        HallRecord& record = records_[static_cast<std::size_t>(found->second)];
        TakeFigures(record.figures, sent);
        // Rows whose columns come out the same are left out, which spares the caller needless
        // updates.
        if (SetFigureColumns(rows_, found->second, record.figures))
            changed.push_back(found->second);
    }
    return changed;
}

void HallTable::Clear() {
    // Indexes given out earlier mean nothing after this.
    records_.clear();
    byCode_.clear();
    rows_.Clear();
}

void FillHallRow(QuoteRowTable& rows, int row, const HallRecord& record) {
    rows.SetText(row, kColCode, record.code);
    rows.SetText(row, kColName, record.code + "#" + record.name);
    // When high is 0 these cells are not written, not blanked: a row filled before would keep its
    // old figures, so this expects a fresh row.
    if (record.high > 0) {
        rows.SetText(row, kColHigh, FormatFixed(record.high, 2));
        rows.SetText(row, kColPrice, FormatFixed(record.price, 2));
        // Without a previous close there is no change to show, not an infinite one.
        if (record.price > 0 && record.prevClose > 0)
            rows.SetText(
                row, kColChange,
                FormatFixed((record.price - record.prevClose) / record.prevClose * 100, 2));
        rows.SetText(row, kColPrevClose, FormatFixed(record.prevClose, 2));
        rows.SetText(row, kColLow, FormatFixed(record.low, 2));
        rows.SetText(row, kColOpen, FormatFixed(record.open, 2));
        // Without an average the cell stays as it is.
        if (const std::optional<double> average =
                AveragePrice(record.amount, record.volume, IsIndexCode(record.code)))
            rows.SetText(row, kColAverage, FormatFixed(*average, 2));
    }
    // Industry and day's figures do not depend on trading, so they are filled even when high is 0.
    rows.SetText(row, kColIndustry, record.industry);
    SetFigureColumns(rows, row, record.figures);
}
