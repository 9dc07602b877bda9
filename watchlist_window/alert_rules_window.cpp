/*
 * Builds a dialog that lists alert settings and passes the user's commands to the AlertCenter.
 * Rows run from the center's book through AlertRulesModel and the RuleFilter proxy to the table,
 * and commands find their setting by id, not by row, because sorting and filtering reorder the
 * rows. The window does not edit the book itself: it calls the center, whose Changed signal resets
 * the model and so refreshes the table. The pause box is tied to the center in both directions in
 * the same way.
 */
#include "watchlist_window/alert_rules_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/program_icon.h"
#include "ui_common/shared_resources.h"
#include "watchlist_window/alert_center.h"
#include "watchlist_window/alert_rule_dialog.h"
#include "watchlist_window/alert_rules_form.h"
#include "watchlist_window/alert_rules_model.h"

namespace {

// Stored as the item data of the first entry in the kinds box; it has to differ from the number of
// each AlertKind, or that kind could not be shown alone.
constexpr int kAllKinds = -1;

// The rows of one kind (or all) and of one stock (or all).
class RuleFilter : public QSortFilterProxyModel {
public:
    RuleFilter(QString code, QObject* parent)
        : QSortFilterProxyModel(parent), code_(std::move(code)) {}

    void ShowKind(int kind) {
        kind_ = kind;
        // Makes the proxy test its rows again; without it the rows of the previous kind would
        // stay.
        invalidateFilter();
    }

protected:
    // Both tests must pass, and an empty code_ lets each stock through. Column 0 serves for the
    // lookup because CodeRole and KindRole give the same value in whichever column they are asked
    // for.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        if (!code_.isEmpty() && index.data(AlertRulesModel::CodeRole).toString() != code_)
            return false;
        return kind_ == kAllKinds || index.data(AlertRulesModel::KindRole).toInt() == kind_;
    }

private:
    QString code_;
    int kind_ = kAllKinds;
};

// Turns the center's GBK names into QString for the dialog; the codes pass unchanged.
std::vector<AlertRuleDialog::Stock> DialogStocks(const std::vector<AlertCenter::Stock>& stocks) {
    std::vector<AlertRuleDialog::Stock> shown;
    for (const auto& [code, name] : stocks) shown.push_back({code, FromGbk(name)});
    return shown;
}

}  // namespace

