/*
 * Paints a quote list cell entirely by itself, background first and then the model's text, without
 * the style's focus or hover look.
 */
#include "quote_list/quote_list_delegate.h"

#include <QPainter>

void QuoteListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    // The stripe follows the row on screen, not the table's row, so it keeps alternating after a
    // sort.
    QColor background = index.row() % 2 == 0 ? QColor(246, 246, 246) : QColor(255, 255, 255);
    if (option.state & QStyle::State_Selected) background = QColor(224, 224, 224);
    painter->fillRect(option.rect, background);
    painter->setFont(option.font);
    painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
    const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    painter->drawText(option.rect.adjusted(2, 0, -2, 0),
                      int(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                      index.data(Qt::DisplayRole).toString());
}
