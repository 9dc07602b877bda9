// A whole market's monitoring day (every stock of qvmarket's market, 242
// minutes each: about 1.3 million quote lines in the service's form, as the
// simulator's minute collector writes them) loaded into a minute library,
// from the plain file and from the compressed one; the reading alone of each
// for comparison; the compressing; and the low-drop screening over one day
// and over twenty.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/low_drop_screening.h"
#include "analysis/minute_library.h"
#include "common/compressed_lines_file.h"
#include "common/line_source.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"
#include "tools/market/day_files.h"

namespace {

struct MonitoringDay {
    TempFolder folder;
    StockDirectory directory;
    std::string path, compressedPath;
    double bytes = 0, compressedBytes = 0;
};

bool Compress(const std::string& from, const std::string& to) {
    LineSource lines;
    CompressedLinesFile file(to);
    if (!lines.Open(from)) return false;
    for (std::string_view line; lines.Next(line);) file.Add(line);
    return file.Commit();
}

// Written once by the simulator's minute collector: the market's directory
// and its day, stock by stock in directory order; and the day compressed.
const MonitoringDay& Day() {
    static const std::unique_ptr<MonitoringDay> day = [] {
        auto made = std::make_unique<MonitoringDay>();
        const StockUniverse universe(1);
        const PriceModel model(universe);
        made->directory.Load(made->folder.Write("gpid.dat", DirectoryText(universe)));
        if (!WriteMonitoringDay(model, made->folder.Path(), "20261216").empty()) std::abort();
        made->path = made->folder / MonitoringFileName("20261216");
        made->compressedPath = made->path + ".zst";
        if (!Compress(made->path, made->compressedPath)) std::abort();
        made->bytes = static_cast<double>(std::filesystem::file_size(made->path));
        made->compressedBytes =
            static_cast<double>(std::filesystem::file_size(made->compressedPath));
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

constexpr double kMiB = 1024.0 * 1024.0;

void LoadDay(benchmark::State& state, const std::string& path, double fileBytes) {
    const MonitoringDay& day = Day();
    double resident = 0;
    int loaded = 0;
    for (auto _ : state) {
        const double residentBefore = Resident();
        auto library = std::make_unique<MinuteLibrary>();
        library->ResetWithDirectory(day.directory);
        library->AddFile(path);
        state.PauseTiming();
        resident = Resident() - residentBefore;
        loaded = 0;
        for (int i = 0; i < library->SeriesCount(); ++i)
            loaded += library->Series(i).Filled() == kLabelledMinutes ? 1 : 0;
        library.reset();
        malloc_trim(0);  // the next pass starts from a heap given back
        state.ResumeTiming();
    }
    state.counters["file_MiB"] = fileBytes / kMiB;
    state.counters["added_MiB"] = resident / kMiB;
    state.counters["full_stocks"] = loaded;
}

void BM_LoadMonitoringDay(benchmark::State& state) {
    LoadDay(state, Day().path, Day().bytes);
}
BENCHMARK(BM_LoadMonitoringDay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadCompressedDay(benchmark::State& state) {
    LoadDay(state, Day().compressedPath, Day().compressedBytes);
}
BENCHMARK(BM_LoadCompressedDay)->Unit(benchmark::kMillisecond)->Iterations(3);

// The file read and cut into lines, nothing kept: the floor under the load.
void ReadLines(benchmark::State& state, const std::string& path) {
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        LineSource source;
        source.Open(path);
        for (std::string_view line; source.Next(line);) ++lines;
    }
    state.counters["lines"] = static_cast<double>(lines);
}

void BM_ReadMonitoringLines(benchmark::State& state) {
    ReadLines(state, Day().path);
}
BENCHMARK(BM_ReadMonitoringLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadCompressedLines(benchmark::State& state) {
    ReadLines(state, Day().compressedPath);
}
BENCHMARK(BM_ReadCompressedLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// A finished day packed and compressed, as the recorder keeps it.
void BM_CompressMonitoringDay(benchmark::State& state) {
    const MonitoringDay& day = Day();
    const std::string target = day.folder / "again.txt.zst";
    for (auto _ : state) Compress(day.path, target);
    state.counters["compressed_MiB"] =
        static_cast<double>(std::filesystem::file_size(target)) / kMiB;
}
BENCHMARK(BM_CompressMonitoringDay)->Unit(benchmark::kMillisecond)->Iterations(1);

// 老鼠仓检测 over the day.
void BM_ScreenLowDropsOfDay(benchmark::State& state) {
    const MonitoringDay& day = Day();
    MinuteLibrary library;
    library.ResetWithDirectory(day.directory);
    library.AddFile(day.path);
    for (auto _ : state) benchmark::DoNotOptimize(ScreenInsiderDrops(library).picks.size());
}
BENCHMARK(BM_ScreenLowDropsOfDay)->Unit(benchmark::kMillisecond);

// 方法1 over twenty loaded days (the same day twenty times over).
void BM_ScreenLowDropsOfTwentyDays(benchmark::State& state) {
    const MonitoringDay& day = Day();
    std::vector<std::unique_ptr<MinuteLibrary>> days;
    const double residentBefore = Resident();
    for (int i = 0; i < 20; ++i) {
        days.push_back(std::make_unique<MinuteLibrary>());
        days.back()->ResetWithDirectory(day.directory);
        days.back()->AddFile(day.compressedPath);
    }
    state.counters["days_MiB"] = (Resident() - residentBefore) / kMiB;
    for (auto _ : state) {
        std::size_t picks = 0;
        for (const auto& library : days) picks += ScreenLowDrops(*library).picks.size();
        benchmark::DoNotOptimize(picks);
    }
}
BENCHMARK(BM_ScreenLowDropsOfTwentyDays)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
