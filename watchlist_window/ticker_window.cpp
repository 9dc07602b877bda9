/*
 * Draws the chosen stocks' latest quotes in a small window of its own and opens a stock's detail
 * window when its line is clicked. Quotes enter through ApplyQuote, wait in latest_ under their
 * code, and are read back by paintEvent for the codes that ShownCodes picks. The user's choices
 * live in options_: each method that changes one saves it at once, while moves and resizes are
 * gathered by the saveGeometry_ timer. Code that changes the list or the cycling calls FitHeight
 * afterwards, as the height follows from both.
 */
#include "watchlist_window/ticker_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "detail_window/detail_opener.h"
#include "quote_list/quote_colours.h"
#include "quotes/quote_manager.h"
#include "quotes/ticker_lines.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/shared_resources.h"
#include "ui_common/window_hider.h"

namespace {

constexpr int kMargin = 2;
constexpr int kTextIndent = 4;
// The side of the square at the bottom right that sizes the window: at a width of 240 it begins at
// x = 232.
constexpr int kSizeCorner = 8;
constexpr int kDefaultWidth = 240;
const QColor kBackground{252, 252, 246};
const QColor kBorder{160, 160, 160};
const QColor kHint{128, 128, 128};

// Wayland keeps no window above the others at its own wish: there the ticker
// is an ordinary window with a title bar, which the compositor places.
bool Frameless() {
    return QGuiApplication::platformName() != QStringLiteral("wayland");
}

}  // namespace

// A window of its own rather than a tool window: the window manager keeps a
// tool window's place from the program at times (it comes back as 0,0).
TickerWindow::TickerWindow(QuoteManager& quotes, DetailWindowService& detailWindows,
                           TickerSettings settings)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint),
      quotes_(quotes),
      detailWindows_(detailWindows),
      settings_(settings),
      options_(ReadTickerOptions()) {
    setObjectName(QStringLiteral("ticker"));
    setWindowTitle(QStringLiteral("小窗"));
    setWindowFlag(Qt::FramelessWindowHint, Frameless());
    ApplyFlags();
    // Moves must arrive with no button down too, or the cursor would not change over the size
    // corner.
    setMouseTracking(true);
    setFont(ListFont());
    // Room for one line: 18 + 2 * 2 = 22 pixels high.
    setMinimumSize(80, kLineHeight + 2 * kMargin);
    // Quotes stored before the window existed are fetched here, so the first painting need not
    // wait for the next signal.
    for (const std::string& code : options_.codes) TakeStoredQuote(code);
    if (options_.place) {
        const WindowRect& r = *options_.place;
        setGeometry(r.left, r.top, r.Width(), r.Height());
    } else {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        resize(kDefaultWidth, kLineHeight + 2 * kMargin);
        // After resize, since FitHeight keeps the present width; the move below needs that width
        // as well. With screen.right() at 1919 the left edge comes to 1919 - 240 - 20 = 1659.
        FitHeight();
        move(screen.right() - width() - 20, screen.top() + 60);
    }
    cycle_.setInterval(settings_.cycleInterval);
    connect(&cycle_, &QTimer::timeout, this, &TickerWindow::NextStock);
    if (options_.cycle) cycle_.start();
    saveGeometry_.setSingleShot(true);
    saveGeometry_.setInterval(settings_.saveDelay);
    connect(&saveGeometry_, &QTimer::timeout, this, &TickerWindow::Save);
    // Plain show() rather than SetOpen: the state was just read, so there is nothing to save, and
    // nobody can be connected to OpenChanged yet.
    if (options_.open) show();
}

TickerWindow::~TickerWindow() {
    // A running timer means a place not yet written, which would be lost with the window.
    if (saveGeometry_.isActive()) Save();
}

void TickerWindow::ApplyQuote(const std::string& code, const StockQuote& quote) {
    // Written as a negation so that a NaN price is refused along with zero and negative ones. The
    // last good quote then stays on show.
    if (!Shows(code) || !(quote.price > 0)) return;
    latest_[code] = quote;
    update();
}

