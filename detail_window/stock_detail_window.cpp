/*
 * Runs one stock's detail window: it feeds quotes and worker results into state_, lays out and
 * paints what that state yields, and keeps the K-line or picture window attached below its frame.
 * Reload switches to key_ and raises generation_; RestartWorker must come after it, because the
 * new bridge is stamped with that number. Data then enters through the Apply methods, which drop
 * other generations and pass through DataChanged to the title, the K-line window and a repaint.
 * Closing and destruction both end in Shut.
 */
#include "detail_window/stock_detail_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <ctime>

#include "base/display_settings.h"
#include "base/text_utils.h"
#include "detail_window/chart_image_window.h"
#include "detail_window/detail_key.h"
#include "detail_window/detail_opener.h"
#include "detail_window/detail_painter.h"
#include "detail_window/kline_window.h"
#include "detail_window/panel_figure.h"
#include "quotes/quote_manager.h"
#include "ui_common/display_settings_dialog.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/options_signals.h"
#include "ui_common/owner_draw_button.h"

namespace {

constexpr int kCloseDelayMs = 100;
constexpr int kHoverCheckMs = 200;
constexpr int kFocusDelayMs = 600;
constexpr QSize kChartPictureSize{556, 322};

// The same index picks an entry here and an action in modeActions_, so both need the same length
// and order; a fourth mode must be added to each.
struct ModeEntry {
    const char* text;
    DisplayMode mode;
};
// The first entries of menu "显", in the order of modeActions_.
constexpr ModeEntry kModeEntries[] = {{"最小模式", DisplayMode::Minimal},
                                      {"紧凑模式", DisplayMode::Compact},
                                      {"标准模式", DisplayMode::Standard}};

}  // namespace

StockDetailWindow::StockDetailWindow(const std::string& key, QuoteManager& quotes,
                                     AddStockCallback addStock, DetailOpener* opener,
                                     DetailWorkerSettings workerSettings, QWidget* parent,
                                     KlineLoaderSettings klineSettings)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      quotes_(quotes),
      addStock_(std::move(addStock)),
      opener_(opener),
      workerSettings_(std::move(workerSettings)),
      klineSettings_(std::move(klineSettings)),
      key_(key) {
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // client area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    CreateButtons();
    CreateMenus();
    // The close runs from the event loop after the click handler has returned; a second click
    // within the delay only starts the wait again.
    closeTimer_.setSingleShot(true);
    closeTimer_.setInterval(kCloseDelayMs);
    connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
    // The name in the caption and the title as the look shows it.
    connect(&OptionsSignals::Instance(), &OptionsSignals::LookChanged, this,
            &StockDetailWindow::DataChanged);
    hoverTimer_.setInterval(kHoverCheckMs);
    connect(&hoverTimer_, &QTimer::timeout, this, &StockDetailWindow::CheckPointerLeft);
    focusTimer_.setSingleShot(true);
    focusTimer_.setInterval(kFocusDelayMs);
    connect(&focusTimer_, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
        setFocus();
    });

    // The key is set, so the size of an index applies from the start.
    const WindowSize size = WindowSizeOf(mode_, IsIndexCode(DetailKeyCode(key_)));
    resize(size.width, size.height);
    // The top-left corner that brings the two middles together: on a 1920x1080 area at the origin,
    // a 400x300 window goes to (959 - 199, 539 - 149) = (760, 390).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    initialised_ = true;
    LayoutSlots();
}

StockDetailWindow::~StockDetailWindow() {
    Shut();
}

void StockDetailWindow::CreateButtons() {
    struct Look {
        const char* caption;
        const char* tooltip;
        const char* name;
    };
    // In the order of DetailButton: from the top-right corner leftwards.
    const Look looks[kDetailButtonCount] = {{"×", "", "closeButton"},
                                            {"显", "设置显示方式", "showButton"},
                                            {"顶", "设置/取消窗口置顶", "topButton"},
                                            {"加", "加入自选股列表", "addButton"},
                                            {"Ｋ", "查看K线图", "chartButton"}};
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = new OwnerDrawButton(QString::fromUtf8(looks[i].caption), this);
        buttons_[i]->setObjectName(QString::fromLatin1(looks[i].name));
        if (*looks[i].tooltip != '\0') buttons_[i]->SetTooltip(QString::fromUtf8(looks[i].tooltip));
    }
    connect(buttons_[kCloseButton], &QPushButton::clicked, &closeTimer_,
            qOverload<>(&QTimer::start));
    connect(buttons_[kShowButton], &QPushButton::clicked, this,
            [this] { PopUpMenu(showMenu_, kShowButton); });
    connect(buttons_[kTopButton], &QPushButton::clicked, this,
            [this] { PopUpMenu(topMenu_, kTopButton); });
    connect(buttons_[kAddButton], &QPushButton::clicked, this, [this] {
        // An empty std::function throws when called, so a window made without the callback ignores
        // the click.
        if (addStock_) addStock_(state_.Code());
    });
    connect(buttons_[kChartButton], &QPushButton::clicked, this, &StockDetailWindow::ShowKline);
}

