/*
 * Builds the secid for a stock code and checks an answer's envelope before a caller reads its
 * data.
 */
#include "common/east_money.h"

#include <algorithm>

#include "common/json_answer.h"

std::string EastMoneySecid(const std::string& code) {
    if (code.size() != 8) return {};
    const std::string six = code.substr(2);
    if (!std::all_of(six.begin(), six.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    if (code.starts_with("sh")) return "1." + six;
    if (code.starts_with("sz") || code.starts_with("bj")) return "0." + six;
    return {};
}

ServiceAnswer OpenEastMoneyAnswer(const nlohmann::json& json, const std::string& code,
                                  const char* codeMember, const nlohmann::json*& data) {
    if (!json.is_object()) return ServiceAnswer::Unreadable;
    // An absent rc passes; one that JsonNumber cannot read counts as -1 and so gives NoData.
    if (const nlohmann::json* rc = Member(json, "rc");
        rc != nullptr && JsonNumber(*rc).value_or(-1) != 0)
        return ServiceAnswer::NoData;
    const nlohmann::json* found = Member(json, "data");
    if (found == nullptr || found->is_null()) return ServiceAnswer::NoData;
    if (!found->is_object()) return ServiceAnswer::Unreadable;
    const nlohmann::json* six = Member(*found, codeMember);
    // An absent member, or a code that is not eight characters long, skips this check. The
    // caller's data pointer is set only after it, so any other result leaves the pointer
    // untouched.
    if (six != nullptr && code.size() == 8 && *six != code.substr(2))
        return ServiceAnswer::Unreadable;
    data = found;
    return ServiceAnswer::Read;
}
