/*
 * Turns calls from data producers into posts that run the window's Apply methods. Each lambda
 * captures the window pointer, the generation and the data by value, not the bridge or the
 * caller's references, so neither has to last until the post runs.
 */
#include "detail_window/detail_window_bridge.h"

#include "detail_window/stock_detail_window.h"
#include "ui_common/post_to_gui.h"

void DetailSeriesBridge::UpdateFromSeries(const MinuteSeries& series, int flag) {
    // The generation is read now, not when the post runs, so a later SetGeneration cannot relabel
    // this copy.
    PostToGui(window_, [window = window_, generation = generation_.load(),
                        update = CopySeriesUpdate(series, flag)] {
        window->ApplySeriesUpdate(generation, update);
    });
}

void DetailWorkerBridge::HistoryDownloaded(const MinuteSeries& history, DataSource source) {
    PostToGui(window_, [window = window_, generation = generation_, history, source] {
        window->ApplyHistory(generation, history, source);
    });
}

void DetailWorkerBridge::MoneyFlowRead(const MoneyFlow& flow, DataSource source) {
    PostToGui(window_, [window = window_, generation = generation_, flow, source] {
        window->ApplyMoneyFlow(generation, flow, source);
    });
}

void DetailWorkerBridge::MoneyFlowUnavailable() {
    PostToGui(window_, [window = window_, generation = generation_] {
        window->ApplyMoneyFlowUnavailable(generation);
    });
}
