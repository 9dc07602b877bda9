/*
 * Opens detail windows or raises the one already open for a key. Both public calls go through
 * Open, which drops closed windows from windows_, searches the rest, and creates a window only
 * when none is raised. Because windows close on their own, the other methods must expect null
 * pointers in the list.
 */
#include "detail_window/detail_windows.h"

#include <algorithm>

#include "quotes/quote_manager.h"

DetailWindows::DetailWindows(QuoteManager& quotes, StockDetailWindow::AddStockCallback addStock,
                             DetailWorkerSettings workerSettings, KlineLoaderSettings klineSettings)
    : quotes_(quotes),
      addStock_(std::move(addStock)),
      workerSettings_(std::move(workerSettings)),
      klineSettings_(std::move(klineSettings)) {}

DetailWindows::~DetailWindows() {
    // A window that closed by itself has left a null pointer, and deleting null does nothing.
    for (const QPointer<StockDetailWindow>& window : windows_) delete window.data();
}

void DetailWindows::OpenDetailWindow(const std::string& key, DetailOpener* opener) {
    Open(key, opener);
}

void DetailWindows::OpenKlineWindow(const std::string& key, DetailOpener* opener) {
    // Open returns a window on every path, raised or new, so the result needs no null test.
    Open(key, opener)->ShowKline();
}

StockDetailWindow* DetailWindows::Open(const std::string& key, DetailOpener* opener) {
    // Must come before the search, which dereferences the entries without testing them.
    std::erase_if(windows_, [](const QPointer<StockDetailWindow>& window) { return !window; });
    if (opener == nullptr || !opener->AlwaysOpensNewWindow()) {
        if (const DetailWindowListener* open = quotes_.FindDetailWindow(key)) {
            for (const QPointer<StockDetailWindow>& window : windows_) {
                // The manager knows only listeners, so the window is found by comparing addresses.
                // If none matches, a new one is made below.
                if (window->Listener() != open) continue;
                window->BringToFront();
                return window.data();
            }
        }
    }
    auto* window = new StockDetailWindow(key, quotes_, addStock_, opener, workerSettings_, nullptr,
                                         klineSettings_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetRecordTrade(recordTrade_);
    // Appending keeps the list in opening order, which OpenWindows passes on.
    windows_.emplace_back(window);
    window->Reload();
    window->RestartWorker();
    return window;
}

std::vector<StockDetailWindow*> DetailWindows::OpenWindows() const {
    std::vector<StockDetailWindow*> open;
    for (const QPointer<StockDetailWindow>& window : windows_)
        if (window) open.push_back(window.data());
    return open;
}

void DetailWindows::ForgetOpener(const DetailOpener* opener) {
    // Entries closed since the last Open are still listed, hence the null test.
    for (const QPointer<StockDetailWindow>& window : windows_)
        if (window && window->Opener() == opener) window->ForgetOpener();
}
