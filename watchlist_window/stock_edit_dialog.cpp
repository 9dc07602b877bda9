/*
 * Lets the user enter or change one watchlist entry, with its alias and change limits. The
 * constructor builds the boxes and fills them from the input; edits of the code box go through
 * CodeEdited, which looks up the name, and the OK button goes to Confirm, which builds the entry.
 * A non-empty result_ is the mark of a confirmed dialog, and RunStockEditDialog relies on it. The
 * boxes hold Unicode while the entry rules and the aliases work on GBK, so texts are converted on
 * the way in and out.
 */
#include "watchlist_window/stock_edit_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "base/field_list.h"
#include "base/number_format.h"
#include "base/text_utils.h"
#include "quotes/shown_names.h"
#include "quotes/stock_code.h"
#include "quotes/watch_entry.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/shared_resources.h"
#include "watchlist_window/stock_entry_form.h"

namespace {

const QString kCodeMessage = QStringLiteral("请输入6位数字的股票代码");

// A change limit as the box shows it: off is "0".
QString FormatChangeLimit(double limit) {
    // Zero and negative limits both show as a bare "0"; a limit of 5 shows as "5.00".
    return limit > 0 ? QString::fromStdString(FormatFixed(limit, 2)) : QStringLiteral("0");
}

}  // namespace

StockEditDialog::StockEditDialog(StockEditMode mode, const std::string& input,
                                 const StockDirectory& directory, ChangeLimits change,
                                 QWidget* parent, AlertRulesOpener rules)
    : QDialog(parent), directory_(directory), change_(change) {
    setWindowTitle(QStringLiteral("增加股票"));
    UseDialogBackground(this);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("code"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("name"));
    name_->setReadOnly(true);
    // Read-only: shown on the dialog's grey, so nobody tries to type there.
    QPalette readOnly = name_->palette();
    readOnly.setColor(QPalette::Base, kDialogColour);
    name_->setPalette(readOnly);
    // Keeps the Tab key from stopping here on its way from the code to the alias.
    name_->setFocusPolicy(Qt::NoFocus);
    alias_ = new QLineEdit(this);
    alias_->setObjectName(QStringLiteral("alias"));
    // The alias limit counts GBK bytes, the box counts characters. A GBK character takes up to two
    // bytes, so half the number fits whatever is typed; a limit of 16 bytes would allow 8
    // characters.
    alias_->setMaxLength(static_cast<int>(StockAliases::kMaxBytes / 2));
    alias_->setPlaceholderText(QStringLiteral("可不填"));
    lower_ = new QLineEdit(this);
    lower_->setObjectName(QStringLiteral("lower"));
    upper_ = new QLineEdit(this);
    upper_->setObjectName(QStringLiteral("upper"));
    // Connected before the boxes are filled, so the setText calls on code_ below run CodeEdited
    // too. It writes to name_, which therefore has to exist by now.
    connect(code_, &QLineEdit::textChanged, this, &StockEditDialog::CodeEdited);

    auto* limits = new QGroupBox(QStringLiteral("股价报警值设置"), this);
    auto* limitLayout = new QGridLayout(limits);
    limitLayout->addWidget(new QLabel(QStringLiteral("最小值:"), limits), 0, 0);
    // The box was created as a child of the dialog; adding it to this layout moves it into the
    // group box.
    limitLayout->addWidget(lower_, 0, 1);
    limitLayout->addWidget(
        new QLabel(QStringLiteral("股价小于该值时,弹出提示信息 设置<=0表示不提示"), limits), 0, 2);
    limitLayout->addWidget(new QLabel(QStringLiteral("最大值:"), limits), 1, 0);
    limitLayout->addWidget(upper_, 1, 1);
    limitLayout->addWidget(
        new QLabel(QStringLiteral("股价大于该值时,弹出提示信息 设置<=0表示不提示"), limits), 1, 2);

    auto* changes = new QGroupBox(QStringLiteral("涨跌幅提醒(%)"), this);
    auto* changeLayout = new QGridLayout(changes);
    rise_ = new QLineEdit(FormatChangeLimit(change.rise), changes);
    rise_->setObjectName(QStringLiteral("rise"));
    fall_ = new QLineEdit(FormatChangeLimit(change.fall), changes);
    fall_->setObjectName(QStringLiteral("fall"));
    changeLayout->addWidget(new QLabel(QStringLiteral("涨幅达到:"), changes), 0, 0);
    changeLayout->addWidget(rise_, 0, 1);
    changeLayout->addWidget(new QLabel(QStringLiteral("跌幅达到:"), changes), 0, 2);
    changeLayout->addWidget(fall_, 0, 3);
    changeLayout->addWidget(new QLabel(QStringLiteral("设置<=0表示不提示"), changes), 0, 4);

    auto* note =
        new QLabel(QStringLiteral("特别提示：\n由于网络原因，股价提醒可能存在延时的情况"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &StockEditDialog::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Made without a parent, like the button row: the main layout takes ownership of both when
    // they are added to it.
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("股票代码(6位数字):"), this), 0, 0);
    fields->addWidget(code_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("股票名称:"), this), 1, 0);
    fields->addWidget(name_, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("简称(低调显示时用):"), this), 2, 0);
    fields->addWidget(alias_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    if (rules) {
        // Volume ratio, speed, main-force net and the daily limit: a list of their own.
        auto* more = new QPushButton(QStringLiteral("其他提醒..."), this);
        more->setObjectName(QStringLiteral("moreAlerts"));
        // rules is captured by copy because the click comes long after the constructor's parameter
        // is gone.
        connect(more, &QPushButton::clicked, this, [this, rules] {
            std::string code;
            // CodeToOpen tests only the length and the set of characters, so "hzs12345" would pass
            // it; the second test is there for the form of the code. It also supplies the full
            // lower-case code that rules receives.
            if (CodeToOpen(ToGbk(code_->text()), code) && IsWellFormedStockCode(code))
                rules(code, this);
            else
                ShowMessage(this, QStringLiteral("Quovix"), kCodeMessage);
        });
        buttons->addWidget(more);
    }
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(limits);
    layout->addWidget(changes);
    layout->addLayout(buttons);

    if (mode == StockEditMode::kModify) {
        setWindowTitle(QStringLiteral("修改参数"));
        FieldList entry;
        entry.Split(input, '#');
        // The code must be set before the name. Setting it runs CodeEdited, which fills the name
        // box from the directory; the next line then puts back the name stored in the entry. For
        // "sh600000#abc#9.50#12.00#" the box ends up with "abc", whatever the directory says.
        code_->setText(FromGbk(entry[0]));
        name_->setText(FromGbk(entry[1]));
        lower_->setText(FromGbk(entry[2]));
        upper_->setText(FromGbk(entry[3]));
        alias_->setText(FromGbk(ProgramAliases().Of(entry[0])));
    } else {
        // An input of "sz000001" shows as "000001", and the change of text makes CodeEdited fill
        // in the name. An empty input changes nothing, so no lookup runs.
        code_->setText(FromGbk(PrefillCode(input)));
        lower_->setText(QStringLiteral("0"));
        upper_->setText(QStringLiteral("0"));
        // Aliases are looked up by the full code, so the input is converted here and not taken
        // from the shortened text in the box.
        alias_->setText(FromGbk(ProgramAliases().Of(ToStockCode(input))));
    }
}

