#pragma once
// The small floating window of one stock: a caption bar, the figures, the
// intraday chart, the order book and the money flow, in three display modes.
// It follows its code in the quote manager and runs a worker of its own (the
// day's minutes once, then the money flow); both hand their data over through
// the bridges. What it shows is computed by the core (DetailState,
// ComputePanel); the window lays out, paints and forwards the user's actions.
//
// "Ｋ" shows the drawn K-line window below it; that window's "图片" shows the
// chart picture window there instead.
//
// Closing it ("×", after 100 ms, or a close request) removes its K-line and
// chart picture windows, stops its worker and detaches it from the quote manager.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "detail_window/detail_layout.h"
#include "detail_window/detail_state.h"
#include "detail_window/detail_window_bridge.h"
#include "detail_window/detail_worker.h"
#include "detail_window/display_mode.h"
#include "detail_window/window_drag.h"
#include "kline/kline_loader.h"

class ChartImageWindow;
class DetailOpener;
class KlineWindow;
class OwnerDrawButton;
class QMenu;
class QAction;
class QuoteManager;

class StockDetailWindow : public QWidget {
    Q_OBJECT
public:
    // "加": adds a code to the watchlist (the add-stock dialog of the main window).
    using AddStockCallback = std::function<void(const std::string& code)>;
    // "记一笔交易" of the window's context menu: records a trade of a code.
    using RecordTradeCallback = std::function<void(const std::string& code)>;
    enum class TopMostFlag { Unset, Top, Bottom };

    // Sized for the standard mode of key's code and centred; shown by the
    // first Reload. opener (may be none) gets the mouse wheel and must
    // outlive the window or be forgotten (ForgetOpener).
    StockDetailWindow(const std::string& key, QuoteManager& quotes, AddStockCallback addStock,
                      DetailOpener* opener, DetailWorkerSettings workerSettings = {},
                      QWidget* parent = nullptr, KlineLoaderSettings klineSettings = {});
    ~StockDetailWindow() override;

    // Clears and refills the window for its key: follows the code, applies
    // the display options of data/opt.ini, shows the window the first time.
    void Reload();
    // Stops the worker (at once, also mid-request) and starts a new one.
    void RestartWorker();
    void SetDisplayMode(DisplayMode mode);
    // Shows the chart picture window below this one (made the first time).
    void ShowChartImage();
    // "Ｋ": the drawn K-line window below this one (made the first time), in
    // place of the pictures.
    void ShowKline();
    // The K-line window's "图片": the pictures in its place.
    void ShowPictures();
    // Places the buttons and the minute slots for the current size and mode.
    void LayoutSlots();
    // Shows, makes top-most (raises only under Wayland) and activates the
    // window, as when it is opened again.
    void BringToFront();
    void ForgetOpener() { opener_ = nullptr; }
    // A right click offers "记一笔交易..." while a callback is set.
    void SetRecordTrade(RecordTradeCallback recordTrade) { recordTrade_ = std::move(recordTrade); }

    // From the bridges, on this window's thread; generation tells data made
    // for an earlier key, which is dropped.
    void ApplySeriesUpdate(int generation, const SeriesUpdate& update);
    void ApplyHistory(int generation, const MinuteSeries& history, DataSource source);
    void ApplyMoneyFlow(int generation, const MoneyFlow& flow, DataSource source);
    void ApplyMoneyFlowUnavailable(int generation);

    const DetailState& State() const { return state_; }
    DisplayMode Mode() const { return mode_; }
    TopMostFlag TopMost() const { return topMost_; }
    QString CaptionText() const;
    // The money-flow note at the right end of the caption bar ("" for none).
    QString CaptionNote() const;
    int HoverSlot() const { return hoverSlot_; }
    const DetailOpener* Opener() const { return opener_; }
    const DetailWindowListener* Listener() const { return &seriesBridge_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateButtons();
    void CreateMenus();
    void PopUpMenu(QMenu* menu, DetailButton below);
    void SetTopMost(bool on);
    void TrackHover(QPoint pointer);
    void CheckPointerLeft();
    void DataChanged();
    void PlaceChartWindow();
    // The newest quote to the K-line window, for today's bar.
    void ForwardQuote();
    // Removes the chart picture window, stops the worker, leaves the manager.
    void Shut();
    PixelRect Client() const;

    QuoteManager& quotes_;
    AddStockCallback addStock_;
    RecordTradeCallback recordTrade_;
    DetailOpener* opener_;
    const DetailWorkerSettings workerSettings_;
    const KlineLoaderSettings klineSettings_;
    std::string key_;
    DetailState state_;
    DisplayMode mode_ = DisplayMode::Standard;
    TopMostFlag topMost_ = TopMostFlag::Unset;
    bool showChart_ = false;
    bool firstShow_ = true;
    bool initialised_ = false;
    int generation_ = 0;
    int hoverSlot_ = -1;
    std::optional<QPoint> pointer_;

    DetailSeriesBridge seriesBridge_{this};
    std::unique_ptr<DetailWorkerBridge> workerBridge_;
    std::unique_ptr<DetailWorker> worker_;
    QPointer<ChartImageWindow> chartWindow_;
    QPointer<KlineWindow> klineWindow_;
    std::array<OwnerDrawButton*, kDetailButtonCount> buttons_{};
    QMenu* topMenu_ = nullptr;
    QMenu* showMenu_ = nullptr;
    QAction* onTopAction_ = nullptr;
    QAction* notOnTopAction_ = nullptr;
    std::array<QAction*, 3> modeActions_{};  // minimal, compact, standard
    WindowDrag drag_{this};
    QTimer closeTimer_;  // 2: "×", 100 ms
    QTimer hoverTimer_;  // 4: the pointer left the window, 200 ms
    QTimer focusTimer_;  // 5: foreground and focus after a reload, 600 ms
};
