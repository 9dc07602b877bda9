#pragma once
// The one-time snapshot of all stocks: the quote service's answers for every
// stock of the directory, 50 codes a request in directory order, kept as
// received in the day's file gpdata2/股票监测列表_<date>.txt. Answers of the
// second quote service are kept in the first service's form, so the
// screenings read every snapshot alike.
#include <ctime>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "quotes/quote_service.h"

class QuoteSourceChooser;
class StockDirectory;

struct SnapshotSettings {
    std::string folder;                       // the program folder, ending with "/"
    std::string date;                         // the date part of the file name (China date)
    QuoteSource source = QuoteSource::kSina;  // which service serviceRoot is
    std::string serviceRoot;
    std::string referer;  // sent with every request; empty sends none
    int batchSize = 50;
    // Told at the end of a run whether it brought quotes; none: nobody.
    QuoteSourceChooser* sources = nullptr;
};

// The program folder, today, and the quote service that sources names now
// (the first service, "[QUOTE_SERVICE]" and "[QUOTE_REFERER]", without one).
SnapshotSettings DefaultSnapshotSettings(QuoteSourceChooser* sources = nullptr);

// folder + "gpdata2/股票监测列表_" + date + ".txt" (a UTF-8 file name).
std::string SnapshotPath(const std::string& folder, const std::string& date);

struct SnapshotResult {
    enum Status { kDone, kCannotWrite, kStopped };
    Status status = kDone;
    int requests = 0;  // requests made
    int failed = 0;    // requests that brought nothing into the file

    // What the user is told (UTF-8): "获取完成" for the log list when done,
    // "gpdata2目录建立文件出错" as a message when the file cannot be written,
    // nothing when stopped.
    std::string Message() const;
};

// Hears of a snapshot on the thread that takes it.
class SnapshotListener {
public:
    virtual ~SnapshotListener() = default;
    // After every request: the requests made and the requests needed.
    virtual void SnapshotProgress(int /*done*/, int /*total*/) {}
    // At the end of a run that was not stopped (SnapshotWorker only).
    virtual void SnapshotEnded(const SnapshotResult& /*result*/) {}
};

// The codes a snapshot asks for: every directory code in directory order,
// lower-cased, except malformed ones (the quote service refuses a whole
// request for one of them).
std::vector<std::string> SnapshotCodes(const StockDirectory& directory);

// Runs the whole snapshot on the calling thread. The file is written whole
// and renamed into place at the end, so a stopped or failed run leaves the
// previous file of the day as it was; nothing is requested when the folder
// cannot be written. A stop request also aborts the request in flight.
SnapshotResult TakeSnapshot(const std::vector<std::string>& codes, const SnapshotSettings& settings,
                            SnapshotListener* listener = nullptr, std::stop_token stop = {});

// One snapshot on a thread of its own, so a window keeps answering during its
// hundred requests. Whoever starts it owns it; destroying it stops the run.
class SnapshotWorker {
public:
    // The codes are taken from directory here, on the calling thread;
    // listener outlives the worker.
    SnapshotWorker(const StockDirectory& directory, SnapshotSettings settings,
                   SnapshotListener* listener);
    ~SnapshotWorker();
    SnapshotWorker(const SnapshotWorker&) = delete;
    SnapshotWorker& operator=(const SnapshotWorker&) = delete;

    // Starts the run (once).
    void Start();
    // Ends the run at once and waits for the thread; the listener hears
    // nothing more.
    void Stop();

private:
    const std::vector<std::string> codes_;
    const SnapshotSettings settings_;
    SnapshotListener* const listener_;
    std::jthread thread_;
};