void StockDetailWindow::CreateMenus() {
    topMenu_ = new QMenu(this);
    topMenu_->setObjectName(QStringLiteral("topMenu"));
    onTopAction_ =
        topMenu_->addAction(QStringLiteral("窗口置顶"), this, [this] { SetTopMost(true); });
    notOnTopAction_ =
        topMenu_->addAction(QStringLiteral("取消置顶"), this, [this] { SetTopMost(false); });
    for (QAction* action : {onTopAction_, notOnTopAction_}) action->setCheckable(true);
    // Qt flips a checkable action on each click, so the marks are set afresh from topMost_ before
    // the menu shows. While it is still Unset, neither entry is checked.
    connect(topMenu_, &QMenu::aboutToShow, this, [this] {
        onTopAction_->setChecked(topMost_ == TopMostFlag::Top);
        notOnTopAction_->setChecked(topMost_ == TopMostFlag::Bottom);
    });

    showMenu_ = new QMenu(this);
    showMenu_->setObjectName(QStringLiteral("showMenu"));
    for (std::size_t i = 0; i < modeActions_.size(); ++i) {
        const DisplayMode mode = kModeEntries[i].mode;
        modeActions_[i] = showMenu_->addAction(QString::fromUtf8(kModeEntries[i].text), this,
                                               [this, mode] { SetDisplayMode(mode); });
        modeActions_[i]->setCheckable(true);
    }
    showMenu_->addSeparator();
    showMenu_->addAction(QStringLiteral("显示K线图"), this, &StockDetailWindow::ShowKline);
    // The money flow shows in the standard mode whatever this entry says.
    showMenu_->addAction(QStringLiteral("显示资金流"));
    showMenu_->addSeparator();
    showMenu_->addAction(QStringLiteral("显示参数设置..."), this, [this] {
        // Its choices count from the next reload.
        DisplaySettingsDialog dialog(this);
        dialog.exec();
    });
    connect(showMenu_, &QMenu::aboutToShow, this, [this] {
        for (std::size_t i = 0; i < modeActions_.size(); ++i)
            modeActions_[i]->setChecked(kModeEntries[i].mode == mode_);
    });
}

void StockDetailWindow::PopUpMenu(QMenu* menu, DetailButton below) {
    const OwnerDrawButton* button = buttons_.at(static_cast<std::size_t>(below));
    // popup returns at once, unlike exec, so the menu has to outlive this call; both menus are
    // children of the window.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void StockDetailWindow::Reload() {
    // A K-line window shows one code: the next key's comes anew.
    const bool klineShown = klineWindow_ && klineWindow_->isVisible();
    // Deleting clears the QPointer, so ShowKline makes a new window for the new code; whether one
    // was visible had to be read before this.
    delete klineWindow_.data();
    state_.Reload(key_);
    hoverSlot_ = -1;
    if (firstShow_) {
        show();
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        firstShow_ = false;
    }
    setWindowTitle(FromGbk(state_.ShownWindowText()));
    // Leave the earlier code first: its quotes must not land in the new slots.
    quotes_.Detach(&seriesBridge_);
    // Data stamped with an earlier number fails the check in the Apply methods: after a step from
    // 4 to 5, a late history for 4 is dropped.
    seriesBridge_.SetGeneration(++generation_);
    // Without a slot the window lives on its worker's downloads alone.
    if (!quotes_.Follow(state_.Code(), &seriesBridge_) && !state_.Code().empty())
        ShowMessage(this, QStringLiteral("Quovix"), FromGbk(SlotsFullMessage()));

    const ShowChoice choice = ChooseShowOptions(ReadShowOptions());
    // Either branch ends in LayoutSlots, which gives the refilled slots their rectangles;
    // SetDisplayMode also resizes, while without a chosen mode the size stays.
    if (choice.mode)
        SetDisplayMode(*choice.mode);
    else
        LayoutSlots();
    if (choice.showChart) showChart_ = true;
    if (choice.topMost)
        SetTopMost(true);
    else
        topMost_ = TopMostFlag::Bottom;
    if (showChart_ || klineShown) ShowKline();
    // Starting a running timer begins the wait anew: reloads at 0 and 400 ms give one raise, at
    // about 1000 ms, not one for each wheel step.
    focusTimer_.start();
    update();
}

void StockDetailWindow::RestartWorker() {
    // The old worker goes before its bridge is replaced, as it was built on that bridge; the new
    // worker then needs the new bridge to exist first.
    worker_.reset();
    workerBridge_ = std::make_unique<DetailWorkerBridge>(this, generation_);
    worker_ = std::make_unique<DetailWorker>(*workerBridge_, workerSettings_);
    worker_->Start(state_.Code());
}

