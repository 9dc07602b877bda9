/*
 * Turns the text of an answer into values, with absence told by nullptr, an empty optional or an
 * empty string. A caller parses once, looks members up as pointers into that tree, which must
 * outlive them, and converts what it finds. A quoted figure takes the same path as a bare text:
 * the pattern check first, then the conversion, then a test that the result is finite.
 */
#include "common/json_answer.h"

#include <cmath>

#include "base/gbk_text.h"
#include "base/text_utils.h"

namespace {

bool IsPlainDecimal(std::string_view text) {
    // One sign may lead; "+" alone fails for want of a digit, while "5." and ".5" pass.
    std::size_t i = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

}  // namespace

nlohmann::json ParseAnswer(std::string_view answer) {
    return nlohmann::json::parse(answer.begin(), answer.end(), nullptr, false);
}

const nlohmann::json* Member(const nlohmann::json& value, const char* name) {
    if (!value.is_object()) return nullptr;
    const auto found = value.find(name);
    return found == value.end() ? nullptr : &*found;
}

std::optional<double> JsonNumber(const nlohmann::json& value) {
    if (value.is_number()) {
        const double number = value.get<double>();
        if (std::isfinite(number)) return number;
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    return PlainNumber(value.get_ref<const std::string&>());
}

std::optional<double> PlainNumber(std::string_view text) {
    if (!IsPlainDecimal(text)) return std::nullopt;
    const double number = ParseDouble(text);
    // Some hundred digits pass the pattern but exceed a double's range.
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

std::string GbkText(const nlohmann::json& value) {
    if (!value.is_string()) return {};
    return Utf8ToGbk(value.get_ref<const std::string&>());
}
