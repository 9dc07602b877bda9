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
// The public services a detail window asks when the settings page names no
// minute history or money-flow page: each has a fallback of its own.
inline constexpr const char* kMinuteServiceKey = "[MINUTE_SERVICE]";
inline constexpr const char* kMinuteFallbackKey = "[MINUTE_FALLBACK]";
inline constexpr const char* kMoneyFlowSourceKey = "[MONEY_FLOW_SOURCE]";
inline constexpr const char* kMoneyFlowFallbackKey = "[MONEY_FLOW_FALLBACK]";
// The public services of price history for the drawn K-line charts, asked in
// this order: East Money, Tencent, Sina.
inline constexpr const char* kKlineServiceKey = "[KLINE_SERVICE]";
inline constexpr const char* kKlineFallbackKey = "[KLINE_FALLBACK]";
inline constexpr const char* kKlineLastFallbackKey = "[KLINE_LAST_FALLBACK]";

// The built-in default of a service key ("" for unknown keys).
std::string DefaultServiceSetting(const std::string& key);

// The value of key in data/config.ini when the key is there, else its default.
// A trailing "/" of an address is dropped so paths can be appended.
std::string ServiceSetting(const std::string& key);
