/*
 * Paints a computed PanelFigure and the caption bar with a QPainter. PaintPanel covers the
 * background and sets the font first, because PaintText measures with the painter's current font;
 * the chart, the texts and the separators then go on top in that order. PaintText sets its own
 * pen, while the line helpers use whatever pen is current, so a pen has to be set again after a
 * text and before lines. Ink and DetailColour pass their colours through ScreenColour; the black
 * pens are used directly.
 */
#include "detail_window/detail_painter.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "quote_list/quote_colours.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/shared_resources.h"

namespace {

constexpr Rgb kFrameColour{160, 160, 160};
constexpr Rgb kChartBackground{224, 224, 224};
constexpr Rgb kAverageColour{207, 5, 250};
constexpr Rgb kGreyColour{128, 128, 128};
constexpr Rgb kCaptionBarColour{51, 102, 153};
constexpr Rgb kCaptionTextColour{255, 255, 0};
constexpr Rgb kCaptionNoteColour{190, 215, 240};

// Every colour as the look shows it.
QColor Ink(Rgb colour) {
    return ToQColor(ScreenColour(colour));
}
constexpr int kCaptionNoteMargin = 4;

QRect ToQRect(const PixelRect& r) {
    // Built from the size because QRect counts its right edge as inside: left 10 and right 20 give
    // width 10 and a QRect::right() of 19.
    return {r.left, r.top, r.Width(), r.Height()};
}

QPoint ToQPoint(const PixelPoint& p) {
    return {p.x, p.y};
}

void DrawSegment(QPainter& painter, const PixelSegment& segment) {
    painter.drawLine(ToQPoint(segment.from), ToQPoint(segment.to));
}

void DrawPolyline(QPainter& painter, const std::vector<PixelPoint>& points) {
    if (points.empty()) return;
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const PixelPoint& point : points) polygon << ToQPoint(point);
    painter.drawPolyline(polygon);
}

// A left-aligned text that would run past the window's right edge (a large
// total amount in the narrow window of an index) is narrowed to fit, so its
// unit is never cut off.
void PaintText(QPainter& painter, const FigureText& text, int rightEdge) {
    if (text.text.empty()) return;
    int flags = Qt::TextSingleLine | Qt::TextDontClip;
    flags |= text.align == TextAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
    flags |= text.centredVertically ? Qt::AlignVCenter : Qt::AlignTop;
    painter.setPen(DetailColour(text.colour));
    const QString shown = FromGbk(text.text);
    const QRect box = ToQRect(text.box);
    const int width = painter.fontMetrics().horizontalAdvance(shown);
    // Measured to the window's edge and not to the box's, so a text may leave its box before it is
    // narrowed.
    const int room = rightEdge - box.left();
    // Excluding a room of 0 or less keeps the scale below positive; past this test width is above
    // room, so the division is never by zero.
    if (text.align == TextAlign::Right || width <= room || room <= 0) {
        painter.drawText(box, flags, shown);
        return;
    }
    painter.save();
    // The origin moves to the text's left edge before scaling, so only the width shrinks and the
    // start stays put. A width of 120 in a room of 90 is scaled by 0.75 and ends at rightEdge.
    // Save and restore keep this from reaching later drawing.
    painter.translate(box.left(), 0);
    painter.scale(static_cast<double>(room) / width, 1);
    painter.drawText(QRect(0, box.top(), width, box.height()), flags, shown);
    painter.restore();
}

void DrawChart(QPainter& painter, const ChartFigure& chart, int rightEdge) {
    const QRect frame = ToQRect(chart.frame);
    painter.fillRect(frame, Ink(kChartBackground));
    painter.setPen(Ink(kFrameColour));
    // A one-pixel outline reaches one pixel beyond the rectangle's size at the right and bottom;
    // the adjustment keeps it inside the filled area.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    // Without a scale only the background and the frame are drawn.
    if (!chart.scaled) return;

    painter.setPen(QPen(Ink(kGreyColour), 1, Qt::SolidLine));
    DrawSegment(painter, chart.prevCloseLine);
    PaintText(painter, chart.upperLabel, rightEdge);
    PaintText(painter, chart.lowerLabel, rightEdge);
    // The labels have changed the pen, so the grid sets it anew.
    painter.setPen(QPen(Ink(kGreyColour), 1, Qt::DotLine));
    for (const PixelSegment& line : chart.gridLines) DrawSegment(painter, line);
    painter.setPen(QPen(Ink(kAverageColour), 1));
    DrawPolyline(painter, chart.averagePoints);
    painter.setPen(QPen(Qt::black, 1));
    DrawPolyline(painter, chart.pricePoints);
    for (const PixelSegment& bar : chart.volumeBars) DrawSegment(painter, bar);
    // Drawn after the curves and bars so that it lies over them; the readout follows and lies on
    // top of all.
    if (chart.crossHair) {
        painter.setPen(QPen(Ink(kGreyColour), 1));
        DrawSegment(painter, *chart.crossHair);
    }
    PaintText(painter, chart.readout, rightEdge);
}

}  // namespace

QColor DetailColour(FigureColour colour) {
    return ToQColor(ScreenColour(colour, kDetailPalette));
}

void PaintPanel(QPainter& painter, const PanelFigure& panel, const PixelRect& client) {
    painter.fillRect(ToQRect(client), kDialogColour);
    painter.setFont(ListFont());
    if (panel.chart) DrawChart(painter, *panel.chart, client.right);
    for (const FigureText& text : panel.texts) PaintText(painter, text, client.right);
    // Needed even without a chart, since the texts leave their own colour in the pen.
    painter.setPen(QPen(Qt::black, 1));
    for (const PixelSegment& line : panel.separators) DrawSegment(painter, line);
}

void PaintCaptionBar(QPainter& painter, const PixelRect& bar, const QString& caption,
                     const QString& note) {
    const QRect rect = ToQRect(bar);
    painter.fillRect(rect, Ink(kCaptionBarColour));
    painter.setFont(ListFont());
    painter.setPen(Ink(kCaptionTextColour));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, caption);
    if (note.isEmpty()) return;
    const QFontMetrics metrics = painter.fontMetrics();
    // The caption is centred, so it ends half its width right of the middle. In a bar from 0 to
    // 183 the middle is 91, and a caption 60 wide ends at 121.
    const int captionRight = rect.center().x() + metrics.horizontalAdvance(caption) / 2;
    const QRect noteRect = rect.adjusted(0, 0, -kCaptionNoteMargin, 0);
    // Continuing that example, the note's right edge is 178: a note 40 wide would start near 138,
    // beyond 125, and is drawn; one 60 wide would start near 118 and is left out whole.
    if (noteRect.right() - metrics.horizontalAdvance(note) <= captionRight + kCaptionNoteMargin)
        return;
    painter.setPen(Ink(kCaptionNoteColour));
    painter.drawText(noteRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, note);
}
