#pragma once
// Stock codes: "sh" or "sz" and the six-digit exchange code, in lower case.
#include <string>
#include <string_view>

// The code of a typed six-digit code: "sh" when it begins with 6, else "sz".
std::string ToStockCode(const std::string& sixDigits);

// True for Shanghai's 000... and Shenzhen's 399... codes: indexes, not stocks.
bool IsMarketIndexCode(std::string_view code);

// True for "sh"/"sz" followed by exactly six digits. The quote service refuses a
// whole request when one of its codes is not of this form.
bool IsWellFormedStockCode(const std::string& code);
