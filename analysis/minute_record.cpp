/*
 * Cuts quote lines into views, reads a payload's figures and packs them into 32-bit cells that
 * give back the same doubles. PackedMinute::Store first tries PackPlain, where a FieldScanner
 * turns digits straight into integers. If a field is not plain, FiguresOf parses doubles and Pack
 * keeps them only when unpacking restores their exact bits. If that fails too, the minute is
 * marked and the caller receives the figures to keep. The functions for labels and slots stand
 * apart from this and share the two trading sessions' layout.
 */
#include "analysis/minute_record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "base/text_utils.h"

namespace {

constexpr int kMorningMinutes = 121;  // 09:30 .. 11:30
constexpr double kPriceScale = 10000;
constexpr int kPriceDecimals = 4;
constexpr std::int64_t kPriceLimit = INT32_MAX;
// Digits that ParseDouble reads exactly as a whole number divided by a power of ten.
constexpr int kExactDigits = 15;

const std::array<std::string, kMinuteSlots>& Labels() {
    // Built once, at the first call, and kept for the life of the program, so the views
    // MinuteLabel returns stay valid. Slot 121 gives 13 * 60 + 0 = 780, "13:00"; the slots from
    // 242 on keep their empty strings.
    static const std::array<std::string, kMinuteSlots> labels = [] {
        std::array<std::string, kMinuteSlots> made;
        for (int slot = 0; slot < kLabelledMinutes; ++slot) {
            const int minuteOfDay =
                slot < kMorningMinutes ? 9 * 60 + 30 + slot : 13 * 60 + slot - kMorningMinutes;
            const int hour = minuteOfDay / 60, minute = minuteOfDay % 60;
            made[static_cast<std::size_t>(slot)] = {
                static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
                static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
        }
        return made;
    }();
    return labels;
}

int Digit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

// Reads the fields of a payload left to right; a field missing at its end
// is empty.
class FieldScanner {
public:
    explicit FieldScanner(std::string_view payload)
        : at_(payload.data()), end_(payload.data() + payload.size()) {}

    // Stops past the comma, or at the end of the payload, where each further field reads as empty.
    void Skip() {
        while (at_ < end_ && *at_ != ',') ++at_;
        Next();
    }
    // A price as whole ten-thousandths, as ParseDouble reads the field: the
    // same whole number over a power of ten, correctly rounded either way.
    bool Price(std::int32_t& scaled) {
        std::int64_t digits = 0, integer = 0;
        int fraction = 0;
        bool negative = false;
        // Testing the limit before scaling keeps the multiplications below within 64 bits: fifteen
        // digits times 10000 would not fit.
        if (!Plain(negative, digits, integer, fraction) || fraction > kPriceDecimals ||
            digits > kPriceLimit)
            return false;
        // "12.34" arrives as 1234 with a fraction of 2, and two more zeros make it 123400. The
        // limit less 2 keeps negative prices clear of kEmpty and kBesideMark, the two lowest
        // 32-bit values.
        for (int k = fraction; k < kPriceDecimals; ++k) digits *= 10;
        // A minus zero reads as -0.0, which no whole number gives back.
        if (digits > kPriceLimit - 2 || (negative && digits == 0)) return false;
        scaled = static_cast<std::int32_t>(negative ? -digits : digits);
        return true;
    }
    // The whole part of a volume or amount, as trunc(ParseDouble) gives it.
    bool Whole(std::int64_t& whole) {
        std::int64_t digits = 0, integer = 0;
        int fraction = 0;
        bool negative = false;
        // "12.9" gives 12. "-0.5" is refused, since its truncation is a minus zero, which an
        // integer cannot hold.
        if (!Plain(negative, digits, integer, fraction) || (negative && integer == 0)) return false;
        whole = negative ? -integer : integer;
        return true;
    }

private:
    // The field in the plain form "-?D+(.D*)?", of at most kExactDigits digits,
    // or empty (all 0); false for any other.
    bool Plain(bool& negative, std::int64_t& digits, std::int64_t& integer, int& fraction) {
        // An empty field leaves the results untouched, so callers set them to zero first.
        if (at_ == end_ || *at_ == ',') {
            Next();
            return true;
        }
        negative = *at_ == '-';
        if (negative) ++at_;
        const char* start = at_;
        // The digits after the point continue the same number: "12.34" leaves integer at 12,
        // digits at 1234, fraction at 2 and count at 4.
        at_ = Digits(at_, digits);
        integer = digits;
        int count = static_cast<int>(at_ - start);
        if (at_ < end_ && *at_ == '.') {
            start = ++at_;
            at_ = Digits(at_, digits);
            fraction = static_cast<int>(at_ - start);
            count += fraction;
        }
        // After a false the position stands inside the field, so the scanner cannot go on to the
        // next one; PackPlain gives up at once.
        if (count == 0 || count > kExactDigits || (at_ < end_ && *at_ != ',')) return false;
        Next();
        return true;
    }
    // Reads digits on from at into value; where they end.
    const char* Digits(const char* at, std::int64_t& value) const {
        // The unsigned subtraction wraps characters below '0' to huge values, so one comparison
        // tests both ends of the digit range.
        for (unsigned digit = 0; at < end_ && (digit = static_cast<unsigned char>(*at) - 48u) < 10;
             ++at)
            value = value * 10 + digit;
        return at;
    }
    void Next() {
        if (at_ < end_) ++at_;
    }

    const char* at_;
    const char* end_;
};

// Fields 0-9 of the payload; a missing one is empty.
std::array<std::string_view, 10> PayloadFields(std::string_view payload) {
    std::array<std::string_view, 10> fields{};
    for (std::string_view& field : fields) {
        const std::size_t comma = payload.find(',');
        // Without a comma the length is npos and substr takes all that is left, which makes it the
        // last field.
        field = payload.substr(0, comma);
        if (comma == std::string_view::npos) break;
        payload.remove_prefix(comma + 1);
    }
    return fields;
}

}  // namespace

std::string_view MinuteLabel(int slot) {
    if (slot < 0 || slot >= kMinuteSlots) return {};
    return Labels()[static_cast<std::size_t>(slot)];
}

int MinuteSlotOf(std::string_view minute) {
    if (minute.size() != 5 || minute[2] != ':') return -1;
    const int digits[4] = {Digit(minute[0]), Digit(minute[1]), Digit(minute[3]), Digit(minute[4])};
    // "09:75" would compute a minute of the day too; only a label counts.
    if (std::any_of(std::begin(digits), std::end(digits), [](int d) { return d < 0; }) ||
        digits[2] > 5)
        return -1;
    // "13:05" gives 785 and so slot 121 + 785 - 780 = 126. The minutes from "11:31" to "12:59" lie
    // in neither session and give -1.
    const int minuteOfDay = (digits[0] * 10 + digits[1]) * 60 + digits[2] * 10 + digits[3];
    if (minuteOfDay >= 9 * 60 + 30 && minuteOfDay <= 11 * 60 + 30)
        return minuteOfDay - (9 * 60 + 30);
    if (minuteOfDay >= 13 * 60 && minuteOfDay <= 15 * 60)
        return kMorningMinutes + minuteOfDay - 13 * 60;
    return -1;
}

bool MinuteFigures::SameAs(const MinuteFigures& other) const {
    // The struct holds only doubles, so there are no padding bytes that could differ.
    return std::memcmp(this, &other, sizeof *this) == 0;
}

// The parts are views into line, which must outlive them; after a false they are unchanged, as
// every test comes before the first assignment. When the last colon is that of a time "09:30:05",
// the five characters before it are "09:30".
bool CutMinuteLine(std::string_view line, MinuteLine& parts) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    const std::size_t codeLength = std::min<std::size_t>(equals, 8);
    const std::size_t colon = line.rfind(':');
    if (colon == std::string_view::npos) return false;
    const std::size_t quote = line.find('"', equals);
    if (quote == std::string_view::npos) return false;
    const std::size_t end = line.find('"', quote + 1);
    if (end == std::string_view::npos) return false;
    parts.code = line.substr(equals - codeLength, codeLength);
    parts.minute = colon >= 5 ? line.substr(colon - 5, 5) : std::string_view{};
    parts.rest = line.substr(quote + 1);
    parts.payload = line.substr(quote + 1, end - quote - 1);
    return true;
}

