/*
 * Builds the URL that asks for a list of codes and computes a size limit for the answer that grows
 * with their number.
 */
#include "quotes/quote_list_request.h"

std::string QuoteListRequest(const std::string& serviceRoot,
                             const std::vector<std::string>& codes) {
    std::string url = serviceRoot + "/list=";
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) url.push_back(',');
        url += codes[i];
    }
    return url;
}

std::size_t QuoteAnswerBound(std::size_t codeCount) {
    constexpr std::size_t kPerCode = 1024;
    constexpr std::size_t kMargin = 64 * 1024;
    // Ten codes give 10 * 1024 + 65536 = 75776.
    return codeCount * kPerCode + kMargin;
}
