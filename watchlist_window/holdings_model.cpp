/*
 * Shows the portfolio's positions as table rows. The row order is a copy, codes_, which stays
 * empty until the first Changed call, while the figures are looked up in the portfolio's book
 * whenever a cell is drawn. Changed must therefore follow each change in the book: it repaints one
 * row if the order still holds and otherwise takes over the new order with a reset.
 */
#include "watchlist_window/holdings_model.h"

#include <algorithm>

#include "quote_list/quote_colours.h"
#include "ui_common/gbk_qstring.h"
#include "watchlist_window/holdings_table.h"
#include "watchlist_window/portfolio.h"

HoldingsModel::HoldingsModel(const Portfolio& portfolio, QObject* parent)
    : QAbstractTableModel(parent), portfolio_(portfolio) {}

int HoldingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(codes_.size());
}

int HoldingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kHoldingsColumns;
}

QVariant HoldingsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const std::string& code = codes_[static_cast<std::size_t>(index.row())];
    const Position* position = portfolio_.Book().PositionOf(code);
    // codes_ can still name a stock whose position has just gone from the book; its cells stay
    // empty until Changed runs.
    if (position == nullptr) return {};
    // LookOfHolding works in GBK, so the name is converted on the way in and the finished text on
    // the way out.
    const CellLook look =
        LookOfHolding(code, ToGbk(portfolio_.NameOf(code)), *position, index.column());
    switch (role) {
        case Qt::DisplayRole:
            return FromGbk(look.text);
        case Qt::ForegroundRole:
            return QuoteColour(look.colour);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::AlignVCenter |
                (look.align == CellAlign::Right ? Qt::AlignRight : Qt::AlignLeft));
        default:
            return {};
    }
}

QVariant HoldingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const QString titles[kHoldingsColumns] = {
        QStringLiteral("代码"),     QStringLiteral("名称"),     QStringLiteral("持仓"),
        QStringLiteral("成本"),     QStringLiteral("现价"),     QStringLiteral("市值"),
        QStringLiteral("当日盈亏"), QStringLiteral("持仓盈亏"), QStringLiteral("盈亏比例")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kHoldingsColumns)
        return {};
    return titles[section];
}

std::string HoldingsModel::CodeAt(int row) const {
    // Accepts a row of -1, as an invalid index gives, and answers with an empty code.
    return row >= 0 && row < rowCount() ? codes_[static_cast<std::size_t>(row)] : std::string();
}

int HoldingsModel::RowOf(const std::string& code) const {
    const auto found = std::find(codes_.begin(), codes_.end(), code);
    return found != codes_.end() ? static_cast<int>(found - codes_.begin()) : -1;
}

void HoldingsModel::Changed(const std::string& code) {
    const std::vector<std::string> order = HoldingsOrder(portfolio_.Book());
    const int row = RowOf(code);
    // A price change leaves the order alone and repaints one row, which keeps the view's
    // selection. An empty code, or one without a row, gives -1 and leads to the reset even if the
    // order is the same.
    if (order == codes_ && row >= 0) {
        Q_EMIT dataChanged(index(row, 0), index(row, kHoldingsColumns - 1));
        return;
    }
    beginResetModel();
    codes_ = order;
    endResetModel();
}