MinuteFigures FiguresOf(std::string_view payload) {
    const std::array<std::string_view, 10> f = PayloadFields(payload);
    MinuteFigures figures;
    figures.open = ParseDouble(f[1]);
    figures.prevClose = ParseDouble(f[2]);
    figures.price = ParseDouble(f[3]);
    figures.high = ParseDouble(f[4]);
    figures.low = ParseDouble(f[5]);
    // Whole numbers, as the monitoring files were always read; truncated from
    // a double so that the amounts of a big stock (billions of yuan) fit.
    figures.volume = std::trunc(ParseDouble(f[8]));
    figures.amount = std::trunc(ParseDouble(f[9]));
    return figures;
}

// A whole number spans two neighbouring cells, which are aligned for 32 bits only; memcpy reads
// and writes it without needing more.
void PackedMinute::SetWhole(int field, std::int64_t value) {
    std::memcpy(&figures_[static_cast<std::size_t>(field)], &value, sizeof value);
}

std::int64_t PackedMinute::Whole(int field) const {
    std::int64_t value = 0;
    std::memcpy(&value, &figures_[static_cast<std::size_t>(field)], sizeof value);
    return value;
}

// Leaves figures alone when PackPlain succeeds, so the caller may use them only after a false.
bool PackedMinute::Store(std::string_view payload, MinuteFigures& figures) {
    if (PackPlain(payload)) return true;
    figures = FiguresOf(payload);
    if (Pack(figures)) return true;
    // Clears what a failed Pack may have written; the mark goes in afterwards because it lies in
    // one of these cells.
    figures_.fill(0);
    figures_[kPrice] = kBesideMark;
    return false;
}

