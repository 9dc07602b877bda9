#pragma once
// The fees of a trade in "参数设置": commission rate and minimum, stamp duty
// and transfer fee, as the trade dialog works them out. Kept with the
// program's own options in data/quovix.ini.
#include <QGroupBox>

class QDoubleSpinBox;

class TradeFeeBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TradeFeeBox(QWidget* parent = nullptr);

    // Writes the values shown; false when the file could not be written.
    bool Save() const;

private:
    QDoubleSpinBox* commission_;
    QDoubleSpinBox* minimum_;
    QDoubleSpinBox* stampDuty_;
    QDoubleSpinBox* transfer_;
};
