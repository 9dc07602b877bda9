/*
 * Holds the bars, the lines computed from them and the viewport, and turns input into changes of
 * that state. SetBars computes the lines once; a paint then builds a fresh figure from the current
 * state and hands it to PaintKline. Handlers change the viewport or the pointer and call update(),
 * so no drawing happens outside paintEvent.
 */
#include "detail_window/kline_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "detail_window/kline_painter.h"
#include "detail_window/kline_readout.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/shared_resources.h"

KlineView::KlineView(QWidget* parent) : QWidget(parent) {
    // Qt then skips erasing the background, so the paint has to cover the whole widget, which
    // PaintKline does by filling the figure's area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held and the cross-hair would not
    // follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QStringLiteral("klineView"));
}

void KlineView::SetBars(std::vector<KlineBar> bars, KlinePeriod period) {
    // Only a change of period resets zoom and position; new bars of the same period leave the
    // user's view where it was.
    if (period != period_) viewport_ = KlineViewport();
    period_ = period;
    bars_ = std::move(bars);
    series_ = ComputeSeries(bars_);
    // A new viewport starts with width 0 and no resize event will follow, so it is given the width
    // here.
    viewport_.SetWidth(KlinePlotWidth(Area()));
    viewport_.SetBarCount(static_cast<int>(bars_.size()));
    // The latest bar in words, for assistive tools.
    QString latest;
    for (const auto& [text, ink] : ReadoutPieces(bars_, static_cast<int>(bars_.size()) - 1))
        latest += FromGbk(text);
    setAccessibleDescription(latest);
    update();
}

void KlineView::SetIndicator(KlineIndicator indicator) {
    indicator_ = indicator;
    update();
}

void KlineView::SetBoll(bool on) {
    boll_ = on;
    update();
}

void KlineView::SetNotice(const QString& notice) {
    notice_ = notice;
    update();
}

PixelRect KlineView::Area() const {
    return {0, 0, width(), height()};
}

KlineFigure KlineView::Figure() const {
    KlineChartInput input;
    // The input points at this widget's members instead of copying them, so it must not outlive
    // the call.
    input.bars = &bars_;
    input.series = &series_;
    input.period = period_;
    input.indicator = indicator_;
    input.boll = boll_;
    input.viewport = &viewport_;
    input.area = Area();
    input.pointer = pointer_;
    return ComputeKline(input);
}

void KlineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintKline(painter, Figure());
    // Drawn after PaintKline, whose background fill would otherwise wipe it out.
    if (bars_.empty() && !notice_.isEmpty()) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect(), Qt::AlignCenter, notice_);
    }
}

void KlineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    viewport_.SetWidth(KlinePlotWidth(Area()));
}

void KlineView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragX_ = event->position().toPoint().x();
    setFocus();
}

void KlineView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    pointer_ = PixelPoint{at.x(), at.y()};
    if (dragX_ && (event->buttons() & Qt::LeftButton)) {
        // The start moves along with the pointer, so Drag gets the step since the last move, not
        // the total. Pressing at 100 and moving to 103 and 109 passes 3 and then 6; the viewport
        // adds up the parts of a bar.
        viewport_.Drag(at.x() - *dragX_);
        dragX_ = at.x();
    }
    update();
}

void KlineView::mouseReleaseEvent(QMouseEvent*) {
    dragX_.reset();
}

void KlineView::leaveEvent(QEvent*) {
    pointer_.reset();
    update();
}

void KlineView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const int amount = event->angleDelta().y();
    // A purely horizontal wheel movement has no vertical part and must not count as zooming out.
    if (amount == 0) return;
    viewport_.Zoom(amount > 0 ? 1 : -1);
    update();
}

void KlineView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            viewport_.Zoom(1);
            break;
        case Qt::Key_Down:
            viewport_.Zoom(-1);
            break;
        case Qt::Key_Left:
            viewport_.Scroll(-1);
            break;
        case Qt::Key_Right:
            viewport_.Scroll(1);
            break;
        case Qt::Key_Home:
            viewport_.Home();
            break;
        case Qt::Key_End:
            viewport_.End();
            break;
        default:
            // Keys the chart does not use go to the base class, and the return skips the accept
            // below so that a parent can still get them.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
    update();
}
