// qvmarket: a market simulator that answers like the outside services.
#include <pthread.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include "base/atomic_file.h"
#include "base/gbk_text.h"
#include "quotes/stock_directory.h"
#include "tools/market/day_files.h"
#include "tools/market/market_options.h"
#include "tools/market/market_server.h"
#include "tools/market/replay_day.h"

namespace {

// The files the options ask for; the exit status.
int WriteFiles(const MarketOptions& options, const PriceModel& model) {
    // Errors are gathered instead of returned at once, so one file that fails does not keep the
    // others from being written.
    std::vector<std::string> errors;
    if (!options.writeDirectory.empty() &&
        !WriteFileAtomically(options.writeDirectory, DirectoryText(model.Universe())))
        errors.push_back("cannot write " + options.writeDirectory);
    if (options.writeMonitoring) {
        std::vector<std::string> codes;
        if (!options.monitoringDirectory.empty()) {
            StockDirectory directory;
            directory.Load(options.monitoringDirectory);
            // The codes keep the directory's order.
            for (int i = 0; i < directory.Count(); ++i)
                codes.push_back(GbkAsciiLower(directory.EntryAt(i).code));
            if (codes.empty()) errors.push_back("no stocks in " + options.monitoringDirectory);
        }
        // An empty code list goes to the writer only when no directory was named. A directory that
        // was named but gave no stocks has already been reported, and must not turn into a file of
        // the whole market.
        if (options.monitoringDirectory.empty() || !codes.empty())
            errors.push_back(WriteMonitoringDay(model, options.writeMonitoring->folder,
                                                options.writeMonitoring->date,
                                                options.compressMonitoring, codes));
    }
    if (options.writeSnapshot)
        errors.push_back(
            WriteSnapshotDay(model, options.writeSnapshot->folder, options.writeSnapshot->date));
    int status = 0;
    for (const std::string& error : errors) {
        // The writers' results are pushed without a look, so an empty text here means success.
        if (error.empty()) continue;
        std::fprintf(stderr, "qvmarket: %s\n", error.c_str());
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    MarketOptions options;
    const std::string error =
        ParseMarketOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!error.empty() || options.help) {
        if (!error.empty()) std::fprintf(stderr, "qvmarket: %s\n", error.c_str());
        // Usage that was asked for goes to stdout with status 0; after an error it goes to stderr
        // with status 2.
        std::fputs(MarketUsage(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    const StockUniverse universe(options.seed);
    const PriceModel model(universe, options.scenes);
    // Writing files ends the program here, before a replay is loaded or a port opened.
    if (WritesFiles(options)) return WriteFiles(options, model);
    ReplayDay replay;
    if (!options.replay.empty()) {
        const std::string failure = replay.Load(options.replay, universe);
        if (!failure.empty()) {
            std::fprintf(stderr, "qvmarket: %s\n", failure.c_str());
            return 1;
        }
        // The day plays from its first minute, in real time, unless told otherwise.
        if (!options.time) options.time = replay.FirstMoment();
        // Without this a speed of 0 would make ClockOf return a clock fixed at the first minute,
        // and the day would not move.
        if (options.speed <= 0) options.speed = 1;
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; a
    // client that hangs up must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server and the stopper exist, because new threads inherit the mask. A
    // thread that left these signals open could take one with its default action and end the
    // process without a Stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The server keeps pointing at replay, which therefore has to live in main until Run has
    // returned and the stopper is joined.
    MarketServer server(options, model, options.replay.empty() ? nullptr : &replay);
    const int port = server.Bind();
    if (port < 0) {
        std::fprintf(stderr, "qvmarket: cannot listen on 127.0.0.1:%d or open the log\n",
                     options.port);
        return 1;
    }
    std::printf("qvmarket listening on http://127.0.0.1:%d\n", port);
    // Stdout is buffered in blocks when it is a pipe, so a program waiting to read the port would
    // otherwise not see the line yet.
    std::fflush(stdout);
    std::atomic<bool> signalled{false};
    std::thread stopper([&server, &stopSignals, &signalled] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // Set before Stop, so that main, once Run returns because of it, already sees true and
        // sends no second signal.
        signalled = true;
        server.Stop();
    });
    server.Run();
    // SIGTERM is blocked, so it stays pending until sigwait takes it instead of ending the
    // process. Without it the join would wait for a signal from outside.
    if (!signalled) kill(getpid(), SIGTERM);  // wakes the stopper when Run ended by itself
    stopper.join();
    return 0;
}
