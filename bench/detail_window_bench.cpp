// A detail window with a whole day of minutes: one full repaint of the
// standard mode, a repaint after the pointer moved to another minute, and the
// memory one open window takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "base/gbk_text.h"
#include "detail_window/detail_windows.h"
#include "detail_window/stock_detail_window.h"
#include "quotes/minute_series.h"
#include "quotes/quote_manager.h"
#include "tests/support/temp_folder.h"

namespace {

// One quote line per minute of the day, the price wandering around 10.00.
std::string DayOfMinutes(const std::string& code) {
    // Serves only for the time label of each slot, which EnsureSlots has to fill first.
    MinuteSeries labels;
    labels.EnsureSlots();
    std::string answer;
    double amount = 0, volume = 0;
    for (int i = 0; i <= MinuteSeries::kLastLabelledSlot; ++i) {
        // Swings between 9.65 and 10.35, inside the fixed 10.40 and 9.60 of each line.
        const double price = 10 + 0.3 * std::sin(i / 17.0) + 0.05 * std::sin(i * 1.3);
        // A running total, as a day's volume is: every minute adds 10000 to 15000, so it never
        // falls.
        volume += 10000 + 5000 * std::fabs(std::sin(i * 0.7));
        amount = volume * 10;
        char numbers[512];
        std::snprintf(numbers, sizeof numbers,
                      ",10.00,10.00,%.2f,10.40,9.60,%.2f,%.2f,%.0f,%.2f,"
                      "100,9.99,200,9.98,300,9.97,400,9.96,500,9.95,"
                      "600,10.01,700,10.02,800,10.03,900,10.04,1000,10.05,2026-12-16,",
                      price, price, price, volume, amount);
        // The name is converted to GBK, while the rest of the line is plain ASCII. The label gets
        // ":30" to make a full time.
        answer += "var hq_str_" + code + "=\"" + Gbk("浦发银行") + numbers +
                  labels.slots[static_cast<std::size_t>(i)].code + ":30,00\";\n";
    }
    return answer;
}

// A working folder whose settings page names no services: the window lives
// on the quotes it is given.
class DetailBench {
public:
    // The old folder is remembered before the change to the temporary one, and the windows are
    // made only after it, so their relative paths resolve there.
    DetailBench() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(home_.Path());
        DetailWorkerSettings quiet;
        quiet.historyTemplate = "";
        quiet.moneyFlowTemplate = "";
        quiet.publicRoots = PublicRoots{};
        windows_ = std::make_unique<DetailWindows>(quotes_, nullptr, quiet);
    }
    ~DetailBench() {
        // The windows go first, while quotes_ and the temporary folder still exist. The working
        // folder is restored before home_ is destroyed, so the process doesn't stand in a folder
        // being removed.
        windows_.reset();
        std::filesystem::current_path(previous_);
    }

    // Feeds the whole day in before the window opens and returns once the window has caught up
    // with it. The pointer is for use while this DetailBench lives.
    StockDetailWindow* OpenWithDay(const std::string& code) {
        quotes_.Follow(code, nullptr);
        quotes_.Dispatch(DayOfMinutes(code));
        windows_->OpenDetailWindow(code, nullptr);
        StockDetailWindow* window = windows_->OpenWindows().back();
        // The window's state advances while events are processed, so the loop pumps them until the
        // last slot is there; this relies on DayOfMinutes writing a line for that slot.
        while (window->State().LatestIndex() < MinuteSeries::kLastLabelledSlot)
            QApplication::processEvents();
        return window;
    }

private:
    std::filesystem::path previous_;
    TempFolder home_;
    QuoteManager quotes_;
    std::unique_ptr<DetailWindows> windows_;
};

void Render(StockDetailWindow& window, QImage& image) {
    window.render(&image);
    // Keeps the compiler from treating the painted pixels as unused.
    benchmark::DoNotOptimize(image.constBits());
}

void BM_DetailStandardRepaint(benchmark::State& state) {
    DetailBench bench;
    StockDetailWindow* window = bench.OpenWithDay("sh600000");
    // Made once at the window's size, so its allocation stays out of the timing; the premultiplied
    // format is one Qt's raster painter handles quickly.
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) Render(*window, image);
}
BENCHMARK(BM_DetailStandardRepaint)->Unit(benchmark::kMicrosecond);

void BM_DetailHoverRepaint(benchmark::State& state) {
    DetailBench bench;
    StockDetailWindow* window = bench.OpenWithDay("sh600000");
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    int slot = 0;
    for (auto _ : state) {
        // Steps of 7 minutes (0, 7, 14 and so on) put the pointer on another slot each time, so no
        // repaint can profit from an unchanged position.
        slot = (slot + 7) % MinuteSeries::kLastLabelledSlot;
        const PixelRect& r = window->State().Slots()[static_cast<std::size_t>(slot)].rect;
        const QPointF at(r.left, r.top + 20);
        QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent runs the handler before it returns, so the render below already shows the new
        // position; the time covers both.
        QApplication::sendEvent(window, &move);
        Render(*window, image);
    }
}
BENCHMARK(BM_DetailHoverRepaint)->Unit(benchmark::kMicrosecond);

long ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident set in pages; the first is read only to get past it. A
        // failure gives 0.
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    // With pages of 4096 bytes, 1500 pages make 6000 kB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The first window also brings Qt's one-time costs (fonts, glyphs, the button
// skins); the next one is what each further window takes.
void BM_DetailWindowMemory(benchmark::State& state) {
    for (auto _ : state) {
        DetailBench bench;
        const char* codes[] = {"sh600000", "sz000001"};
        long grown[2] = {};
        // Both windows stay open in the same bench, so the second can't reuse memory that the
        // first gave back.
        for (int i = 0; i < 2; ++i) {
            const long before = ResidentKilobytes();
            StockDetailWindow* window = bench.OpenWithDay(codes[i]);
            QImage painted = window->grab().toImage();
            benchmark::DoNotOptimize(painted.constBits());
            // Work still queued by opening and painting runs now, so that its memory is counted as
            // well.
            QApplication::processEvents();
            grown[i] = ResidentKilobytes() - before;
        }
        state.counters["first_window_kB"] = static_cast<double>(grown[0]);
        state.counters["next_window_kB"] = static_cast<double>(grown[1]);
    }
}
// A single iteration, because the one-time costs arise once in a process and a second round would
// no longer show them.
BENCHMARK(BM_DetailWindowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
