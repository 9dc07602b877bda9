#pragma once
// One ask of a quote service for a list of codes, as the poll and the
// snapshot make it: as many requests as the service takes codes (one after
// the other on one kept-alive connection, all within one deadline), the
// answers joined in the first service's line form with the second service's
// figures beside them.
#include <chrono>
#include <string>
#include <vector>

#include "quotes/quote_service.h"
#include "quotes/simulated_market.h"

class HttpDownloader;

struct FetchedQuotes {
    bool answered = false;  // every request brought an answer
    bool whole = false;     // and every answer's body arrived whole
    // The simulator's marks (PriceSourceOf) of a service on this machine.
    PriceSource source;
    std::string lines;  // the answers in the first service's form
    std::vector<ServiceFigures> figures;
};

// With http, whose stop token ends the ask at once (then nothing is kept).
// deadline bounds the whole ask (zero: none); each answer is bounded by the
// codes it asked for.
FetchedQuotes FetchQuotes(HttpDownloader& http, const QuoteService& service,
                          const std::vector<std::string>& codes,
                          std::chrono::milliseconds deadline);
