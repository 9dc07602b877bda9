#pragma once
// The URL of one request to the real-time quote service: its root, "/list=",
// and the codes joined by ",".
#include <string>
#include <vector>

std::string QuoteListRequest(const std::string& serviceRoot, const std::vector<std::string>& codes);

// The same with the root from "[QUOTE_SERVICE]".
std::string QuoteListRequest(const std::vector<std::string>& codes);
