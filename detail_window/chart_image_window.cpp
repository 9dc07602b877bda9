/*
 * Shows a stock's chart picture under a strip of buttons and fetches it in the background. ShowFor
 * places the window and starts a short timer; the timer or a kind button calls ShowChart, which
 * starts a download and remembers its number. The answer comes back through PostToGui to
 * PictureArrived, which shows it only if that number is still the current one. Mouse events go to
 * the drag helper, which moves or sizes the window.
 */
#include "detail_window/chart_image_window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "detail_window/detail_key.h"
#include "detail_window/detail_layout.h"
#include "detail_window/picture_view.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/post_to_gui.h"
#include "ui_common/shared_resources.h"

namespace {

constexpr int kShowDelayMs = 100;
// Room for the strip's buttons and some of the picture.
constexpr QSize kSmallest{200, 80};

Qt::CursorShape CursorFor(int edges) {
    switch (edges) {
        case kLeftEdge:
        case kRightEdge:
            return Qt::SizeHorCursor;
        case kBottomEdge:
            return Qt::SizeVerCursor;
        case kLeftEdge | kBottomEdge:
            return Qt::SizeBDiagCursor;
        case kRightEdge | kBottomEdge:
            return Qt::SizeFDiagCursor;
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

ChartImageWindow::ChartImageWindow(QWidget* detailWindow)
    : QWidget(detailWindow, Qt::Tool | Qt::FramelessWindowHint),
      download_({}, [this](int request, std::string bytes) {
          // Called on the download's thread, where widgets must not be touched, so the bytes are
          // moved into a call for the GUI thread.
          PostToGui(this,
                    [this, request, bytes = std::move(bytes)] { PictureArrived(request, bytes); });
      }) {
    UseDialogBackground(this);
    const char* captions[] = {"日K线", "周K线", "月K线"};
    const ChartKind kinds[] = {ChartKind::Daily, ChartKind::Weekly, ChartKind::Monthly};
    // Captions and kinds pair up by index, and KindButton looks buttons up by the enum's value, so
    // this order has to match ChartKind.
    for (std::size_t i = 0; i < kindButtons_.size(); ++i) {
        kindButtons_[i] = new OwnerDrawButton(QString::fromUtf8(captions[i]), this);
        connect(kindButtons_[i], &QPushButton::clicked, this,
                [this, kind = kinds[i]] { ShowChart(kind); });
    }
    closeButton_ = new OwnerDrawButton(QStringLiteral("×"), this);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::hide);
    // A page that holds nothing but the picture: white, no border, no scroll bars.
    picture_ = new PictureView(this);
    setMinimumSize(kSmallest);
    setMouseTracking(true);

    showTimer_.setSingleShot(true);
    showTimer_.setInterval(kShowDelayMs);
    connect(&showTimer_, &QTimer::timeout, this, [this] { ShowChart(ChartKind::Daily); });
    LayOut();
}

ChartImageWindow::~ChartImageWindow() {
    // Joins the thread while the window is still whole, because the download's callback uses this.
    download_.Stop();
}

void ChartImageWindow::ShowFor(const std::string& key, const QRect& rect) {
    setGeometry(rect);
    // Called directly because Qt may put off the resize event of a hidden window, and sends none
    // when the size stays the same.
    LayOut();
    key_ = key;
    show();
    // Starting a running timer restarts it, so several quick calls lead to one fetch, for the last
    // key.
    showTimer_.start();
}

void ChartImageWindow::ShowChart(ChartKind kind) {
    kind_ = kind;
    request_ = download_.Start(kind, DetailKeyCode(key_));
}

void ChartImageWindow::PictureArrived(int request, const std::string& bytes) {
    // An answer may already be queued when a newer download starts: number 3 arriving after 4 was
    // started is dropped here.
    if (request != request_) return;
    QPixmap pixmap;
    const auto* raw = reinterpret_cast<const uchar*>(bytes.data());
    if (!pixmap.loadFromData(raw, static_cast<uint>(bytes.size()), "GIF")) pixmap = QPixmap();
    picture_->SetPicture(pixmap);
}

void ChartImageWindow::LayOut() {
    const QRect client = rect();
    for (std::size_t i = 0; i < kindButtons_.size(); ++i)
        kindButtons_[i]->setGeometry(client.left() + 2 + static_cast<int>(i) * 55, client.top() + 2,
                                     50, 22);
    // QRect::right() is the last pixel inside, hence the + 1. At a width of 200 the button covers
    // 176 to 197, clear of the kind buttons, which end before 162.
    closeButton_->setGeometry(client.right() + 1 - 24, client.top() + 2, 22, 22);
    picture_->setGeometry(client.left() + 2, client.top() + 27, client.width() - 4,
                          client.height() - 27);
}

void ChartImageWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void ChartImageWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

void ChartImageWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const PixelRect client{0, 0, width(), height()};
    if (DragsPictureWindow(client, at.x(), at.y()))
        drag_.Press(event);
    else if (const int edges = PictureWindowEdgesAt(client, at.x(), at.y()))
        drag_.Press(event, ToQtEdges(edges));
}

void ChartImageWindow::mouseMoveEvent(QMouseEvent* event) {
    // Without a drag under way the move only updates the cursor; mouse tracking delivers such
    // moves with no button held.
    if (drag_.Move(event)) return;
    const QPoint at = event->position().toPoint();
    setCursor(CursorFor(PictureWindowEdgesAt({0, 0, width(), height()}, at.x(), at.y())));
}

void ChartImageWindow::mouseReleaseEvent(QMouseEvent*) {
    drag_.Release();
}
