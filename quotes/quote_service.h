#pragma once
// The two quote services the prices can come from: the first (Sina's,
// "[QUOTE_SERVICE]", "/list=") and the second (Tencent's, "[QUOTE_FALLBACK]",
// "/q=", 60 codes a request), which takes over while the first brings no
// quotes. Whatever the service, an answer travels on in the first service's
// line form, so the quote manager, the snapshot and every file read later see
// one form; what only the second service sends (limit prices, volume ratio,
// turnover) comes beside it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class QuoteSource { kSina, kTencent };

// "新浪" / "腾讯" (GBK).
std::string QuoteSourceName(QuoteSource source);
// What the status area shows: "行情源:新浪" / "行情源:腾讯" (GBK).
std::string QuoteSourceText(QuoteSource source);

struct QuoteService {
    QuoteSource source = QuoteSource::kSina;
    std::string root;
    std::string referer;  // sent with every request; empty sends none

    // The most codes one request carries.
    std::size_t MaxCodes() const;
    // The address that asks for codes (at most MaxCodes of them).
    std::string Request(const std::vector<std::string>& codes) const;
};

// The service as data/config.ini names it now: "[QUOTE_SERVICE]" with
// "[QUOTE_REFERER]", or "[QUOTE_FALLBACK]" (no Referer; the public
// http://qt.gtimg.cn when the key is missing or its value empty).
QuoteService QuoteServiceOf(QuoteSource source);

// A stock's figures that the second service sends with its quote; 0 where it
// sends none.
struct ServiceFigures {
    std::string code;
    double limitUp = 0, limitDown = 0;
    double volumeRatio = 0;
    double turnover = 0;  // percent
};

// answer of source in the first service's form: the first's as it is, each
// quote of the second's written as the first writes it (lines of no stock
// left out). The second's figures of each stock are appended to figures when
// given.
std::string InFirstServiceForm(QuoteSource source, std::string answer,
                               std::vector<ServiceFigures>* figures = nullptr);

// Field 30 of a line of the first service, its date "YYYY-MM-DD"; empty when
// the line has none.
std::string_view QuoteLineDate(std::string_view line);