bool PackedMinute::PackPlain(std::string_view payload) {
    FieldScanner fields(payload);
    std::array<std::int32_t, kCount> packed{};
    std::int64_t volume = 0, amount = 0;
    fields.Skip();  // the name
    // The payload's order, which differs from the order of the cells: the price comes third here
    // but lies in the first cell.
    for (const int field : {kOpen, kPrevClose, kPrice, kHigh, kLow}) {
        if (!fields.Price(packed[static_cast<std::size_t>(field)])) return false;
    }
    fields.Skip();  // the best bid and ask
    fields.Skip();
    if (!fields.Whole(volume) || !fields.Whole(amount)) return false;
    // Written only when every field has passed, so a false leaves the minute as it was.
    figures_ = packed;
    SetWhole(kVolume, volume);
    SetWhole(kAmount, amount);
    return true;
}

bool PackedMinute::Pack(const MinuteFigures& figures) {
    std::array<std::int32_t, kCount> packed{};
    const std::pair<double, int> prices[] = {{figures.price, kPrice},
                                             {figures.open, kOpen},
                                             {figures.prevClose, kPrevClose},
                                             {figures.high, kHigh},
                                             {figures.low, kLow}};
    for (const auto& [value, field] : prices) {
        // Written as a negated "less than" so that a NaN is refused too; the bound also keeps the
        // rounded value within 32 bits.
        if (!(std::fabs(value) < static_cast<double>(kPriceLimit - 2) / kPriceScale)) return false;
        const auto scaled = static_cast<std::int32_t>(std::llround(value * kPriceScale));
        // 12.34 becomes 123400 and divides back to the same bits. 12.34567 becomes 123457, which
        // gives 12.3457, and is refused.
        if (std::bit_cast<std::uint64_t>(scaled / kPriceScale) !=
            std::bit_cast<std::uint64_t>(value))
            return false;
        packed[static_cast<std::size_t>(field)] = scaled;
    }
    // From here a false leaves the minute half filled, with new prices and whole numbers not yet
    // set; Store then overwrites it.
    figures_ = packed;
    for (const auto& [value, field] :
         {std::pair{figures.volume, +kVolume}, {figures.amount, +kAmount}}) {
        // Whole numbers within 64 bits; not a minus zero.
        if (!(std::fabs(value) < 0x1p63)) return false;
        // Defined only because of the range test above.
        const auto whole = static_cast<std::int64_t>(value);
        if (std::bit_cast<std::uint64_t>(static_cast<double>(whole)) !=
            std::bit_cast<std::uint64_t>(value))
            return false;
        SetWhole(field, whole);
    }
    return true;
}

// Must divide by the same scale that Pack tested with, or the bits would no longer match. Whole
// numbers from PackPlain have at most fifteen digits, which a double holds exactly.
MinuteFigures PackedMinute::Figures() const {
    MinuteFigures figures;
    figures.price = figures_[kPrice] / kPriceScale;
    figures.open = figures_[kOpen] / kPriceScale;
    figures.prevClose = figures_[kPrevClose] / kPriceScale;
    figures.high = figures_[kHigh] / kPriceScale;
    figures.low = figures_[kLow] / kPriceScale;
    figures.volume = static_cast<double>(Whole(kVolume));
    figures.amount = static_cast<double>(Whole(kAmount));
    return figures;
}
