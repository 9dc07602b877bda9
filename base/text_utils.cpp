/*
 * Converts between text and numbers, percent-encodes bytes and fills in placeholders. ParseDouble
 * and ParseInt first pass through SkipNumberPrefix, which leaves a view std::from_chars can read;
 * ParseDouble then tries ParsePlainDecimal and falls back to the general parser. Neither reports a
 * failure: text without a number gives 0, so a caller that must tell it from a real 0 has to look
 * at the text itself.
 */
#include "base/text_utils.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "base/gbk_text.h"
#include "base/number_format.h"

bool IsIndexCode(const std::string& code) {
    // Searches for substrings, so a code inside a longer text counts too, and "sz3990" also covers
    // codes such as sz399006.
    return code.find("sh000001") != std::string::npos ||
           code.find("sz399001") != std::string::npos || code.find("sz3990") != std::string::npos;
}

std::string UrlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Unsigned, because a negative char shifted right would index before kHex; byte 0xC6
        // becomes "%C6".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
            (byte >= 'A' && byte <= 'Z')) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

void ReplacePlaceholder(std::string& text, std::string_view placeholder, std::string_view value) {
    // An empty placeholder is found at every position, so the loop would not come to an end.
    if (placeholder.empty()) return;
    // Neither view may point into text, since each replacement can move its bytes. The search goes
    // on behind the inserted value.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

std::string Utf8ToAnsi(const std::string& utf8) {
    return Utf8ToGbk(utf8);
}

std::string FormatAmount(double yuan) {
    static const std::string kYuan = Gbk("元"), kWan = Gbk("万"), kYi = Gbk("亿");
    const double magnitude = std::fabs(yuan);
    double shown = magnitude;
    const std::string* unit = &kYuan;
    // The unit is chosen before rounding: 6000 shows as 0.60 of the second unit, and 99999999
    // still as 10000.00 of it.
    if (magnitude >= 100000000) {
        shown = magnitude * 0.00000001;
        unit = &kYi;
    } else if (magnitude >= 6000) {
        shown = magnitude * 0.0001;
        unit = &kWan;
    }
    return (yuan < 0 ? "-" : "") + FormatFixed(shown, 2) + *unit;
}

namespace {

std::string_view SkipNumberPrefix(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    text.remove_prefix(i);
    // from_chars takes no plus sign, so one is dropped. In "+-5" it stays, which makes the parse
    // fail and give 0 instead of -5.
    if (!text.empty() && text.front() == '+' && (text.size() < 2 || text[1] != '-'))
        text.remove_prefix(1);
    return text;
}

// Plain decimals ("10.120", "-3.5") of up to 15 digits: the digits as an exact
// integer divided by an exact power of ten is the correctly rounded value, the
// same as the general parser gives, several times faster.
bool ParsePlainDecimal(std::string_view text, double& value) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    std::uint64_t digits = 0;
    // count includes leading zeros; fraction is -1 until the point and then counts the digits
    // behind it. "10.120" ends with digits 10120 and fraction 3, hence 10120 / 1000 = 10.12.
    int count = 0, fraction = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++count > 15) return false;
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (fraction >= 0) ++fraction;
        } else if (c == '.' && fraction < 0) {
            fraction = 0;
        } else if (c == 'e' || c == 'E') {
            // An exponent goes to the general parser, whereas any other foreign character just
            // ends the number.
            return false;
        } else {
            break;
        }
    }
    if (count == 0) return false;
    value = static_cast<double>(digits) / kPowers[fraction > 0 ? fraction : 0];
    if (negative) value = -value;
    return true;
}

}  // namespace

double ParseDouble(std::string_view text) {
    text = SkipNumberPrefix(text);
    double value = 0;
    if (ParsePlainDecimal(text, value)) return value;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Too large or too small for a double gives 0, not infinity.
    if (result.ec == std::errc::result_out_of_range) return 0;
    return result.ec == std::errc() ? value : 0;
}

int ParseInt(std::string_view text) {
    text = SkipNumberPrefix(text);
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range means that digits were read, so text is not empty here and front() is valid.
    if (result.ec == std::errc::result_out_of_range) return text.front() == '-' ? INT_MIN : INT_MAX;
    if (result.ec != std::errc()) return 0;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