void StockDetailWindow::SetDisplayMode(DisplayMode mode) {
    mode_ = mode;
    const WindowSize size = WindowSizeOf(mode, state_.IsIndex());
    resize(size.width, size.height);
    raise();
    // An unchanged size brings no resize event, so the layout for the new mode is asked for here
    // and not left to resizeEvent.
    LayoutSlots();
    update();
    PlaceChartWindow();
}

void StockDetailWindow::LayoutSlots() {
    if (!initialised_) return;
    const PixelRect client = Client();
    const auto squares = ButtonSquares(client);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const PixelRect& square = squares[i];
        buttons_[i]->setGeometry(square.left, square.top, square.Width(), square.Height());
        buttons_[i]->show();
    }
    ::LayoutSlots(state_.Slots(), mode_, client, state_.IsIndex());
}

void StockDetailWindow::ShowChartImage() {
    // A size the user gave the picture window stays.
    const QSize size = chartWindow_ ? chartWindow_->size() : kChartPictureSize;
    if (!chartWindow_) chartWindow_ = new ChartImageWindow(this);
    const QRect frame = frameGeometry();
    chartWindow_->ShowFor(state_.Key(), QRect(QPoint(frame.left(), frame.bottom() + 1), size));
}

void StockDetailWindow::ShowKline() {
    // Null the first time and again after Reload has deleted the window, so the picture signal is
    // connected once for each window made.
    if (!klineWindow_) {
        klineWindow_ = new KlineWindow(state_.Code(), this, klineSettings_);
        connect(klineWindow_, &KlineWindow::PicturesWanted, this, &StockDetailWindow::ShowPictures);
    }
    if (chartWindow_) chartWindow_->hide();
    klineWindow_->SetCaption(CaptionText());
    const QRect frame = frameGeometry();
    klineWindow_->ShowAt(QPoint(frame.left(), frame.bottom() + 1));
    ForwardQuote();
}

void StockDetailWindow::ShowPictures() {
    if (klineWindow_) klineWindow_->hide();
    ShowChartImage();
}

void StockDetailWindow::PlaceChartWindow() {
    const QRect frame = frameGeometry();
    // QRect's bottom is the last row inside: with top 100 and height 300 it is 399, so 400 is the
    // first free row. A hidden window is moved as well and is in place when shown.
    if (chartWindow_) chartWindow_->move(frame.left(), frame.bottom() + 1);
    if (klineWindow_) klineWindow_->move(frame.left(), frame.bottom() + 1);
}

void StockDetailWindow::ForwardQuote() {
    const int latest = state_.LatestIndex();
    if (!klineWindow_ || latest < 0) return;
    const StockQuote& quote = state_.Slots()[static_cast<std::size_t>(latest)].quote;
    // Written as a negation so that a NaN price is turned away along with zero and negative ones.
    if (!(quote.price > 0)) return;
    klineWindow_->FollowQuote(
        {quote.open, quote.high, quote.low, quote.price, quote.prevClose, quote.volume,
         quote.amount},
        state_.QuoteDate().empty() ? QuoteDay(std::time(nullptr)) : state_.QuoteDate());
}

void StockDetailWindow::BringToFront() {
    if (isMinimized())
        showNormal();
    else
        show();
    // Changing the flag can hide and show the window again, so activation comes after it.
    SetTopMost(true);
    activateWindow();
}

void StockDetailWindow::SetTopMost(bool on) {
    topMost_ = on ? TopMostFlag::Top : TopMostFlag::Bottom;
    // Wayland lets no client keep itself on top, and a window shown again
    // there is placed anew by the compositor: it is only raised.
    const bool honoured = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (honoured && windowFlags().testFlag(Qt::WindowStaysOnTopHint) != on) {
        // A change of flags hides the window; it comes back where it was.
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (visible) show();
    }
    raise();
}

void StockDetailWindow::ApplySeriesUpdate(int generation, const SeriesUpdate& update) {
    // The number is the one current when the sender was set up; a mismatch means the window has
    // been reloaded since, and these figures could land in another stock's state.
    if (generation != generation_) return;
    state_.ApplySeriesUpdate(update);
    DataChanged();
}

void StockDetailWindow::ApplyHistory(int generation, const MinuteSeries& history,
                                     DataSource source) {
    if (generation != generation_) return;
    state_.ApplyHistory(history, source);
    DataChanged();
}

void StockDetailWindow::ApplyMoneyFlow(int generation, const MoneyFlow& flow, DataSource source) {
    if (generation != generation_) return;
    state_.SetMoneyFlow(flow, source);
    DataChanged();
}

