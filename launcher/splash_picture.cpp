/*
 * Paints the splash in layers, each over the one before: background, chart, title lines and last a
 * translucent band that darkens whatever lies beneath it. The chart follows a fixed formula, so
 * its curve and bars are the same at every start and need no market data.
 */
#include "launcher/splash_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui_common/shared_resources.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// A calm made-up day of prices: two slow waves and a small ripple.
double PriceAt(int minute) {
    // The waves add up to at most 0.275 around 0.45, so the price stays between 0.175 and 0.725
    // and the line never leaves its area.
    return 0.45 + 0.18 * std::sin(minute / 38.0) + 0.08 * std::sin(minute / 9.0 + 1.3) +
           0.015 * std::sin(minute / 2.7);
}

void DrawChart(QPainter& painter, const QRectF& area) {
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
    for (int i = 1; i < 4; ++i) {
        const double y = area.top() + area.height() * i / 4;
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    constexpr int kMinutes = 240;
    QPainterPath line;
    // Both ends are included, 241 points, so the line reaches the right edge.
    for (int minute = 0; minute <= kMinutes; ++minute) {
        const QPointF point(area.left() + area.width() * minute / kMinutes,
                            area.bottom() - area.height() * PriceAt(minute));
        if (minute == 0)
            line.moveTo(point);
        else
            line.lineTo(point);
    }
    // Only this copy is led down to the bottom corners; the line itself stays open, so the pen
    // draws no frame around the area.
    QPainterPath fill = line;
    fill.lineTo(area.bottomRight());
    fill.lineTo(area.bottomLeft());
    QLinearGradient shade(area.topLeft(), area.bottomLeft());
    shade.setColorAt(0, QColor(230, 60, 60, 110));
    shade.setColorAt(1, QColor(230, 60, 60, 0));
    painter.fillPath(fill, shade);
    painter.setPen(QPen(QColor(255, 96, 80), 2));
    painter.drawPath(line);
    // Volume bars under the line, red on rising minutes, green on falling ones.
    for (int minute = 4; minute <= kMinutes; minute += 6) {
        const bool rising = PriceAt(minute) >= PriceAt(minute - 4);
        // Heights run from 6 to 20 pixels. With the area's bottom at 228 the bars stand on y 250,
        // so they stay clear of both the line above and the band from 258.
        const double height = 6 + 14 * std::fabs(std::sin(minute / 13.0));
        const double x = area.left() + area.width() * minute / kMinutes;
        painter.fillRect(QRectF(x - 2, area.bottom() + 22 - height, 4, height),
                         rising ? QColor(230, 70, 70, 170) : QColor(40, 190, 110, 170));
    }
}

}  // namespace

QPixmap DrawSplashPicture() {
    // A QPixmap needs the application object to exist first. Its pixels start out undefined, so
    // the background has to cover all of it.
    QPixmap picture(kWidth, kHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(14, 30, 62));
    sky.setColorAt(1, QColor(8, 70, 92));
    painter.fillRect(picture.rect(), sky);

    DrawChart(painter, QRectF(24, 118, kWidth - 48, 110));

    painter.setPen(Qt::white);
    painter.setFont(CjkFont(46, true));
    painter.drawText(QRect(24, 18, 300, 58), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Quovix"));
    painter.setPen(QColor(180, 210, 235));
    painter.setFont(CjkFont(15, false));
    painter.drawText(QRect(26, 76, 360, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8("沪深A股行情监测 · 价格提醒"));

    // The band under the status text and the progress bar.
    painter.fillRect(QRect(0, kHeight - 42, kWidth, 42), QColor(0, 0, 0, 110));
    return picture;
}
