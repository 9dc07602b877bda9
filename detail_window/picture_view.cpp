/*
 * Paints one pixmap, scaled and centred on white. SetPicture stores it and asks for a repaint;
 * paintEvent takes the place from PictureRect each time, so it follows the widget's current size.
 */
#include "detail_window/picture_view.h"

#include <QPainter>

#include "quotes/figure_colour.h"

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt then leaves out clearing the background, so paintEvent must cover the whole widget, as
    // its white fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

QRect PictureView::PictureRect() const {
    if (picture_.isNull()) return {};
    // A 400x200 picture in a 300x300 view becomes 300x150 at (0, 75).
    const QSize size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
    return {QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

void PictureView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (picture_.isNull()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The service's pictures are red and green: the discreet look shows them in greys.
    if (DiscreetLook())
        painter.drawImage(PictureRect(),
                          picture_.toImage().convertToFormat(QImage::Format_Grayscale8));
    else
        painter.drawPixmap(PictureRect(), picture_);
}
