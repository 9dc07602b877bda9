/*
 * Draws a finished KlineFigure and works out no geometry beyond text widths and pixel edges.
 * PaintKline is the entry and paints back to front, from the background and panes through candles,
 * columns and lines to the texts and the cross-hair, so later items cover earlier ones. The
 * helpers share one painter: they set the pen or brush they draw with and do not put the old one
 * back. Inks become colours in KlineColour, which passes StandardColour's values through
 * ScreenColour, so the look is applied in one place.
 */
#include "detail_window/kline_painter.h"

#include <QPainter>
#include <QPolygon>

#include "quote_list/quote_colours.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/shared_resources.h"

namespace {

QRect ToQRect(const PixelRect& r) {
    return {r.left, r.top, r.Width(), r.Height()};
}

QPoint ToQPoint(const PixelPoint& p) {
    return {p.x, p.y};
}

// title.at is the top left corner of the text, while drawText wants the baseline, hence the
// ascent: y 4 with an ascent of 11 draws at 15. Pieces follow each other without a gap, so the
// spacing must be in their texts.
void PaintTitle(QPainter& painter, const KlineTitle& title) {
    const QFontMetrics metrics = painter.fontMetrics();
    int x = title.at.x;
    for (const auto& [text, ink] : title.pieces) {
        const QString shown = FromGbk(text);
        painter.setPen(KlineColour(ink));
        painter.drawText(QPoint(x, title.at.y + metrics.ascent()), shown);
        x += metrics.horizontalAdvance(shown);
    }
}

void PaintText(QPainter& painter, const KlineText& text) {
    const QRect box = ToQRect(text.box);
    const QString shown = FromGbk(text.text);
    int flags = Qt::TextSingleLine | Qt::AlignVCenter;
    flags |= text.align == TextAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
    if (text.boxed) {
        // Three pixels of margin on each side, but never wider than the box: a text of 40 pixels
        // fills 46 of a 60 pixel box and the whole of a 30 pixel one. A boxed text ignores its own
        // ink and alignment.
        const int width = painter.fontMetrics().horizontalAdvance(shown) + 6;
        const QRect filled(box.left(), box.top(), std::min(width, box.width()), box.height());
        painter.fillRect(filled, KlineColour(KlineInk::CrossHair));
        painter.setPen(Qt::white);
        painter.drawText(filled, Qt::AlignCenter | Qt::TextSingleLine, shown);
        return;
    }
    painter.setPen(KlineColour(text.ink));
    painter.drawText(box, flags, shown);
}

void PaintRuns(QPainter& painter, const KlineLine& line) {
    painter.setPen(QPen(KlineColour(line.ink), 1));
    for (const auto& run : line.runs) {
        // Each run gets its own polyline, so the gap between two runs stays open instead of being
        // bridged.
        QPolygon polygon;
        polygon.reserve(static_cast<int>(run.size()));
        for (const PixelPoint& point : run) polygon << ToQPoint(point);
        painter.drawPolyline(polygon);
    }
}

// A body or column: filled, or drawn open for a rising bar.
void PaintBox(QPainter& painter, const PixelRect& rect, KlineInk ink, bool hollow) {
    const QColor colour = KlineColour(ink);
    if (!hollow) {
        painter.fillRect(ToQRect(rect), colour);
        return;
    }
    // A one pixel pen draws the outline one pixel past the rectangle's width and height. Taking
    // one off keeps hollow and filled boxes the same size: at left 10 and width 5 both cover
    // columns 10 to 14. The white brush hides the part of the wick behind the body.
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(ToQRect(rect).adjusted(0, 0, -1, -1));
}

Rgb StandardColour(KlineInk ink) {
    switch (ink) {
        case KlineInk::Up:
            return {230, 0, 0};
        case KlineInk::Down:
            return {0, 150, 60};
        case KlineInk::Grid:
            return {205, 205, 205};
        case KlineInk::Frame:
            return {160, 160, 160};
        case KlineInk::CrossHair:
            return {70, 90, 120};
        case KlineInk::Average5:
            return {60, 60, 60};
        case KlineInk::Average10:
            return {230, 160, 0};
        case KlineInk::Average20:
            return {200, 0, 200};
        case KlineInk::Average60:
            return {0, 120, 220};
        case KlineInk::BollMid:
            return {120, 80, 0};
        case KlineInk::BollUpper:
        case KlineInk::BollLower:
            return {0, 150, 150};
        case KlineInk::Text:
            break;
    }
    return {0, 0, 0};
}

}  // namespace

QColor KlineColour(KlineInk ink) {
    return ToQColor(ScreenColour(StandardColour(ink)));
}

void PaintKline(QPainter& painter, const KlineFigure& figure) {
    painter.fillRect(ToQRect(figure.area), Qt::white);
    painter.setFont(ListFont());
    for (const KlinePane& pane : figure.panes) {
        painter.setPen(QPen(KlineColour(KlineInk::Frame), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ToQRect(pane.rect).adjusted(0, 0, -1, -1));
        painter.setPen(QPen(KlineColour(KlineInk::Grid), 1, Qt::DotLine));
        for (const PixelSegment& line : pane.grid)
            painter.drawLine(ToQPoint(line.from), ToQPoint(line.to));
    }
    // Saved even without panes, so that the restore below always has its partner. The clip must
    // end before the texts and labels, which may lie outside the plots.
    painter.save();
    if (!figure.panes.empty()) {
        // Lines that leave their pane (an average beyond the scale) are cut at its edge.
        const PixelRect& first = figure.panes.front().plot;
        const PixelRect& last = figure.panes.back().plot;
        painter.setClipRect(QRect(QPoint(first.left, first.top), QPoint(last.right, last.bottom)));
    }
    for (const KlineCandle& candle : figure.candles) {
        // The wick goes first because the body has to cover its middle.
        painter.setPen(QPen(KlineColour(candle.ink), 1));
        painter.drawLine(ToQPoint(candle.wick.from), ToQPoint(candle.wick.to));
        PaintBox(painter, candle.body, candle.ink, candle.hollow);
    }
    for (const KlineColumn& column : figure.columns)
        PaintBox(painter, column.rect, column.ink, column.hollow);
    for (const KlineLine& line : figure.lines) PaintRuns(painter, line);
    painter.restore();
    painter.setPen(QPen(KlineColour(KlineInk::Text), 1));
    for (const PixelSegment& marker : figure.markers)
        painter.drawLine(ToQPoint(marker.from), ToQPoint(marker.to));
    for (const KlineText& text : figure.texts) PaintText(painter, text);
    for (const KlinePane& pane : figure.panes) PaintTitle(painter, pane.title);
    PaintTitle(painter, figure.readout);
    painter.setPen(QPen(KlineColour(KlineInk::CrossHair), 1, Qt::DashLine));
    for (const PixelSegment& line : figure.crossHair)
        painter.drawLine(ToQPoint(line.from), ToQPoint(line.to));
    for (const KlineText& label : figure.crossLabels) PaintText(painter, label);
}
