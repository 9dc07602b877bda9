/*
 * Writes trades as CSV text and reads such text back line by line. Reading brings the text to
 * UTF-8, splits each line into fields and passes them to ReadTrade; apart from blank lines and a
 * header, a line ends either as a trade or as a skipped line with its number and the reason. Only
 * the form of a line is judged here, not whether its trade repeats another or sells too much.
 */
#include "portfolio/trade_csv.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "base/gbk_text.h"
#include "base/text_utils.h"

namespace {

constexpr char kHeader[] = "代码,日期,时间,买卖,价格,数量,费用";
constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr std::size_t kFieldCount = 7;

// The shortest fixed-point text that reads back as the same double.
std::string ExactDecimal(double value) {
    std::array<char, 64> text{};
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return std::string(text.data(), result.ptr);
}

std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        // For the last field comma is npos, and the huge length makes substr stop at the end of
        // the line.
        std::string field = TrimAscii(line.substr(start, comma - start));
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = TrimAscii(field.substr(1, field.size() - 2));
        fields.push_back(std::move(field));
        // There is at least one field even for an empty line, so fields[0] can be read unchecked;
        // "a,,b" gives three, the middle one empty.
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

bool IsStockCode(const std::string& code) {
    if (code.size() != 8 || (code.compare(0, 2, "sh") != 0 && code.compare(0, 2, "sz") != 0))
        return false;
    return std::all_of(code.begin() + 2, code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The trade of a line's fields, or why there is none (UTF-8).
const char* ReadTrade(const std::vector<std::string>& fields, Trade& trade) {
    // Fields after the seventh are allowed and not read.
    if (fields.size() < kFieldCount) return "不足7项";
    const std::string code = GbkAsciiLower(fields[0]);
    if (!IsStockCode(code)) return "代码应为sh或sz加6位数字";
    if (IsIndexCode(code)) return "指数不能交易";
    if (!IsTradeDate(fields[1])) return "日期应为YYYY-MM-DD";
    if (!IsTradeTime(fields[2])) return "时间应为HH:MM:SS";
    const std::string& side = fields[3];
    if (side == "买入" || side == "买" || GbkAsciiLower(side) == "buy")
        trade.side = TradeSide::Buy;
    else if (side == "卖出" || side == "卖" || GbkAsciiLower(side) == "sell")
        trade.side = TradeSide::Sell;
    else
        return "买卖应为买入或卖出";
    const std::optional<double> price = ReadDecimal(fields[4]);
    // A price of 0 is refused, while a fee of 0 passes below.
    if (!price || !(*price > 0)) return "价格不对";
    const std::optional<std::int64_t> quantity = ReadWholeShares(fields[5]);
    if (!quantity) return "数量应为正整数";
    const std::optional<double> fee = ReadDecimal(fields[6]);
    if (!fee) return "费用不对";
    // The side is already set by now, so the trade counts only when nullptr comes back.
    trade.code = code;
    trade.date = fields[1];
    trade.time = fields[2];
    trade.price = *price;
    trade.quantity = *quantity;
    trade.fee = *fee;
    return nullptr;
}

}  // namespace

std::string ExportTradesCsv(const std::vector<Trade>& trades) {
    std::string text = std::string(kHeader) + "\r\n";
    for (const Trade& trade : trades) {
        text += trade.code + "," + trade.date + "," + trade.time + "," +
                (trade.side == TradeSide::Buy ? "买入" : "卖出") + "," + ExactDecimal(trade.price) +
                "," + std::to_string(trade.quantity) + "," + ExactDecimal(trade.fee) + "\r\n";
    }
    return text;
}

TradesCsv ReadTradesCsv(const std::string& text) {
    TradesCsv result;
    std::string utf8 = LooksLikeUtf8(text) ? text : GbkToUtf8(text);
    // Left in place, the mark would stick to the first field and the header would not be
    // recognised.
    if (utf8.rfind(kBom, 0) == 0) utf8.erase(0, 3);
    bool headerSeen = false;
    int number = 0;
    for (std::size_t start = 0; start < utf8.size();) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        start = end + 1;
        // Blank lines and the header count too, so a skipped line carries its number in the user's
        // file, from 1.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (TrimAscii(line).empty()) continue;
        const std::vector<std::string> fields = CsvFields(line);
        if (!headerSeen && fields[0] == "代码") {
            headerSeen = true;
            continue;
        }
        // Only the first line that is not blank can be the header; a later one is read as a trade
        // and skipped with a reason.
        headerSeen = true;
        Trade trade;
        if (const char* why = ReadTrade(fields, trade))
            result.skipped.push_back({number, line, why});
        else
            result.trades.push_back({number, line, trade});
    }
    return result;
}
