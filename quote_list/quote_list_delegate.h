#pragma once
// Draws one cell of a quote list: the row's stripe (grey when selected), then
// the model's text in its colour and alignment on one line, 2 pixels in from
// both sides of the cell.
#include <QStyledItemDelegate>

class QuoteListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
