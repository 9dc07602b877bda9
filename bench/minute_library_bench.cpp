// A whole market's monitoring day (every stock of qvmarket's market, 242
// minutes each: about 1.3 million quote lines in the service's form, as the
// simulator's minute collector writes them) loaded into a minute library; the
// reading alone for comparison; and the low-drop screening over the day.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/line_stream.h"
#include "analysis/low_drop_screening.h"
#include "analysis/minute_library.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"
#include "tools/market/day_files.h"

namespace {

struct MonitoringDay {
    TempFolder folder;
    StockDirectory directory;
    std::string path;
    double bytes = 0;
};

// Written once by the simulator's minute collector: the market's directory
// and its day, stock by stock in directory order.
const MonitoringDay& Day() {
    static const std::unique_ptr<MonitoringDay> day = [] {
        auto made = std::make_unique<MonitoringDay>();
        const StockUniverse universe(1);
        const PriceModel model(universe);
        made->directory.Load(made->folder.Write("gpid.dat", DirectoryText(universe)));
        if (!WriteMonitoringDay(model, made->folder.Path(), "20261216").empty()) std::abort();
        made->path = made->folder / MonitoringFileName("20261216");
        made->bytes = static_cast<double>(std::filesystem::file_size(made->path));
        return made;
    }();
    return *day;
}

// Bytes of the process in memory.
double Resident() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Bytes handed out by malloc: the series and their records, not the text.
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

constexpr double kMiB = 1024.0 * 1024.0;

void BM_LoadMonitoringDay(benchmark::State& state) {
    const MonitoringDay& day = Day();
    double resident = 0, heap = 0, text = 0;
    int loaded = 0;
    for (auto _ : state) {
        const double residentBefore = Resident(), heapBefore = HeapInUse();
        auto library = std::make_unique<MinuteLibrary>();
        library->ResetWithDirectory(day.directory);
        library->AddFile(day.path);
        state.PauseTiming();
        resident = Resident() - residentBefore;
        heap = HeapInUse() - heapBefore;
        text = static_cast<double>(library->TextBytes());
        loaded = 0;
        for (int i = 0; i < library->SeriesCount(); ++i)
            loaded += library->Series(i).Filled() == kLabelledMinutes ? 1 : 0;
        library.reset();
        malloc_trim(0);  // the next pass starts from a heap given back
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = day.bytes / kMiB;
    state.counters["added_MiB"] = resident / kMiB;
    state.counters["records_MiB"] = heap / kMiB;
    state.counters["text_MiB"] = text / kMiB;
    state.counters["full_stocks"] = loaded;
}
BENCHMARK(BM_LoadMonitoringDay)->Unit(benchmark::kMillisecond)->Iterations(3);

// The file read and cut into lines, nothing kept: the floor under the load.
void BM_ReadMonitoringLines(benchmark::State& state) {
    const MonitoringDay& day = Day();
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        LineStream stream;
        stream.Open(day.path);
        for (std::string_view line; stream.Next(line);) ++lines;
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReadMonitoringLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// 老鼠仓检测 over the day: every figure read back from the stored text.
void BM_ScreenLowDropsOfDay(benchmark::State& state) {
    const MonitoringDay& day = Day();
    MinuteLibrary library;
    library.ResetWithDirectory(day.directory);
    library.AddFile(day.path);
    for (auto _ : state) benchmark::DoNotOptimize(ScreenInsiderDrops(library).picks.size());
}
BENCHMARK(BM_ScreenLowDropsOfDay)->Unit(benchmark::kMillisecond);

}  // namespace
