#pragma once
// Paints what the core computed for a detail window: the panel of its mode
// with the chart, and the caption bar. Pens and brushes live for one paint.
#include <QColor>
#include <QString>

#include "detail_window/panel_figure.h"

class QPainter;

// The detail window's own colours: up RGB(240,0,0), flat black, down RGB(0,128,0);
// their greys in the discreet look.
QColor DetailColour(FigureColour colour);

// The whole body: the background, the chart of the mode (its variant is in
// the figure), the figures and the order book.
void PaintPanel(QPainter& painter, const PanelFigure& panel, const PixelRect& client);

// The caption strip in RGB(51,102,153) with the caption centred in yellow,
// and the note (may be empty) at its right end in a pale blue, where it
// leaves the caption clear.
void PaintCaptionBar(QPainter& painter, const PixelRect& bar, const QString& caption,
                     const QString& note);
