#pragma once
// The application's detail-window service: opens the detail windows and owns
// them until they close. A window already open for the key's code is brought
// to the front instead, unless the opener always opens new windows.
#include <QPointer>
#include <string>
#include <vector>

#include "detail_window/detail_opener.h"
#include "detail_window/detail_worker.h"
#include "detail_window/stock_detail_window.h"

class QuoteManager;

class DetailWindows : public DetailWindowService {
public:
    // quotes outlives the service; addStock serves the windows' "加".
    DetailWindows(QuoteManager& quotes, StockDetailWindow::AddStockCallback addStock,
                  DetailWorkerSettings workerSettings = {}, KlineLoaderSettings klineSettings = {});
    // Closes every window that is still open.
    ~DetailWindows() override;
    DetailWindows(const DetailWindows&) = delete;
    DetailWindows& operator=(const DetailWindows&) = delete;

    void OpenDetailWindow(const std::string& key, DetailOpener* opener) override;
    void OpenKlineWindow(const std::string& key, DetailOpener* opener) override;

    // Every window opened from now on offers "记一笔交易..." through recordTrade.
    void SetRecordTrade(StockDetailWindow::RecordTradeCallback recordTrade) {
        recordTrade_ = std::move(recordTrade);
    }

    // The windows open now, oldest first.
    std::vector<StockDetailWindow*> OpenWindows() const;
    // An opener that goes away before its windows: they keep their place in
    // no list and ignore the wheel from then on.
    void ForgetOpener(const DetailOpener* opener);

private:
    // The window opened or raised for key.
    StockDetailWindow* Open(const std::string& key, DetailOpener* opener);

    QuoteManager& quotes_;
    StockDetailWindow::AddStockCallback addStock_;
    StockDetailWindow::RecordTradeCallback recordTrade_;
    DetailWorkerSettings workerSettings_;
    KlineLoaderSettings klineSettings_;
    // A window deletes itself when it closes; its pointer here then goes null.
    std::vector<QPointer<StockDetailWindow>> windows_;
};
