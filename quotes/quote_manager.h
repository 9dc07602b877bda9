#pragma once
// The process-wide table of followed codes: for each, its minute series and the
// detail window attached to it, plus the poll list that the poll thread asks
// the quote service for.
//
// Slots: a code keeps its slot while a detail window follows it or the list
// polls it (the watchlist: AppendToPollList and Follow with no window for its
// rows, RemoveFromPollList for a deleted row). Once neither does (the window
// closed or wheeled to another code, the row was deleted) the slot and its
// series are free for another code and the code leaves the poll list, so
// browsing never uses the table up. Follow fails only when every slot is
// held; the windows then tell the user (SlotsFullMessage).
//
// Threads: the GUI thread follows, detaches, removes and reads; the poll
// thread dispatches answers. One lock guards the slots, the series, the list's
// codes and the poll list; a slot is freed under it, so Dispatch never meets a
// half-freed slot. The listeners are called with that lock held, on whichever
// thread made the call (the poll thread for Dispatch): an implementation
// copies what it needs (a series lives only as long as its slot), hands it to
// the GUI thread and returns at once, and never calls back into the
// QuoteManager. Because of the lock, once Detach(window) or
// SetQuoteListener(nullptr) has returned, that listener is never called again.
//
// The main window at start: Watchlist::FollowRows, SetQuoteListener(itself),
// QuotePoll::Start; at close: QuotePoll::Stop, then SetQuoteListener(nullptr).
// A detail window: Follow(code, itself) when it loads, Detach(itself) before
// it loads another code and when it closes; FindDetailWindow tells an opener
// that a window is already open.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "quotes/minute_series.h"
#include "quotes/poll_freshness.h"
#include "quotes/simulated_market.h"

// A stock detail window as the manager reaches it.
class DetailWindowListener {
public:
    virtual ~DetailWindowListener() = default;
    // flag 1: the window was just attached, every minute up to series.current
    // counts; flag 0: one more line was stored into the current slot.
    virtual void UpdateFromSeries(const MinuteSeries& series, int flag) = 0;
};

// The main window as the manager and the poll thread reach it.
class QuoteListener {
public:
    virtual ~QuoteListener() = default;
    // A line for code was stored; series.slots[series.current] is its quote.
    virtual void OnQuoteStored(const std::string& code, const MinuteSeries& series) = 0;
    // The text of the poll's status field, once per cycle.
    virtual void OnPollStatus(const std::string& text) = 0;
    // After each answer of the quote service: where its prices come from
    // (PriceSourceOf). Nothing unless overridden.
    virtual void OnPriceSource(const PriceSource& /*source*/) {}
    // The end of each poll cycle: whether it asked and was answered.
    virtual void OnPollCycle(const PollCycle& /*cycle*/) {}
};

class QuoteManager {
public:
    static constexpr int kSlotCount = 100;

    QuoteManager();
    ~QuoteManager();
    QuoteManager(const QuoteManager&) = delete;
    QuoteManager& operator=(const QuoteManager&) = delete;

    // Follows code and attaches window. With no window, the list follows the
    // code: a slot that has it serves, else a free one. With a window, a slot
    // that has the code and no window takes it, else a free slot takes both
    // with a new series. The code joins the poll list (see AppendToPollList).
    // An attached window gets UpdateFromSeries(series, 1) before this
    // returns. False when every slot is held (or the code is empty).
    bool Follow(const std::string& code, DetailWindowListener* window);
    // Every slot linked to window loses the link; a slot that the list does
    // not poll, or whose code another slot also has, is freed with its series.
    void Detach(DetailWindowListener* window);
    // The window of the first slot whose code equals the entry's code (the text
    // before its first "#", when that is not the first character), or none.
    DetailWindowListener* FindDetailWindow(const std::string& entry) const;
    // Stores an answer of the quote service line by line into the series of the
    // followed codes and tells the attached window and the quote listener;
    // the number of lines stored.
    int Dispatch(const std::string& answer);

    void SetQuoteListener(QuoteListener* listener);
    // Hands text to the quote listener's OnPollStatus.
    void ReportPollStatus(const std::string& text);
    // Tells the quote listener's OnPriceSource.
    void ReportPriceSource(const PriceSource& source);
    // Tells the quote listener's OnPollCycle.
    void ReportPollCycle(const PollCycle& cycle);

    // A copy of the series of the first slot that follows code.
    std::optional<MinuteSeries> SeriesOf(const std::string& code) const;

    // The poll list. AppendToPollList adds the code as it is (duplicates kept,
    // no mark), as the main window does at start for its rows; Follow adds a
    // code not yet there, marks it selected and wakes the poll.
    // RemoveFromPollList: the list no longer polls the code (a deleted
    // watchlist row); every occurrence goes but one while a window still
    // follows the code, and its slot is freed when none does.
    void AppendToPollList(const std::string& code);
    void RemoveFromPollList(const std::string& code);
    std::vector<std::string> PollList() const;
    // The marked entry, or "" when none is marked.
    std::string PollSelection() const;

    // The codes of the next request: the marked entry alone (the mark is
    // cleared), else the whole list. Codes that are not "sh"/"sz" and six
    // digits are left out: the quote service refuses a whole request for one
    // malformed code. Such a row just gets no prices.
    std::vector<std::string> TakePollRequest();

    bool WakeRequested() const { return wake_.load(); }
    void ClearWake() { wake_.store(false); }
    // Sleeps until the wake flag is set, stop is requested or timeout passes.
    void WaitForWake(std::stop_token stop, std::chrono::milliseconds timeout);

private:
    struct Slot {
        std::string code;  // empty: free
        DetailWindowListener* window = nullptr;
        std::unique_ptr<MinuteSeries> series;
    };

    // With the lock held:
    int FindSlot(const std::string& code) const;
    void AddToPollList(const std::string& code);
    // Frees the slot when no window follows it and the list does not need it.
    void ReleaseIfUnfollowed(std::size_t index);
    // The poll list asks for code as the list put it there while it is
    // listed, once while only a slot holds it, and never once neither does.
    void SyncPollEntries(const std::string& code);
    bool DispatchLine(const std::string& line);

    mutable std::mutex lock_;
    std::condition_variable_any wakeSignal_;
    std::atomic<bool> wake_{false};
    std::array<Slot, kSlotCount> slots_;
    QuoteListener* quoteListener_ = nullptr;
    std::set<std::string> listed_;  // the codes the list polls
    std::vector<std::string> pollList_;
    int pollSelection_ = -1;
};

// What a window tells the user when Follow found every slot held (GBK).
std::string SlotsFullMessage();
