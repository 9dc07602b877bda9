#pragma once
// The hall's side of the whole-market pass: a snapshot of the directory taken
// at each Start gives the codes and the industries, and every batch's answer
// becomes the hall's records on the pass's thread. One pass per Start; a new
// Start or Stop ends the pass under way at once, and its listener hears
// nothing more of it. A reload of the directory during a pass touches
// nothing the pass reads.
//
// Threads: Start and Stop on the owner's thread (the one that loads the
// directory); the listener is called on the pass's thread.
#include <memory>
#include <vector>

#include "quotes/market_pass.h"
#include "stock_hall/hall_table.h"

class DirectoryContent;
class StockDirectory;

class HallPassListener {
public:
    virtual ~HallPassListener() = default;
    // Each batch's records (none when its request failed), in directory order.
    virtual void HallBatchArrived(int pass, std::vector<HallRecord> records) = 0;
    // After the last batch of a pass that was not stopped.
    virtual void HallPassEnded(int pass) = 0;
};

class HallPass : private MarketPassListener {
public:
    // directory and listener outlive the object.
    HallPass(const StockDirectory& directory, MarketPassSettings settings,
             HallPassListener& listener);
    // Stops a pass under way.
    ~HallPass() override;
    HallPass(const HallPass&) = delete;
    HallPass& operator=(const HallPass&) = delete;

    // Stops the pass under way, then starts pass number pass over the
    // directory as it is now.
    void Start(int pass);
    // Ends the pass at once (a request in flight included) and waits for its
    // thread; its listener is not called again. Not from the listener.
    void Stop();

private:
    bool MarketBatchArrived(int pass, MarketBatch& batch) override;
    void MarketPassEnded(int pass) override;

    const StockDirectory& directory_;
    HallPassListener& listener_;
    // Taken by Start while no pass runs; read by the pass's thread.
    std::shared_ptr<const DirectoryContent> content_;
    // Last: stopped first, before what its thread reads goes away.
    MarketPass market_;
};
