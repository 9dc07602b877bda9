#pragma once
// One pass over the whole market: the quotes of a list of codes, batchSize
// codes a request (at most what the service takes), inFlight requests under
// way at once over kept-alive connections, each batch's answer handed over in
// the first service's line form (the first's as it sent it), in the order of
// the codes. The stock hall, the directory bootstrap and a recorder of the
// market ask it; each turns the answers into what it keeps.
//
// Threads: MarketPass's constructor, Start and Stop on its owner's thread;
// the listener is called on the pass's thread. The codes are the pass's own
// copy, taken when it starts (for a directory: MarketCodes of a Content()
// snapshot), so nothing the owner does meanwhile reaches them.
#include <chrono>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "quotes/quote_service.h"

class DirectoryContent;

struct MarketPassSettings {
    QuoteSource source = QuoteSource::kSina;  // which service serviceRoot is
    std::string serviceRoot;
    std::string referer;  // sent with every request; empty sends none
    int batchSize = 200;  // codes per request
    // Requests under way at once: eight end a pass against a distant service
    // in four rounds of answers and stay within what one service lets an
    // address keep open.
    int inFlight = 8;
    // A request that has not finished in a poll interval is given up, so a
    // silent service costs its batch, not the pass.
    std::chrono::milliseconds requestDeadline{std::chrono::seconds(15)};
};

// The settings that ask service, and the defaults.
MarketPassSettings MarketPassSettingsFor(const QuoteService& service);
// "[QUOTE_SERVICE]" and "[QUOTE_REFERER]" as they are now, and the defaults.
MarketPassSettings DefaultMarketPassSettings();

// The directory's codes, lower-cased, in order. A code that is not "sh"/"sz"
// and six digits stays out: the service refuses a whole request for one
// such code.
std::vector<std::string> MarketCodes(const DirectoryContent& directory);

// One batch of a pass, handed over in code order.
struct MarketBatch {
    std::size_t index = 0;               // 0 for the first batch
    std::size_t count = 0;               // batches of the pass
    std::span<const std::string> codes;  // the codes asked for
    bool answered = false;               // the request brought an answer
    // The answer in the first service's form, empty when not answered; may
    // be taken.
    std::string answer;
    // What the second service sent beside its quotes; none from the first.
    std::vector<ServiceFigures> figures;
};

class MarketPassListener {
public:
    virtual ~MarketPassListener() = default;
    // Each batch of pass number pass. false ends the pass there, without an end.
    virtual bool MarketBatchArrived(int pass, MarketBatch& batch) = 0;
    // After the last batch of a pass that neither a stop nor the listener ended.
    virtual void MarketPassEnded(int pass) = 0;
};

// A whole pass on the calling thread; true when every batch was handed over.
// A stop request ends it at once, a request in flight included.
bool RunMarketPass(const std::vector<std::string>& codes, const MarketPassSettings& settings,
                   std::stop_token stop, const std::function<bool(MarketBatch&)>& onBatch);

// Passes on a thread of their own, one at a time. Whoever starts one owns it.
class MarketPass {
public:
    // listener outlives the object.
    MarketPass(MarketPassSettings settings, MarketPassListener& listener);
    // Stops a pass under way.
    ~MarketPass();
    MarketPass(const MarketPass&) = delete;
    MarketPass& operator=(const MarketPass&) = delete;

    // Stops the pass under way, then starts pass number pass over codes.
    void Start(int pass, std::vector<std::string> codes);
    // Ends the pass at once (a request in flight included) and waits for its
    // thread; its listener is not called again. Not from the listener.
    void Stop();

    const MarketPassSettings& Settings() const { return settings_; }

private:
    const MarketPassSettings settings_;
    MarketPassListener& listener_;
    std::jthread thread_;
};
