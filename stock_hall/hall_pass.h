#pragma once
// The hall's side of the whole-market pass: a snapshot of the directory taken
// at each Start gives the codes and the industries, and every batch's answer
// becomes the hall's records on the pass's thread. When the quotes come from
// the first service, a second pass then asks the second service for what
// only it sends (the volume ratio and the turnover), 60 codes a request,
// bounded as the first. One pass per Start; a new Start or Stop ends the pass
// under way at once, and its listener hears nothing more of it. A reload of
// the directory during a pass touches nothing the pass reads.
//
// Threads: Start and Stop on the owner's thread (the one that loads the
// directory); the listener is called on the pass's thread.
#include <memory>
#include <optional>
#include <vector>

#include "quotes/market_pass.h"
#include "stock_hall/hall_table.h"

class DirectoryContent;
class QuoteSourceChooser;
class StockDirectory;

class HallPassListener {
public:
    virtual ~HallPassListener() = default;
    // Each batch's records (none when its request failed), in directory order.
    virtual void HallBatchArrived(int pass, std::vector<HallRecord> records) = 0;
    // After the last batch of quotes of a pass that was not stopped.
    virtual void HallPassEnded(int pass) = 0;
    // Each batch of the second service's figures, after the quotes.
    virtual void HallFiguresArrived(int /*pass*/, std::vector<ServiceFigures> /*figures*/) {}
};

struct HallPassSettings {
    MarketPassSettings quotes;
    // The pass of the second service's figures after the quotes; none: not asked.
    std::optional<MarketPassSettings> figures;
    // Told whether each pass of quotes brought any; none: nobody.
    QuoteSourceChooser* sources = nullptr;
};

// The passes as the sources stand now: the quotes from the service they name
// (the first without them) and, from the first, the second's figures after
// them (only with sources: the tests' hall asks one service).
HallPassSettings HallPassSettingsNow(QuoteSourceChooser* sources);

class HallPass : private MarketPassListener {
public:
    // directory, listener and the settings' chooser outlive the object.
    HallPass(const StockDirectory& directory, HallPassSettings settings,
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
    // The second service's figures, handed on as they come.
    class FiguresListener : public MarketPassListener {
    public:
        explicit FiguresListener(HallPassListener& listener) : listener_(listener) {}
        bool MarketBatchArrived(int pass, MarketBatch& batch) override;
        void MarketPassEnded(int /*pass*/) override {}

    private:
        HallPassListener& listener_;
    };

    bool MarketBatchArrived(int pass, MarketBatch& batch) override;
    void MarketPassEnded(int pass) override;

    const StockDirectory& directory_;
    HallPassListener& listener_;
    QuoteSourceChooser* const sources_;
    FiguresListener figuresListener_;
    // Taken by Start while no pass runs; read by the passes' threads.
    std::shared_ptr<const DirectoryContent> content_;
    // Whether the pass under way brought quotes; its thread's alone.
    bool brought_ = false;
    // Last: stopped first, before what their threads read goes away; the
    // figures after the quotes, whose end starts them.
    std::unique_ptr<MarketPass> figures_;
    MarketPass market_;
};