AlertRulesWindow::AlertRulesWindow(AlertCenter& center, std::string code, QWidget* parent)
    : QDialog(parent), center_(center), code_(std::move(code)) {
    // A setting with nothing but its code filled in, so that the title can borrow the stock cell's
    // text from AlertRuleCell.
    AlertSetting ofStock;
    ofStock.code = code_;
    const QString stock =
        code_.empty() ? QString()
                      : QStringLiteral(" - ") +
                            FromGbk(AlertRuleCell(ofStock, center_.NameOf(code_), kRuleStock));
    setWindowTitle(QStringLiteral("提醒管理") + stock);
    setWindowIcon(ProgramIcon());
    UseDialogBackground(this);

    model_ = new AlertRulesModel(
        center_.Book(), [this](const std::string& c) { return center_.NameOf(c); }, this);
    shown_ = new RuleFilter(QString::fromStdString(code_), this);
    shown_->setSourceModel(model_);
    // Compares the model's SortRole values instead of the displayed text, which puts thresholds in
    // numeric order.
    shown_->setSortRole(AlertRulesModel::SortRole);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("rules"));
    table_->setModel(shown_);
    table_->setFont(ListFont());
    table_->setSortingEnabled(true);
    table_->sortByColumn(kRuleStock, Qt::AscendingOrder);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    connect(table_, &QTableView::doubleClicked, this, &AlertRulesWindow::EditSelected);
    // A click on a switch travels from the model to the center, and the next connection brings the
    // change back as a reset. Changes made elsewhere arrive by that same route.
    connect(model_, &AlertRulesModel::SwitchClicked, &center_, &AlertCenter::SetEnabled);
    connect(&center_, &AlertCenter::Changed, model_, &AlertRulesModel::Reset);

    kinds_ = new QComboBox(this);
    kinds_->setObjectName(QStringLiteral("kinds"));
    // The box is filled before its signal is connected, because adding the first entry already
    // changes the current index.
    kinds_->addItem(QStringLiteral("全部类型"), kAllKinds);
    for (const AlertKindInfo& info : AlertKindTable())
        kinds_->addItem(QString::fromUtf8(info.caption), static_cast<int>(info.kind));
    connect(kinds_, &QComboBox::currentIndexChanged, this,
            [this] { static_cast<RuleFilter*>(shown_)->ShowKind(kinds_->currentData().toInt()); });
    pause_ = new QCheckBox(QStringLiteral("暂停所有提醒"), this);
    pause_->setObjectName(QStringLiteral("pause"));
    pause_->setChecked(center_.Paused());
    // clicked comes from the user's action and not from setChecked, so the update from
    // PausedChanged below does not call SetPaused again.
    connect(pause_, &QCheckBox::clicked, &center_, &AlertCenter::SetPaused);
    connect(&center_, &AlertCenter::PausedChanged, pause_, &QCheckBox::setChecked);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("类型:"), this));
    top->addWidget(kinds_);
    top->addStretch();
    top->addWidget(pause_);
    auto* buttons = new QHBoxLayout;
    // Ties a button's caption and object name to the member function it runs; another button needs
    // just one more row in the table below.
    struct Command {
        QString caption, name;
        void (AlertRulesWindow::*run)();
    };
    const Command commands[] = {
        {QStringLiteral("增加"), QStringLiteral("add"), &AlertRulesWindow::AddRule},
        {QStringLiteral("修改"), QStringLiteral("edit"), &AlertRulesWindow::EditSelected},
        {QStringLiteral("删除"), QStringLiteral("delete"), &AlertRulesWindow::DeleteSelected}};
    for (const auto& [caption, name, command] : commands) {
        auto* button = new OwnerDrawButton(caption, this);
        button->setObjectName(name);
        button->setFixedSize(70, 22);
        connect(button, &QPushButton::clicked, this, command);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(640, 360);
}

int AlertRulesWindow::SelectedId() const {
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    // The proxy passes IdRole on to the source model, so the row needs no mapping back.
    return rows.isEmpty() ? 0 : rows.front().data(AlertRulesModel::IdRole).toInt();
}

void AlertRulesWindow::AddRule() {
    const std::vector<AlertCenter::Stock> stocks = center_.StocksFor(code_);
    // The dialog needs at least one stock to offer, so with none the user gets a message instead.
    if (stocks.empty()) {
        ShowMessage(this, QStringLiteral("Quovix"), QStringLiteral("请先加入自选股票"));
        return;
    }
    AlertRuleDialog dialog(DialogStocks(stocks), std::nullopt, this);
    // Closing the dialog with Accepted is not enough: a result must be there too before it is
    // dereferenced.
    if (dialog.exec() == QDialog::Accepted && dialog.Result()) center_.Add(*dialog.Result());
}

void AlertRulesWindow::EditSelected() {
    const int id = SelectedId();
    const AlertSetting* setting = center_.Book().Find(id);
    // Tests the setting found, not the id, so a row whose setting has left the book is answered
    // like an empty selection.
    if (setting == nullptr) {
        ShowMessage(this, QStringLiteral("Quovix"), QStringLiteral("请选择提醒"));
        return;
    }
    // Offers the setting's own stock alone. exec runs an event loop in which the book can change,
    // so afterwards the id is used and the setting pointer is not touched.
    AlertRuleDialog dialog(DialogStocks({{setting->code, center_.NameOf(setting->code)}}), *setting,
                           this);
    if (dialog.exec() == QDialog::Accepted && dialog.Result())
        center_.Replace(id, *dialog.Result());
}

void AlertRulesWindow::DeleteSelected() {
    // Taken before the question is asked, so the answer applies to the setting that was selected
    // then.
    const int id = SelectedId();
    if (id == 0) {
        ShowMessage(this, QStringLiteral("Quovix"), QStringLiteral("请选择提醒"));
        return;
    }
    if (AskQuestion(this, QStringLiteral("Quovix"), QStringLiteral("删除选中的提醒?")))
        center_.Remove(id);
}
