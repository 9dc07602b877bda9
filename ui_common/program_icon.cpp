#include "ui_common/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap DrawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 84, 134));
    painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    // A rising day line in red over a green dip: the colours of the lists.
    QPainterPath line;
    line.moveTo(s * 0.12, s * 0.70);
    line.lineTo(s * 0.35, s * 0.52);
    line.lineTo(s * 0.52, s * 0.64);
    line.lineTo(s * 0.86, s * 0.22);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 64, 64), s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);
    painter.setPen(QPen(QColor(255, 255, 0), s * 0.05));
    painter.drawLine(QPointF(s * 0.12, s * 0.86), QPointF(s * 0.88, s * 0.86));
    return pixmap;
}

}  // namespace

const QIcon& ProgramIcon() {
    static const QIcon icon = [] {
        QIcon made;
        for (const int size : {16, 22, 32, 48, 64}) made.addPixmap(DrawIcon(size));
        return made;
    }();
    return icon;
}
