#pragma once
// The minutes of one stock in the minute library: 242 packed minutes made
// when the stock's first line arrives, the stock's code, the two texts that
// the analysis commands show once a minute is stored, and where in the loaded
// files its stored lines lie, so that their text can be read again when one
// stock is described (the library keeps figures, not text).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/minute_record.h"

// The one-minute drop of the day's low that HasLowDrop looks for, in percent
// of the previous close: 10 at start, set by the analysis dialog. Any thread.
double LowDropThreshold();
void SetLowDropThreshold(double percent);

// Lines first .. last (counted from 0) of the library's file number file hold
// every line of a stock read from that file.
struct LineSpan {
    int file = 0;
    std::uint32_t first = 0, last = 0;
};

class StockMinutes {
public:
    explicit StockMinutes(std::string code = {}) : code_(std::move(code)) {}
    StockMinutes(const StockMinutes&) = default;
    StockMinutes(StockMinutes&&) = default;
    StockMinutes& operator=(const StockMinutes&) = default;
    StockMinutes& operator=(StockMinutes&&) = default;
    virtual ~StockMinutes();

    // The directory's code in lower case; a series without one takes the code
    // of the first line that reaches it.
    const std::string& Code() const { return code_; }
    // The stock's code once a minute is stored, "" before.
    const std::string& CodeText() const { return codeText_; }
    // The stock's name from its first stored line (its code when the line has
    // none), "" before.
    const std::string& DisplayText() const { return displayText_; }
    // One past the slot stored last; 0 when none.
    int Filled() const { return filled_; }
    // 250 once the slots exist, 0 before.
    int Capacity() const { return minutes_.empty() ? 0 : kMinuteSlots; }
    bool Stored(int slot) const;
    // The figures of a slot; an empty slot's are MinuteFigures' defaults.
    MinuteFigures Figures(int slot) const;
    // Where the stored lines lie, in the order they were read.
    const std::vector<LineSpan>& Spans() const { return spans_; }

    bool TakesCode(std::string_view code) const { return code_.empty() || code_ == code; }
    // Makes the slots when there are none and takes code when it has none.
    void Open(std::string_view code);
    // Stores the figures of a quote line's payload (see MinuteLine) into a
    // labelled slot of an opened series; the line is line number line of the
    // library's file number file.
    void Store(int slot, std::string_view payload, int file, std::uint32_t line);

    // True when for some j from Filled() - 1 down to 2 slots j - 1 and j have a
    // price above 0 and the low of slot j - 1 lies LowDropThreshold() percent
    // of slot j's previous close or more above the low of slot j.
    bool HasLowDrop() const;

    // CR LF and the minute text of every slot, stored or not ("" without
    // slots): "id=%s, name=%s tm=%s 价:%.2f (均价:%.2f) 数量:%.0f 金额:%.0f 最低价:%.2f"
    // (GBK) with the six characters of the code, the rest of the line, the
    // label, price, average price, volume, amount and low. rests: the rest of
    // each labelled slot's line as read again (an empty text where it could
    // not be).
    std::string Describe(const std::vector<std::string>& rests) const;

private:
    int filled_ = 0;
    std::vector<PackedMinute> minutes_;
    // Figures of the minutes that do not pack, by slot.
    std::vector<std::pair<int, MinuteFigures>> beside_;
    std::vector<LineSpan> spans_;
    std::string code_;
    std::string codeText_;
    std::string displayText_;
};
