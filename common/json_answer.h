#pragma once
// Reading the public services' JSON answers (nlohmann-json) without
// exceptions: the answer parsed or discarded, a member looked up, a figure
// taken whether it comes as a number or as a quoted text.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "common/service_gate.h"

// The answer as JSON; a discarded value (is_discarded) when it is not JSON.
nlohmann::json ParseAnswer(std::string_view answer);
// The member of an object; nullptr when value is no object or has no such member.
const nlohmann::json* Member(const nlohmann::json& value, const char* name);
// A finite number, or a text that is a plain decimal number ("12.50", "-3");
// anything else ("-", "", null) is nothing.
std::optional<double> JsonNumber(const nlohmann::json& value);
// A text that is a plain decimal number, without blanks or exponent; else nothing.
std::optional<double> PlainNumber(std::string_view text);
// A text member, converted from UTF-8 to GBK; "" when it is missing or no text.
std::string GbkText(const nlohmann::json& value);

// Runs read; whatever it throws makes the answer Unreadable.
template <typename Read>
ServiceAnswer ReadWithoutThrowing(Read read) {
    try {
        return read();
    } catch (...) {
        return ServiceAnswer::Unreadable;
    }
}
