#pragma once
// "记一笔交易" (and "修改交易"): a buy or a sell of one stock, with its date
// and time (now by default, China time), price, quantity and fee. The fee is
// worked out from the fee settings as the figures change, until the user
// types the broker's own figure.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "portfolio/trade.h"

class QLabel;
class QLineEdit;
class QRadioButton;

class TradeDialog : public QDialog {
    Q_OBJECT
public:
    // Whether a confirmed trade could be recorded: "" when it was, else the
    // message the dialog shows (it then stays open).
    using Commit = std::function<QString(const Trade& trade)>;

    // name: the stock's name (UTF-8); held: the shares held now; edited: the
    // trade to change, or none for a new one.
    TradeDialog(const std::string& code, const QString& name, std::int64_t held,
                const std::optional<Trade>& edited, Commit commit, QWidget* parent = nullptr);

    // The fee of the settings for the side, price and quantity shown.
    void ComputeFee();

private:
    void FiguresEdited();
    void Confirm();

    std::string code_;
    Commit commit_;
    QRadioButton* buy_;
    QRadioButton* sell_;
    QLineEdit* date_;
    QLineEdit* time_;
    QLineEdit* price_;
    QLineEdit* quantity_;
    QLineEdit* fee_;
    // The user typed a fee: it is no longer worked out.
    bool feeTyped_ = false;
};