void StockEditDialog::CodeEdited() {
    const CodeBoxLookup lookup = LookUpCodeBox(ToGbk(code_->text()), directory_);
    if (lookup.badCode) {
        // The name box is left as it was. Texts of five characters or fewer do not come here:
        // their lookup gives an empty name, which clears the box while the user is still typing.
        ShowMessage(this, QStringLiteral("Quovix"), kCodeMessage);
        return;
    }
    name_->setText(FromGbk(lookup.name));
}

void StockEditDialog::Confirm() {
    std::string entry;
    if (!BuildWatchEntry(ToGbk(code_->text()), ToGbk(name_->text()), ToGbk(lower_->text()),
                         ToGbk(upper_->text()), directory_, entry)) {
        // The dialog stays open with result_ still empty, so the user can correct the code or
        // cancel.
        ShowMessage(this, QStringLiteral("Quovix"), kCodeMessage);
        return;
    }
    result_ = entry;
    change_ = {ParseDouble(ToGbk(rise_->text())), ParseDouble(ToGbk(fall_->text()))};
    // Reached only once the entry is built, so cancelling leaves the aliases alone. The key is the
    // code from the finished entry, which has its prefix even if six digits were typed.
    ProgramAliases().Set(EntryCode(entry), ToGbk(alias_->text()));
    accept();
}

std::optional<StockEdit> RunStockEditDialog(StockEditMode mode, const std::string& input,
                                            const StockDirectory& directory, ChangeLimits change,
                                            QWidget* parent, AlertRulesOpener rules) {
    StockEditDialog dialog(mode, input, directory, change, parent, std::move(rules));
    dialog.exec();
    // The return value of exec is not needed: result_ is set only on the way to accept, so closing
    // the dialog in any other way leaves it empty.
    if (dialog.Result().empty()) return std::nullopt;
    return StockEdit{dialog.Result(), dialog.Change()};
}
