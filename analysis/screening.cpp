/*
 * Joins the picks' result lines and tests codes past their first two characters; a code without
 * more gives "" and fails the ChiNext test.
 */
#include "analysis/screening.h"

std::string Screening::ResultText() const {
    std::string text;
    for (const ScreeningPick& pick : picks) text += pick.resultLine + "\r\n";
    return text;
}

std::string SixDigits(const std::string& code) {
    return code.size() > 2 ? code.substr(2) : std::string();
}

bool IsChiNextCode(const std::string& code) {
    return SixDigits(code).starts_with('3');
}
