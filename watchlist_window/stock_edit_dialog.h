#pragma once
// "增加股票" / "修改参数": a stock code, its name and the two alert limits,
// turned into a watchlist entry; and the alerts on the day's change and the
// stock's alias for the discreet look, which live beside the watchlist file
// (the alias is kept by the dialog itself, in ProgramAliases).
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "quotes/change_alerts.h"

class QLineEdit;
class StockDirectory;

// Modify edits the entry given as input; Add adds, with input as the code to
// prefill (may be empty).
enum class StockEditMode { kAdd, kModify };

// Opens the other alerts of a code (提醒管理 for one stock), over parent.
using AlertRulesOpener = std::function<void(const std::string& code, QWidget* parent)>;

class StockEditDialog : public QDialog {
    Q_OBJECT
public:
    // rules: what "其他提醒..." opens (none: no such button).
    StockEditDialog(StockEditMode mode, const std::string& input, const StockDirectory& directory,
                    ChangeLimits change = {}, QWidget* parent = nullptr,
                    AlertRulesOpener rules = {});

    // The entry made by "确定"; empty until then, and after "取消".
    const std::string& Result() const { return result_; }
    // The change limits when confirmed (0: off).
    const ChangeLimits& Change() const { return change_; }

private:
    void CodeEdited();
    void Confirm();

    const StockDirectory& directory_;
    QLineEdit* code_;
    QLineEdit* name_;
    QLineEdit* alias_;
    QLineEdit* lower_;
    QLineEdit* upper_;
    QLineEdit* rise_;
    QLineEdit* fall_;
    std::string result_;
    ChangeLimits change_;
};

struct StockEdit {
    std::string entry;
    ChangeLimits change;
};

// Runs the dialog modally; nothing when cancelled.
std::optional<StockEdit> RunStockEditDialog(StockEditMode mode, const std::string& input,
                                            const StockDirectory& directory, ChangeLimits change,
                                            QWidget* parent, AlertRulesOpener rules = {});
