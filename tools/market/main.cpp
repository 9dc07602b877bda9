// qvmarket: a market simulator that answers like the outside services.
#include <pthread.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include "base/atomic_file.h"
#include "tools/market/market_options.h"
#include "tools/market/market_server.h"

int main(int argc, char** argv) {
    MarketOptions options;
    const std::string error =
        ParseMarketOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!error.empty() || options.help) {
        if (!error.empty()) std::fprintf(stderr, "qvmarket: %s\n", error.c_str());
        std::fputs(MarketUsage(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    const StockUniverse universe(options.seed);
    if (!options.writeDirectory.empty()) {
        if (WriteFileAtomically(options.writeDirectory, DirectoryText(universe))) return 0;
        std::fprintf(stderr, "qvmarket: cannot write %s\n", options.writeDirectory.c_str());
        return 1;
    }
    const PriceModel model(universe);

    // SIGINT and SIGTERM are taken by one thread that stops the server; a
    // client that hangs up must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    MarketServer server(options, model);
    const int port = server.Bind();
    if (port < 0) {
        std::fprintf(stderr, "qvmarket: cannot listen on 127.0.0.1:%d or open the log\n",
                     options.port);
        return 1;
    }
    std::printf("qvmarket listening on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);
    std::atomic<bool> signalled{false};
    std::thread stopper([&server, &stopSignals, &signalled] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        server.Stop();
    });
    server.Run();
    if (!signalled) kill(getpid(), SIGTERM);  // wakes the stopper when Run ended by itself
    stopper.join();
    return 0;
}
