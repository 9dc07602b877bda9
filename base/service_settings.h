#pragma once
// Addresses of the outside services. Each has a built-in default and can be
// overridden by its key in data/config.ini (a present key with an empty value
// counts: an empty "[QUOTE_REFERER]" sends no Referer).
#include <string>

inline constexpr const char* kQuoteServiceKey = "[QUOTE_SERVICE]";
inline constexpr const char* kQuoteRefererKey = "[QUOTE_REFERER]";
inline constexpr const char* kChartServiceKey = "[CHART_SERVICE]";
inline constexpr const char* kFundFlowServiceKey = "[FUND_FLOW_SERVICE]";
inline constexpr const char* kUpdateServerKey = "[UPDATE_SERVER]";
inline constexpr const char* kSuggestionPageKey = "[SUGGESTION_PAGE]";
inline constexpr const char* kProductSiteKey = "[PRODUCT_SITE]";

// The built-in default of a service key ("" for unknown keys).
std::string DefaultServiceSetting(const std::string& key);

// The value of key in data/config.ini when the key is there, else its default.
// A trailing "/" of an address is dropped so paths can be appended.
std::string ServiceSetting(const std::string& key);
