#pragma once
// The settings of the alert book through Qt's model interface, one row a
// setting in the book's order: the texts of AlertRuleCell, the switch as a
// check box that the user can click, and under SortRole the value a column
// sorts by (the threshold as a number). KindRole gives each row's kind for
// the filter. A change of the book resets the model.
#include <QAbstractTableModel>
#include <functional>
#include <string>

class AlertSettingBook;

class AlertRulesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int CodeRole = Qt::UserRole + 2;
    static constexpr int IdRole = Qt::UserRole + 3;

    // nameOf: the GBK name of a code ("" when unknown).
    AlertRulesModel(const AlertSettingBook& book,
                    std::function<std::string(const std::string& code)> nameOf,
                    QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The book changed.
    void Reset();

Q_SIGNALS:
    // The switch of setting id was clicked.
    void SwitchClicked(int id, bool enabled);

private:
    const AlertSettingBook& book_;
    std::function<std::string(const std::string&)> nameOf_;
};
