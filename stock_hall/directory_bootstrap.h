#pragma once
// A stock directory built from the quote service, for users without an update
// server (whose data/gpid.dat never comes): every code of the listed ranges is
// asked for, 200 a request, and the codes that come back with a name are
// written to data/gpid.dat (code TAB name TAB, no industries) whole, in the
// order asked. Nothing is written unless every request was answered.
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "quotes/market_pass.h"

struct BootstrapSettings {
    std::string path;         // the directory file to write
    MarketPassSettings pass;  // the quote service and the batches asked
};

// data/gpid.dat of the working folder and the market pass's defaults.
BootstrapSettings DefaultBootstrapSettings();

// Every code of the listed ranges, in order: sh600000-sh605999,
// sh688000-sh689999, sz000001-sz003999, sz300001-sz301999.
std::vector<std::string> BootstrapCodes();

struct BootstrapResult {
    enum Status { kDone, kNoAnswer, kCannotWrite, kStopped };
    Status status = kDone;
    int stocks = 0;  // entries written
};

class BootstrapListener {
public:
    virtual ~BootstrapListener() = default;
    // After each answered request: requests answered and requests needed.
    virtual void BootstrapProgress(int done, int total) = 0;
    // At the end of a run that was not stopped.
    virtual void BootstrapEnded(const BootstrapResult& result) = 0;
};

// The whole run on the calling thread; a stop request ends it at once and
// writes nothing.
BootstrapResult BuildDirectory(const BootstrapSettings& settings, BootstrapListener* listener,
                               std::stop_token stop = {});

// The run on a thread of its own. Whoever starts it owns it; destroying it
// stops the run.
class DirectoryBootstrap {
public:
    // listener outlives the object; it is called on the run's thread.
    DirectoryBootstrap(BootstrapSettings settings, BootstrapListener& listener);
    ~DirectoryBootstrap();
    DirectoryBootstrap(const DirectoryBootstrap&) = delete;
    DirectoryBootstrap& operator=(const DirectoryBootstrap&) = delete;

    // Starts the run (once).
    void Start();
    // Ends the run at once and waits for its thread; the listener hears
    // nothing more.
    void Stop();

private:
    const BootstrapSettings settings_;
    BootstrapListener& listener_;
    std::jthread thread_;
};