void TickerWindow::TakeStoredQuote(const std::string& code) {
    const std::optional<MinuteSeries> series = quotes_.SeriesOf(code);
    // An empty series has no slot for current to point at.
    if (series && !series->slots.empty())
        ApplyQuote(code, series->slots[static_cast<std::size_t>(series->current)]);
}

bool TickerWindow::Shows(const std::string& code) const {
    return std::find(options_.codes.begin(), options_.codes.end(), code) != options_.codes.end();
}

void TickerWindow::ToggleCode(const std::string& code) {
    // Changes options_ first: TakeStoredQuote works only for a code that is already in the list.
    const bool added = ToggleTickerCode(options_, code);
    if (added)
        TakeStoredQuote(code);
    else
        latest_.erase(code);
    FitHeight();
    Save();
    update();
    // Last, so the window appears at its new height. Taking a stock out never opens or closes the
    // window.
    if (added && !options_.open) SetOpen(true);
}

void TickerWindow::KeepPolledCodes() {
    const std::vector<std::string> polled = quotes_.PollList();
    const auto gone = [&polled](const std::string& code) {
        return std::find(polled.begin(), polled.end(), code) == polled.end();
    };
    // With nothing to remove, the file is not written and the window keeps its height.
    if (std::none_of(options_.codes.begin(), options_.codes.end(), gone)) return;
    std::erase_if(options_.codes, gone);
    FitHeight();
    Save();
    update();
}

void TickerWindow::SetOpen(bool open) {
    options_.open = open;
    Save();
    if (open) {
        ShowOrHoldBack(this);
        raise();
    } else {
        hide();
    }
    // Emitted on each call, even if the state was the same, and after the window has been shown or
    // hidden.
    Q_EMIT OpenChanged(open);
}

void TickerWindow::SetCycling(bool cycling) {
    options_.cycle = cycling;
    // The turn starts again from the first stock.
    current_ = 0;
    if (cycling)
        cycle_.start();
    else
        cycle_.stop();
    // Needs the new options_.cycle: with five stocks the height goes from 94 to 22 when cycling
    // begins.
    FitHeight();
    Save();
    update();
}

void TickerWindow::SetClickThrough(bool on) {
    options_.clickThrough = on;
    Save();
    ApplyFlags();
    Q_EMIT ClickThroughChanged(on);
}

// Puts options_.clickThrough into effect, both at the start and after a change; the window must be
// shown again by hand if it was visible.
void TickerWindow::ApplyFlags() {
    // A new flag takes the window down; it comes back at once.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowTransparentForInput, options_.clickThrough);
    // A window manager's frame around the window would still catch the
    // clicks: clicked through, the window goes without one.
    setWindowFlag(Qt::X11BypassWindowManagerHint, options_.clickThrough && Frameless());
    if (shown) show();
}

std::vector<std::string> TickerWindow::ShownCodes() const {
    if (!options_.cycle || options_.codes.empty()) return options_.codes;
    // The remainder keeps the index in range after stocks were taken out: current_ 4 with three
    // codes left gives index 1. The empty list is dealt with above, as it would divide by zero.
    return {options_.codes[static_cast<std::size_t>(current_) % options_.codes.size()]};
}

void TickerWindow::NextStock() {
    // The count is read at each tick, as stocks may come and go while the timer runs.
    current_ = NextTickerIndex(current_, static_cast<int>(options_.codes.size()));
    update();
}

void TickerWindow::FitHeight() {
    // An empty list still gets one line, for the hint. Three stocks one below the other need 3 *
    // 18 + 4 = 58 pixels, cycling just 22.
    const int lines =
        options_.cycle ? 1 : std::max<int>(1, static_cast<int>(options_.codes.size()));
    resize(width(), lines * kLineHeight + 2 * kMargin);
}

void TickerWindow::Save() const {
    // Writes all of options_, so a save for another reason also takes along a place whose timer is
    // still running.
    WriteTickerOptions(options_);
}

void TickerWindow::NoteGeometry() {
    // Moves and resizes of a hidden window are not the user's and must not replace the kept place.
    if (!isVisible()) return;
    const QRect r = geometry();
    // Right and bottom lie one past the last pixel: left 100 and width 240 give 340, where
    // QRect::right() would say 339.
    options_.place = WindowRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    // Starting a running timer begins its wait anew, so a drag with many moves is written once,
    // after the last of them.
    saveGeometry_.start();
}

void TickerWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    painter.setPen(kBorder);
    // An outline is drawn one pixel beyond the rectangle's width and height, hence the shrinking;
    // without it the right and bottom sides would fall outside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const std::vector<std::string> codes = ShownCodes();
    if (codes.empty()) {
        painter.setPen(kHint);
        painter.drawText(rect().adjusted(kTextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("自选股右键菜单: 显示在小窗"));
        return;
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto found = latest_.find(codes[i]);
        // A stock without a quote yet still gets its line, made with a null quote.
        const TickerLine line =
            TickerLineOf(codes[i], found == latest_.end() ? nullptr : &found->second);
        const QRect box(kTextIndent, kMargin + static_cast<int>(i) * kLineHeight,
                        width() - 2 * kTextIndent, kLineHeight);
        painter.setPen(QuoteColour(line.colour));
        painter.drawText(
            box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(FromGbk(line.text), Qt::ElideRight, box.width()));
    }
}

bool TickerWindow::InSizeCorner(QPoint at) const {
    return Frameless() && at.x() >= width() - kSizeCorner && at.y() >= height() - kSizeCorner;
}

void TickerWindow::mousePressEvent(QMouseEvent* event) {
    // A press of another button clears the flag, so its release cannot count as a click.
    pressed_ = event->button() == Qt::LeftButton;
    pressAt_ = event->position().toPoint();
    if (!Frameless()) return;
    // No edges means the window is moved; the right and bottom edges together mean it is sized.
    drag_.Press(event, InSizeCorner(pressAt_) ? Qt::RightEdge | Qt::BottomEdge : Qt::Edges());
}

void TickerWindow::mouseMoveEvent(QMouseEvent* event) {
    // A move that the drag takes leaves the cursor as it is.
    if (Frameless() && drag_.Move(event)) return;
    setCursor(InSizeCorner(event->position().toPoint()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
}

void TickerWindow::mouseReleaseEvent(QMouseEvent* event) {
    drag_.Release();
    const QPoint at = event->position().toPoint();
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       (at - pressAt_).manhattanLength() < QApplication::startDragDistance() &&
                       !InSizeCorner(at);
    pressed_ = false;
    if (click) OpenStockAt(at);
}

void TickerWindow::OpenStockAt(QPoint at) {
    const std::vector<std::string> codes = ShownCodes();
    const int line = options_.cycle ? 0 : (at.y() - kMargin) / kLineHeight;
    // The bottom margin and an empty list end here.
    if (line < 0 || line >= static_cast<int>(codes.size())) return;
    const std::string& code = codes[static_cast<std::size_t>(line)];
    const auto found = latest_.find(code);
    const std::string name = found == latest_.end() ? std::string() : found->second.name;
    // The name goes along after a "#" once a quote has brought one; before that the code goes
    // alone.
    detailWindows_.OpenDetailWindow(name.empty() ? code : code + "#" + name, nullptr);
}

void TickerWindow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* lines =
        menu.addAction(QStringLiteral("逐行显示"), this, [this] { SetCycling(false); });
    lines->setCheckable(true);
    lines->setChecked(!options_.cycle);
    QAction* cycling =
        menu.addAction(QStringLiteral("轮流显示"), this, [this] { SetCycling(true); });
    cycling->setCheckable(true);
    cycling->setChecked(options_.cycle);
    menu.addSeparator();
    // Undone from the tray's menu or the watchlist's, as the window then takes no clicks.
    menu.addAction(QStringLiteral("点击穿透"), this, [this] { SetClickThrough(true); });
    menu.addAction(QStringLiteral("关闭小窗"), this, [this] { SetOpen(false); });
    menu.exec(event->globalPos());
}

void TickerWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    NoteGeometry();
}

void TickerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    NoteGeometry();
}

void TickerWindow::closeEvent(QCloseEvent* event) {
    // Closed through its title bar (where it has one): closed for good.
    event->ignore();
    // The ignored event leaves the window alive, so SetOpen can hide it, save the state and tell
    // the listeners.
    SetOpen(false);
}
