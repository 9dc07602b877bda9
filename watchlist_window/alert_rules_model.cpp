/*
 * Feeds Qt views from the alert book without keeping a copy: row numbers index straight into
 * book_.All(), so a cell shows the book as it is at the moment of the call. A click on the switch
 * goes out as SwitchClicked and is not stored here; once the book has changed, Reset makes the
 * views read it again. The book is held by reference and must outlive the model.
 */
#include "watchlist_window/alert_rules_model.h"

#include "quotes/alert_setting_book.h"
#include "ui_common/gbk_qstring.h"
#include "watchlist_window/alert_rules_form.h"

AlertRulesModel::AlertRulesModel(const AlertSettingBook& book,
                                 std::function<std::string(const std::string& code)> nameOf,
                                 QObject* parent)
    : QAbstractTableModel(parent), book_(book), nameOf_(std::move(nameOf)) {}

int AlertRulesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(book_.All().size());
}

int AlertRulesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kAlertRulesColumns;
}

QVariant AlertRulesModel::data(const QModelIndex& index, int role) const {
    // Checks the row against the book's present size, so an outdated index gives an empty value
    // instead of reading past the end.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const AlertSetting& setting = book_.All()[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return FromGbk(AlertRuleCell(setting, nameOf_(setting.code), column));
        case Qt::CheckStateRole:
            if (column != kRuleSwitch) return {};
            return setting.enabled ? Qt::Checked : Qt::Unchecked;
        case SortRole:
            // A number, because as text "10" would sort before "9"; the other columns sort by the
            // text they show.
            if (column == kRuleThreshold) return setting.threshold;
            return data(index, Qt::DisplayRole);
        case KindRole:
            return static_cast<int>(setting.kind);
        case CodeRole:
            return QString::fromStdString(setting.code);
        case IdRole:
            return setting.id;
        default:
            return {};
    }
}

QVariant AlertRulesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const QString titles[kAlertRulesColumns] = {
        QStringLiteral("股票"), QStringLiteral("类型"), QStringLiteral("阈值"),
        QStringLiteral("时段"), QStringLiteral("开关"), QStringLiteral("上次提醒")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= kAlertRulesColumns)
        return {};
    return titles[section];
}

Qt::ItemFlags AlertRulesModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == kRuleSwitch) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool AlertRulesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != kRuleSwitch) return false;
    // Sends the setting's id rather than its row, since rows shift when settings come and go.
    Q_EMIT SwitchClicked(data(index, IdRole).toInt(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

void AlertRulesModel::Reset() {
    // With nothing cached there is no work between the two calls; they make the views drop their
    // selection and read the rows anew.
    beginResetModel();
    endResetModel();
}
