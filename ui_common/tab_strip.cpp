/*
 * Draws the tabs and tracks which of them the pointer is over. Mouse moves, leaving and a timer
 * all feed UpdateHover, which sets the hover flags that paintEvent turns into colours through
 * ColoursOf. The selection is separate: only SelectItem changes it, and a click merely emits
 * Clicked for the owner to act on.
 */
#include "ui_common/tab_strip.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "ui_common/shared_resources.h"

namespace {

constexpr int kHoverIntervalMs = 200;
const QColor kSelectedFill(30, 84, 134);

struct ItemColours {
    QColor outline, fill, caption;
};

// The selected state chooses the palette; hover then changes only the caption of a selected tab,
// but both fill and caption of another.
ItemColours ColoursOf(const TabStrip::TabItem& item) {
    if (item.selected) {
        return {QColor(29, 60, 86), kSelectedFill,
                item.hover ? QColor(255, 255, 0) : QColor(255, 255, 255)};
    }
    return {QColor(111, 111, 111), item.hover ? QColor(195, 195, 195) : QColor(179, 179, 179),
            item.hover ? QColor(64, 64, 64) : QColor(16, 16, 16)};
}

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves would arrive only while a button is held, and hovering would go
    // unseen.
    setMouseTracking(true);
    hoverTimer_.setInterval(kHoverIntervalMs);
    connect(&hoverTimer_, &QTimer::timeout, this, &TabStrip::HoverTick);
}

int TabStrip::AddItem(int left, int top, int right, int bottom, const QString& caption) {
    if (Count() >= kCapacity) return -1;
    // The edges passed in are exclusive, so left 10 and right 70 make a width of 60, covering x
    // from 10 to 69.
    items_.push_back({QRect(left, top, right - left, bottom - top), caption});
    update();
    return Count() - 1;
}

void TabStrip::SelectItem(int index) {
    for (int i = 0; i < Count(); ++i) items_[static_cast<std::size_t>(i)].selected = i == index;
    selected_ = index;
    // repaint() draws at once, so the new selection shows even if the caller goes on working
    // before returning to the event loop.
    repaint();
}

QPoint TabStrip::Pointer() const {
    return mapFromGlobal(QCursor::pos());
}

int TabStrip::ItemAtPointer() const {
    const QPoint pointer = Pointer();
    for (int i = 0; i < Count(); ++i) {
        if (Item(i).rect.contains(pointer)) return i;
    }
    return -1;
}

int TabStrip::PointerOverItems() const {
    const QPoint pointer = Pointer();
    int count = 0;
    // Overlapping items each count, so the result can exceed 1, whereas ItemAtPointer stops at the
    // first.
    for (const TabItem& item : items_) count += item.rect.contains(pointer) ? 1 : 0;
    return count;
}

void TabStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kDialogColour);
    painter.setFont(ListFont());
    painter.setRenderHint(QPainter::Antialiasing);
    for (const TabItem& item : items_) {
        const ItemColours colours = ColoursOf(item);
        painter.setPen(QPen(colours.outline, 1));
        painter.setBrush(colours.fill);
        // The lower corners fall below the item, into the bar along the bottom.
        painter.drawRoundedRect(
            QRectF(item.rect.adjusted(0, 0, 0, 4)).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        painter.setPen(colours.caption);
        painter.drawText(item.rect, Qt::AlignCenter | Qt::TextSingleLine, item.caption);
    }
    // Painted last, so that the bar covers the tabs' lower ends where they reach into the bottom 4
    // pixels.
    painter.fillRect(QRect(0, height() - 4, width(), 4), kSelectedFill);
}

void TabStrip::UpdateHover(QPoint pointer) {
    bool changed = false;
    for (TabItem& item : items_) {
        const bool hover = item.rect.contains(pointer);
        changed = changed || hover != item.hover;
        item.hover = hover;
    }
    if (changed) update();
}

void TabStrip::HoverTick() {
    const QPoint pointer = Pointer();
    // The tick asks for the real cursor position, so hover is also cleared when no leave event
    // arrives. The point (-1, -1) lies outside the strip and so matches no item within it.
    UpdateHover(rect().contains(pointer) ? pointer : QPoint(-1, -1));
    if (!rect().contains(pointer)) hoverTimer_.stop();
}

void TabStrip::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    UpdateHover(event->position().toPoint());
    // Each move starts the 200 ms interval afresh; the timer stops itself once a tick finds the
    // pointer outside.
    hoverTimer_.start();
}

void TabStrip::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    UpdateHover(QPoint(-1, -1));
}

void TabStrip::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // A press on the strip still delivers its release here after the pointer was dragged off it;
    // that release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
}
