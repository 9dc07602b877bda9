#include "stock_hall/hall_table.h"

#include "base/number_format.h"
#include "base/text_utils.h"
#include "quotes/stock_code.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"
#include "stock_hall/quote_answer.h"

std::vector<HallRecord> HallRecordsOf(std::string_view answer, const DirectoryContent& directory) {
    std::vector<HallRecord> records;
    StockQuote quote;
    ForEachQuoteLine(answer, quote, [&](const StockQuote& line) {
        // Lines of no stock (an unknown code's empty name, the refusal
        // "sys_auth") add no record.
        if (line.name.empty() || !IsWellFormedStockCode(line.code)) return;
        const DirectoryEntry* entry = directory.Find(line.code);
        records.push_back({line.code, line.name, entry != nullptr ? entry->industry : std::string(),
                           line.open, line.prevClose, line.price, line.high, line.low, line.volume,
                           line.amount});
    });
    return records;
}

std::vector<int> HallTable::Append(std::vector<HallRecord> records) {
    std::vector<int> added;
    added.reserve(records.size());
    for (HallRecord& record : records) {
        const int row = rows_.AppendRow();
        FillHallRow(rows_, row, record);
        records_.push_back(std::move(record));
        added.push_back(row);
    }
    return added;
}

void HallTable::Clear() {
    records_.clear();
    rows_.Clear();
}

void FillHallRow(QuoteRowTable& rows, int row, const HallRecord& record) {
    rows.SetText(row, kColCode, record.code);
    rows.SetText(row, kColName, record.code + "#" + record.name);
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
        if (const std::optional<double> average =
                AveragePrice(record.amount, record.volume, IsIndexCode(record.code)))
            rows.SetText(row, kColAverage, FormatFixed(*average, 2));
    }
    rows.SetText(row, kColIndustry, record.industry);
}
