// The drawn K-line chart: a full repaint of 250 days with its three panes,
// and the time from opening a chart whose days are in the disk cache to its
// first painted frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <cmath>
#include <filesystem>

#include "detail_window/kline_view.h"
#include "detail_window/kline_window.h"
#include "kline/kline_cache.h"
#include "tests/support/temp_folder.h"

namespace {

// Days wandering around 10 yuan, a little different each.
std::vector<KlineBar> Days(int count) {
    std::vector<KlineBar> bars;
    for (int i = 0; i < count; ++i) {
        const double close = 10 + 2 * std::sin(i / 40.0) + 0.3 * std::sin(i * 1.7);
        const double open = close - 0.2 * std::sin(i * 2.3);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2000 + i / 300, 1 + i / 25 % 12,
                      1 + i % 25);
        bars.push_back({date, open, std::max(open, close) + 0.15, std::min(open, close) - 0.15,
                        close, 1e6 + 3e5 * std::sin(i * 0.9), 1e7});
    }
    return bars;
}

void BM_KlineRepaint250Days(benchmark::State& state) {
    KlineView view;
    view.resize(820, 520);
    view.SetBars(Days(2000), KlinePeriod::Day);
    // Three pixels a bar: 250 bars across the plot.
    while (view.Viewport().Pitch() > 3) {
        QKeyEvent zoomOut(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&view, &zoomOut);
    }
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["bars"] = view.Viewport().Last() - view.Viewport().First() + 1;
}
BENCHMARK(BM_KlineRepaint250Days)->Unit(benchmark::kMicrosecond);

void BM_KlineOpenedFromCache(benchmark::State& state) {
    const auto previous = std::filesystem::current_path();
    TempFolder home;
    std::filesystem::current_path(home.Path());
    // A cache written far in the future is fresh: nothing is asked.
    KlineCache().Write("sh600000", KlinePeriod::Day, PriceAdjust::Forward,
                       {Days(2000), "2099-01-01 00:00"});
    KlineLoaderSettings settings;
    settings.history.roots = KlineRoots{};
    for (auto _ : state) {
        KlineWindow window("sh600000", nullptr, settings);
        window.ShowAt(QPoint(0, 0));
        while (window.View()->Bars().empty()) QApplication::processEvents();
        QImage painted = window.grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_KlineOpenedFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
