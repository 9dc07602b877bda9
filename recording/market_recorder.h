#pragma once
// The recorder of the whole market: while the exchanges trade (TradingGate:
// in their hours, and for as long as the answers keep changing), once a
// minute one pass over the whole market (RunMarketPass, with the hall's
// bounds) takes every stock's quote line, and the minute goes into the day's
// journal (MinuteJournal). After the close, when asked (WriteDay: the main
// window's load of a day), and at the start for days left unfinished, the
// day's monitoring file is written from its journal (WriteRecordedDay) where
// the minute loads look for it. A pass that does not finish within its
// minute is dropped, not queued; a journal that cannot be written (a full
// disk) stops the recording, and what was recorded stays.
//
// The day is the one the answers carry, so a recording follows the market's
// calendar (a simulator's too). A day whose file is written and whose
// journal is gone is finished: a late pass (the quotes of the close, seen
// before the next day opens) does not start it again.
//
// Threads: the constructor, Start and Stop on the owner's thread; WriteDay on
// any thread; the listener is called on the recorder's thread, and for
// DayWritten on WriteDay's.
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "quotes/market_pass.h"
#include "quotes/trading_gate.h"
#include "recording/minute_journal.h"
#include "recording/recorded_day.h"

class StockDirectory;

struct MarketRecorderSettings {
    // One pass a period; a pass that takes longer is dropped.
    std::chrono::milliseconds period{std::chrono::minutes(1)};
    MarketPassSettings pass;  // DefaultMarketPassSettings(), as the hall's
    // The journals, a file per day.
    std::string journalFolder = "recording/";
    // Where a day's file goes (RecordedDayPath).
    std::function<std::string(const std::string& date)> dayFile;
    // China time, for the trading gate and the day of answers without a date.
    std::function<std::tm()> clock;

    MarketRecorderSettings();
};

class MarketRecorderListener {
public:
    virtual ~MarketRecorderListener() = default;
    // A minute of date (YYYYMMDD) is in its journal, the day's minutes-th.
    virtual void MinuteRecorded(const std::string& /*date*/, int /*minutes*/) {}
    // A pass did not finish within its minute and was dropped.
    virtual void MinuteDropped() {}
    // The journal could not be written: the recording has stopped.
    virtual void RecordingStopped() {}
    // A day's file was written from its journal, or could not be.
    virtual void DayWritten(const std::string& /*date*/, RecordedDay /*result*/) {}
};

class MarketRecorder {
public:
    // directory and listener outlive the recorder.
    MarketRecorder(const StockDirectory& directory, MarketRecorderSettings settings,
                   MarketRecorderListener* listener);
    ~MarketRecorder();
    MarketRecorder(const MarketRecorder&) = delete;
    MarketRecorder& operator=(const MarketRecorder&) = delete;

    // Starts recording (after a Stop, again).
    void Start();
    // Ends the recording at once, a pass in flight included, and waits for it;
    // the day's minutes stay in its journal.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // Writes the day's file (YYYYMMDD) from its journal now: every minute
    // closed when asked. kEmpty when the day has no journal.
    RecordedDay WriteDay(const std::string& date);

private:
    void Run(std::stop_token stop);
    // False when the recording must stop.
    bool RecordMinute(std::stop_token stop, std::chrono::steady_clock::time_point deadline);
    bool Append(const std::string& date, const std::vector<JournalBatch>& batches);
    // Leaves the current day for date: the old one's file written and its
    // journal gone; the new one's journal open unless it is finished.
    bool SwitchDay(const std::string& date);
    // Writes the file of each day before today whose journal is left, then
    // removes the journal.
    void FinishEarlierDays();
    std::string JournalPath(const std::string& date) const;

    const StockDirectory& directory_;
    const MarketRecorderSettings settings_;
    MarketRecorderListener* const listener_;
    TradingGate gate_;        // the recorder's thread only
    bool unwritten_ = false;  // minutes since the day's file was last written
    std::mutex dayLock_;      // one day's file written at a time
    std::mutex journalLock_;  // guards date_ and journal_
    std::string date_;        // the day being recorded
    MinuteJournal journal_;   // its journal; closed for a finished day
    std::mutex waitLock_;
    std::condition_variable_any wake_;
    std::jthread thread_;
};
