#pragma once
// Paints a computed K-line chart: the panes, the candles, the columns, the
// lines, the texts and the cross-hair. Pens and brushes live for one paint.
#include <QColor>

#include "detail_window/kline_figure.h"

class QPainter;

// The ink's colour as the look shows it (greys in the discreet look).
QColor KlineColour(KlineInk ink);
void PaintKline(QPainter& painter, const KlineFigure& figure);
