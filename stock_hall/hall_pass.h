#pragma once
// The hall's pass: the quotes of every stock of the directory, 200 codes a
// request, asked for four requests at a time over kept-alive connections, and
// handed over batch by batch in directory order. One pass per Start; a new
// Start or Stop ends the pass under way at once, and its listener hears
// nothing more of it.
//
// Threads: Start and Stop on the owner's thread; the listener is called on
// the pass's thread. The directory is only read, and must not be reloaded
// while a pass runs.
#include <stop_token>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "stock_hall/hall_table.h"

class StockDirectory;

struct HallPassSettings {
    std::string serviceRoot;  // the quote service
    std::string referer;      // sent with every request; empty sends none
    int batchSize = 200;      // codes per request
    int inFlight = 4;         // requests under way at once
    // A request that has not finished in a poll interval is given up, so a
    // silent service costs its batch, not the pass.
    std::chrono::milliseconds requestDeadline{std::chrono::seconds(15)};
};

// "[QUOTE_SERVICE]" and "[QUOTE_REFERER]" as they are now, and the defaults.
HallPassSettings DefaultHallPassSettings();

// The directory's codes, lower-cased, in order and batchSize to a batch. A
// code that is not "sh"/"sz" and six digits stays out: the service refuses
// a whole request for one such code.
std::vector<std::vector<std::string>> HallBatches(const StockDirectory& directory, int batchSize);

class HallPassListener {
public:
    virtual ~HallPassListener() = default;
    // Each batch's records (none when its request failed), in directory order.
    virtual void HallBatchArrived(int pass, std::vector<HallRecord> records) = 0;
    // After the last batch of a pass that was not stopped.
    virtual void HallPassEnded(int pass) = 0;
};

class HallPass {
public:
    // directory and listener outlive the object.
    HallPass(const StockDirectory& directory, HallPassListener& listener);
    // Stops a pass under way.
    ~HallPass();
    HallPass(const HallPass&) = delete;
    HallPass& operator=(const HallPass&) = delete;

    // Stops the pass under way, then starts pass number pass.
    void Start(int pass, const HallPassSettings& settings);
    // Ends the pass at once (a request in flight included) and waits for its
    // thread; its listener is not called again. Not from the listener.
    void Stop();

private:
    void Run(std::stop_token stop, int pass, const HallPassSettings& settings);

    const StockDirectory& directory_;
    HallPassListener& listener_;
    std::jthread thread_;
};
