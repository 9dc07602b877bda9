/*
 * Judges whether displayed prices are simulated, from response header values and the configured
 * service addresses. PriceSourceOf asks ShowsSimulatedPrices, which tests the header before it
 * reads settings and passes each to IsLoopbackAddress. The address test looks at the text alone
 * and resolves no names.
 */
#include "quotes/simulated_market.h"

#include <algorithm>
#include <string_view>

#include "base/gbk_text.h"
#include "base/service_settings.h"

namespace {

// The three-digit limit keeps value at 999 or less, so it cannot overflow; "256" adds up to 256
// and fails.
bool IsOctet(std::string_view part) {
    if (part.empty() || part.size() > 3) return false;
    int value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

bool IsLoopbackIpv4(std::string_view host) {
    int parts = 0;
    std::string_view first;
    while (true) {
        const std::size_t dot = host.find('.');
        const std::string_view part = host.substr(0, dot);
        if (!IsOctet(part)) return false;
        if (parts++ == 0) first = part;
        if (dot == std::string_view::npos) break;
        host.remove_prefix(dot + 1);
    }
    return parts == 4 && first == "127";
}

}  // namespace

bool IsLoopbackAddress(const std::string& url) {
    const std::string lower = GbkAsciiLower(url);
    std::string_view rest = lower;
    if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else
        return false;
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Text before the last "@" is user information, not the host, so "localhost@host" is judged by
    // "host".
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    // Must come before the cut at ":", which would split an IPv6 address. Only the spelling "::1"
    // passes.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        return close != std::string_view::npos && authority.substr(1, close - 1) == "::1";
    }
    const std::string_view host = authority.substr(0, authority.find(':'));
    return host == "localhost" || IsLoopbackIpv4(host);
}

bool ShowsSimulatedPrices(const std::string& simulatorHeader) {
    if (TrimAscii(simulatorHeader) != "1") return false;
    for (const char* key : {kQuoteServiceKey, kChartServiceKey, kFundFlowServiceKey}) {
        if (!IsLoopbackAddress(ServiceSetting(key))) return false;
    }
    return true;
}

PriceSource PriceSourceOf(const std::string& simulatorHeader, const std::string& replayHeader) {
    PriceSource source;
    source.simulated = ShowsSimulatedPrices(simulatorHeader);
    const std::string date = TrimAscii(replayHeader);
    // The length test comes first, so that indexes 4 and 7 exist.
    const bool isDate = date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                        std::all_of(date.begin(), date.end(),
                                    [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
    if (source.simulated && isDate) source.replayDate = date;
    return source;
}
