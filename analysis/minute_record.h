#pragma once
// One minute of one stock in the minute library. The stored quote line is kept
// as text (in the library's arena) and the figures are read from it when
// asked: a whole market's day is about 1.3 million records, and the text is
// needed anyway for MinuteText, so numbers beside it would only add memory.
#include <cstdint>
#include <string>
#include <string_view>

// Slots of a stock's day: 242 labelled minutes, then 8 that stay unlabelled.
inline constexpr int kMinuteSlots = 250;
inline constexpr int kLabelledMinutes = 242;

// "09:30" .. "11:30" for slots 0-120, "13:00" .. "15:00" for 121-241, "" after.
std::string_view MinuteLabel(int slot);
// The slot whose label is minute exactly, or -1 (also for "").
int MinuteSlotOf(std::string_view minute);

// The figures of a stored line: prices as read, volume and amount as whole
// numbers. Volume is 0.1 until a line is stored, so an empty slot's average
// price reads as 0.
struct MinuteFigures {
    double price = 0, volume = 0.1, amount = 0, open = 0, prevClose = 0, high = 0, low = 0;
};

class MinuteRecord {
public:
    explicit MinuteRecord(int slot = 0) : slot_(static_cast<std::uint8_t>(slot)) {}
    MinuteRecord(const MinuteRecord&) = default;
    MinuteRecord& operator=(const MinuteRecord&) = default;
    virtual ~MinuteRecord();

    std::string_view Label() const { return MinuteLabel(slot_); }
    bool Stored() const { return rest_.data() != nullptr; }
    // The six characters before the "=" of the stored line.
    std::string_view Code() const { return {code_, codeLength_}; }
    // The text after the "=" and its double quote: the payload, its closing
    // quote and what follows.
    std::string_view Rest() const { return rest_; }
    MinuteFigures Figures() const;

    // rest must stay alive as long as the record (the library's arena).
    void Store(std::string_view code, std::string_view rest);

    // "id=%s, name=%s tm=%s 价:%.2f (均价:%.2f) 数量:%.0f 金额:%.0f 最低价:%.2f" (GBK)
    // with code, rest, label, price, average price, volume, amount and low.
    std::string MinuteText() const;

private:
    std::string_view rest_;
    char code_[6] = {};
    std::uint8_t codeLength_ = 0;
    std::uint8_t slot_;
};
