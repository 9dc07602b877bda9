#pragma once
// One request to the real-time quote service: its URL (the root, "/list=" and
// the codes joined by ","), and the bound of its answer.
#include <cstddef>
#include <string>
#include <vector>

std::string QuoteListRequest(const std::string& serviceRoot, const std::vector<std::string>& codes);

// The most a well-behaved service sends for codeCount codes: a line is 250 to
// 300 bytes, so a kilobyte a code and a margin leave room for longer names
// and extra fields. A longer answer is not taken (HttpDownloader's 203).
std::size_t QuoteAnswerBound(std::size_t codeCount);
