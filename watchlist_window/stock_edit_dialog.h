#pragma once
// "增加股票" / "修改参数": a stock code, its name and the two alert limits,
// turned into a watchlist entry.
#include <QDialog>
#include <string>

class QLineEdit;
class StockDirectory;

class StockEditDialog : public QDialog {
    Q_OBJECT
public:
    // mode "modify" edits the entry given as input; any other mode adds, with
    // input as the code to prefill (may be empty).
    StockEditDialog(const std::string& mode, const std::string& input,
                    const StockDirectory& directory, QWidget* parent = nullptr);

    // The entry made by "确定"; empty until then, and after "取消".
    const std::string& Result() const { return result_; }

private:
    void CodeEdited();
    void Confirm();

    const StockDirectory& directory_;
    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* lower_;
    QLineEdit* upper_;
    std::string result_;
};

// Runs the dialog modally; the entry, or empty when cancelled.
std::string RunStockEditDialog(const std::string& mode, const std::string& input,
                               const StockDirectory& directory, QWidget* parent);
