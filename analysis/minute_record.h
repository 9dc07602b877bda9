#pragma once
// One minute of one stock in the minute library, kept as the figures of its
// quote line rather than the line: a whole market's day is about 1.3 million
// minutes. A packed minute holds the five prices as whole ten-thousandths and
// volume and amount as whole numbers in 36 bytes, which give back exactly the
// numbers the line's text reads as; a line whose figures do not fit so (more
// decimals, a price beyond 214748) keeps its figures beside, in its series.
#include <array>
#include <cstdint>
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
    // Bit for bit, so that a minus zero or a NaN counts as what it is.
    bool SameAs(const MinuteFigures& other) const;
};

// The parts of a quote line the library reads.
struct MinuteLine {
    std::string_view code;     // up to eight characters before the first "="
    std::string_view minute;   // the five characters before the last ":"; "" when fewer
    std::string_view rest;     // what follows the "=" and the double quote after it
    std::string_view payload;  // the rest up to its first double quote
};
// False for a line that is no quote line: no "=", no ":", or not two double
// quotes after the "=".
bool CutMinuteLine(std::string_view line, MinuteLine& parts);

// The figures of a payload: fields 1-5 (open, previous close, price, high,
// low) and 8-9 (volume, amount, whole numbers), cut at commas, each read as
// ParseDouble reads it; a missing field reads as 0.
MinuteFigures FiguresOf(std::string_view payload);

class PackedMinute {
public:
    bool Stored() const { return figures_[kPrice] != kEmpty; }
    // Stored, with figures kept beside (Store returned false).
    bool Beside() const { return figures_[kPrice] == kBesideMark; }

    // Stores the figures of a payload; false when they do not pack, and then
    // figures holds them and the minute is marked to be read beside.
    bool Store(std::string_view payload, MinuteFigures& figures);
    // The figures of a stored minute that is not beside.
    MinuteFigures Figures() const;

private:
    enum Field {
        kPrice,
        kOpen,
        kPrevClose,
        kHigh,
        kLow,
        kVolume,
        kAmount = kVolume + 2,
        kCount = kAmount + 2
    };
    static constexpr std::int32_t kEmpty = INT32_MIN;
    static constexpr std::int32_t kBesideMark = INT32_MIN + 1;

    // The payload's figures when every field read is empty or plain
    // ("-?D+(.D*)?", with at most four decimals for a price), read in one pass.
    bool PackPlain(std::string_view payload);
    bool Pack(const MinuteFigures& figures);
    void SetWhole(int field, std::int64_t value);
    std::int64_t Whole(int field) const;

    std::array<std::int32_t, kCount> figures_{kEmpty};
};
