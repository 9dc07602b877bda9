/*
 * Builds request addresses by filling the placeholders of a pattern, or by joining a service root,
 * a path and a percent-encoded code.
 */
#include "detail_window/detail_addresses.h"

#include "base/text_utils.h"

std::string MinuteHistoryAddress(const std::string& pattern, const std::string& code) {
    std::string address = pattern;
    ReplacePlaceholder(address, "***ID***", UrlEncode(code));
    return address;
}

std::string MoneyFlowAddress(const std::string& pattern, const std::string& code,
                             long long minutesSinceEpoch) {
    // Cut from the raw code, before encoding can lengthen it: "sh600000" has 8 characters, so it
    // starts at 2 and gives "600000". A code of six or fewer goes in whole.
    const std::string six = code.size() > 6 ? code.substr(code.size() - 6) : code;
    std::string address = pattern;
    ReplacePlaceholder(address, "***ID***", UrlEncode(code));
    ReplacePlaceholder(address, "***S_ID***", UrlEncode(six));
    ReplacePlaceholder(address, "***TM***", std::to_string(minutesSinceEpoch));
    return address;
}

std::string ChartPictureAddress(const std::string& serviceRoot, ChartKind kind,
                                const std::string& code) {
    // A kind that is neither Daily nor Weekly gets the monthly path.
    const char* path = kind == ChartKind::Daily    ? "/newchart/daily/n/"
                       : kind == ChartKind::Weekly ? "/newchart/weekly/n/"
                                                   : "/newchart/monthly/n/";
    return serviceRoot + path + UrlEncode(code) + ".gif";
}