void StockDetailWindow::ApplyMoneyFlowUnavailable(int generation) {
    if (generation != generation_) return;
    state_.SetMoneyFlowUnavailable();
    DataChanged();
}

void StockDetailWindow::DataChanged() {
    // Title and caption are derived from state_, so they are refreshed along with the figures.
    // LookChanged arrives here too, with no new data.
    setWindowTitle(FromGbk(state_.ShownWindowText()));
    if (klineWindow_) klineWindow_->SetCaption(CaptionText());
    ForwardQuote();
    update();
}

QString StockDetailWindow::CaptionText() const {
    return FromGbk(state_.CaptionText());
}

QString StockDetailWindow::CaptionNote() const {
    return FromGbk(::CaptionNote(mode_, state_));
}

PixelRect StockDetailWindow::Client() const {
    return {0, 0, width(), height()};
}

void StockDetailWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const PixelRect client = Client();
    std::optional<PixelPoint> pointer;
    if (pointer_) pointer = PixelPoint{pointer_->x(), pointer_->y()};
    PaintPanel(painter, ComputePanel(mode_, state_, client, pointer), client);
    PaintCaptionBar(painter, CaptionBar(client), CaptionText(), CaptionNote());
}

void StockDetailWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutSlots();
}

void StockDetailWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    PlaceChartWindow();
}

void StockDetailWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const PixelRect client = Client();
    // Edges are tested first: a point near the border that also lies in a drag area resizes the
    // window instead of moving it.
    if (const int edges = ResizeEdgesAt(client, at.x(), at.y()))
        drag_.Press(event, ToQtEdges(edges));
    else if (DragsWindow(client, at.x(), at.y()))
        drag_.Press(event);
}

void StockDetailWindow::mouseMoveEvent(QMouseEvent* event) {
    // A move used by the drag ends here, so the hovered minute does not change while the window is
    // being moved or resized.
    if (drag_.Move(event)) return;
    TrackHover(event->position().toPoint());
}

void StockDetailWindow::mouseReleaseEvent(QMouseEvent*) {
    drag_.Release();
}

void StockDetailWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && DragsWindow(Client(), at.x(), at.y()))
        SetDisplayMode(NextDisplayMode(mode_));
}

void StockDetailWindow::TrackHover(QPoint pointer) {
    pointer_ = pointer;
    int found = -1;
    const MinuteSlots& slots = state_.Slots();
    for (std::size_t i = 0; i < slots.size() && found < 0; ++i) {
        if (slots[i].rect.Contains(pointer.x(), pointer.y())) found = static_cast<int>(i);
    }
    // Only a change of the hovered minute repaints.
    if (found >= 0 && found != hoverSlot_) {
        hoverSlot_ = found;
        update();
        hoverTimer_.start();
    } else if (found < 0 && hoverSlot_ >= 0) {
        hoverTimer_.stop();
        hoverSlot_ = -1;
        update();
    }
}

void StockDetailWindow::CheckPointerLeft() {
    // Clears the hover once the global cursor is outside: after the pointer has left, no move
    // event comes to let TrackHover do it.
    if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
    hoverTimer_.stop();
    hoverSlot_ = -1;
    pointer_.reset();
    update();
}

void StockDetailWindow::wheelEvent(QWheelEvent* event) {
    // Accepted before the tests, so the wheel does not pass to a parent even when no step is made.
    event->accept();
    const int amount = event->angleDelta().y();
    if (opener_ == nullptr || amount == 0) return;
    const std::string next = opener_->MoveInList(amount);
    if (next.empty()) return;
    // Reload reads key_, and RestartWorker takes the code and generation that Reload has set, so
    // the three steps keep this order.
    key_ = next;
    Reload();
    RestartWorker();
}

void StockDetailWindow::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape neither close the window nor act.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void StockDetailWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!recordTrade_ || state_.IsIndex()) return;
    QMenu menu(this);
    // The exec below blocks until the menu closes, so a menu on the stack lives long enough; the
    // code is read when the entry is chosen, not when the menu opens.
    menu.addAction(QStringLiteral("记一笔交易..."), this, [this] { recordTrade_(state_.Code()); });
    menu.exec(event->globalPos());
}

void StockDetailWindow::closeEvent(QCloseEvent* event) {
    // Closing only hides a widget that lacks WA_DeleteOnClose, so the worker and the quotes are
    // let go here and not left to the destructor.
    Shut();
    event->accept();
}

// Runs at closing and again on destruction, so each step must bear repeating: the QPointers are
// null after their delete, and reset on an empty pointer does nothing. The worker goes before the
// bridge it was built on.
void StockDetailWindow::Shut() {
    delete klineWindow_.data();
    delete chartWindow_.data();
    worker_.reset();
    workerBridge_.reset();
    quotes_.Detach(&seriesBridge_);
}
