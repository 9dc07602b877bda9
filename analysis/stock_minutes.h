#pragma once
// The minutes of one stock in the minute library: 250 slots made when the
// stock's first line arrives, the stock's code and, once a minute is stored,
// the two texts that the analysis commands show.
#include <string>
#include <string_view>
#include <vector>

#include "analysis/minute_record.h"

// The one-minute drop of the day's low that HasLowDrop looks for, in percent
// of the previous close: 10 at start, set by the analysis dialog. Any thread.
double LowDropThreshold();
void SetLowDropThreshold(double percent);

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
    int Capacity() const { return static_cast<int>(slots_.size()); }
    const MinuteRecord& Slot(int index) const { return slots_.at(static_cast<std::size_t>(index)); }

    bool TakesCode(std::string_view code) const { return code_.empty() || code_ == code; }
    // Makes the slots when there are none and takes code when it has none.
    void Open(std::string_view code);
    // Stores a line (code: the six characters before its "="; rest: see
    // MinuteRecord) into a labelled slot of an opened series.
    void Store(int slot, std::string_view code, std::string_view rest);

    // True when for some j from Filled() - 1 down to 2 slots j - 1 and j have a
    // price above 0 and the low of slot j - 1 lies LowDropThreshold() percent
    // of slot j's previous close or more above the low of slot j.
    bool HasLowDrop() const;

    // CR LF and MinuteText of every slot, stored or not ("" without slots).
    std::string Describe() const;

private:
    int filled_ = 0;
    std::vector<MinuteRecord> slots_;
    std::string code_;
    std::string codeText_;
    std::string displayText_;
};
