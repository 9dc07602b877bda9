#pragma once
// "参数设置": the display options of the detail windows, kept in data/opt.ini,
// and the program's own options (alert notifications and sound, the poll
// interval, the global pause of alerts, the recording of the whole market,
// the fees of a trade, the second quote service's take-over, the boss key and
// the discreet look), kept in data/quovix.ini. Saving tells every window
// (OptionsSignals).
#include <QDialog>
#include <array>

class QCheckBox;
class QKeySequenceEdit;
class QRadioButton;
class QSpinBox;
class TradeFeeBox;

class DisplaySettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit DisplaySettingsDialog(QWidget* parent = nullptr);

    QRadioButton* ModeButton(int index) const { return modes_.at(static_cast<std::size_t>(index)); }
    QCheckBox* ChartPictureBox() const { return chartPicture_; }
    QCheckBox* OnTopBox() const { return onTop_; }

private:
    QWidget* MakeAtWorkGroup();
    // The modes exclude each other when clicked, yet none is required, and a
    // hand-edited file may check several: so no exclusive button group.
    void ChooseMode(int index);
    void Save();

    std::array<QRadioButton*, 3> modes_{};
    QCheckBox* chartPicture_;
    QCheckBox* onTop_;
    QCheckBox* notify_;
    QCheckBox* alertSound_;
    QCheckBox* alertsPaused_;
    QSpinBox* pollSeconds_;
    QKeySequenceEdit* bossKey_;
    QCheckBox* discreet_;
    QCheckBox* recordMarket_;
    TradeFeeBox* fees_;
    QCheckBox* takeOver_;
};
