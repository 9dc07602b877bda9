#pragma once
// The ticker "小窗": a small window that stays on top of the others and shows
// the stocks the user chose, one line each or one at a time in turn, with
// price and change. On X11 it is frameless and dragged by its body (sized at
// its bottom-right corner); elsewhere (Wayland, where a window cannot keep
// itself on top) it is an ordinary small window. A click opens the stock's
// detail window; with click-through on, clicks go to the window below and the
// tray's entry turns it off. Its stocks, place, size and ways are kept in
// data/ticker.ini. Prices come from the main window's quote signals.
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <map>
#include <string>

#include "base/ticker_options.h"
#include "detail_window/window_drag.h"
#include "quotes/stock_quote.h"

class DetailWindowService;
class QuoteManager;

struct TickerSettings {
    std::chrono::milliseconds cycleInterval{4000};  // one stock at a time: the next after this
    std::chrono::milliseconds saveDelay{500};       // a place is saved once the dragging stops
};

class TickerWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLineHeight = 18;

    TickerWindow(QuoteManager& quotes, DetailWindowService& detailWindows,
                 TickerSettings settings = {});
    ~TickerWindow() override;

    // A stored quote (the quote signals').
    void ApplyQuote(const std::string& code, const StockQuote& quote);
    // The stock goes in (and the window opens) or out.
    void ToggleCode(const std::string& code);
    bool Shows(const std::string& code) const;
    // Stocks no longer polled (deleted from the watchlist) go out.
    void KeepPolledCodes();

    // Shown or closed by the user; kept for the next start.
    void SetOpen(bool open);
    bool IsOpen() const { return options_.open; }
    void SetCycling(bool cycling);
    void SetClickThrough(bool on);
    bool ClickThrough() const { return options_.clickThrough; }
    // The stocks shown now: all of them, or the current one when cycling.
    std::vector<std::string> ShownCodes() const;

Q_SIGNALS:
    void OpenChanged(bool open);
    void ClickThroughChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The quote the manager has stored for code already, if any.
    void TakeStoredQuote(const std::string& code);
    void ApplyFlags();
    void Save() const;
    void NoteGeometry();
    void FitHeight();
    void NextStock();
    bool InSizeCorner(QPoint at) const;
    void OpenStockAt(QPoint at);

    QuoteManager& quotes_;
    DetailWindowService& detailWindows_;
    TickerSettings settings_;
    TickerOptions options_;
    std::map<std::string, StockQuote> latest_;
    int current_ = 0;  // the stock shown when cycling
    QTimer cycle_;
    QTimer saveGeometry_;
    WindowDrag drag_{this};
    QPoint pressAt_;
    bool pressed_ = false;
};
