// From nothing to a painted main window with a watchlist of 100 stocks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <filesystem>

#include "detail_window/detail_opener.h"
#include "quotes/quote_manager.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"
#include "watchlist_window/main_window.h"

namespace {

// The list alternates between the two markets: i = 1 writes sz000002#N1#9.00#11.00# and i = 2
// writes sh600002#N2#9.00#11.00#.
void WriteWatchlist(const TempFolder& home) {
    std::string list = "[gp_list_begin]\r\n";
    char line[64];
    for (int i = 0; i < 100; ++i) {
        std::snprintf(line, sizeof line, "%s%06d#N%d#9.00#11.00#\r\n", i % 2 == 0 ? "sh" : "sz",
                      i % 2 == 0 ? 600000 + i : 1 + i, i);
        list += line;
    }
    home.Write("gplist.ini", list + "[gp_list_end]\r\n");
    // Nothing listens there: the poll's request fails at once.
    home.Write("data/config.ini", "[QUOTE_SERVICE]\r\nhttp://127.0.0.1:9\r\n");
}

void BM_MainWindowFirstPaint(benchmark::State& state) {
    TempFolder home;
    WriteWatchlist(home);
    const auto previous = std::filesystem::current_path();
    // The files were written under relative names in this folder, so the switch has to come before
    // the first window is built.
    std::filesystem::current_path(home.Path());
    StockDirectory directory;
    // Both overrides are empty, so the window gets a service to refer to without any detail window
    // being opened.
    struct : DetailWindowService {
        void OpenDetailWindow(const std::string&, DetailOpener*) override {}
        void OpenKlineWindow(const std::string&, DetailOpener*) override {}
    } noDetailWindows;
    for (auto _ : state) {
        // Declared before the window and therefore destroyed after it, in every pass.
        QuoteManager quotes;
        MainWindow window(MainWindowParts{directory, quotes, noDetailWindows, nullptr, {}});
        window.show();
        // grab() paints the widget at once, so the pass needs no turn of the event loop.
        const QImage painted = window.grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
    }
    // The working directory belongs to the whole process, so it is put back for the benchmarks
    // that run later.
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_MainWindowFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to precede the QApplication, which picks its platform plugin when constructed. A value
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
