#pragma once
// The positions of the holdings tab through Qt's model interface: the text,
// colour and alignment that LookOfHolding gives. Changed(code) repaints that
// stock's row; a change of the positions themselves resets the model.
#include <QAbstractTableModel>
#include <string>
#include <vector>

class Portfolio;

class HoldingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HoldingsModel(const Portfolio& portfolio, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The code of row, or "".
    std::string CodeAt(int row) const;
    int RowOf(const std::string& code) const;
    void Changed(const std::string& code);

private:
    const Portfolio& portfolio_;
    std::vector<std::string> codes_;
};
