/*
 * Places the hall's controls by fixed coordinates and keeps a list of record indexes over table_
 * in step with a pass that gathers quotes on another thread. Refresh empties list and table,
 * raises passNumber_ and starts a pass; its reports are posted to the GUI thread and dropped there
 * when they carry an older number. A category, a condition search and a code search each work out
 * record indexes from table_ and hand them to ShowRows, which also sorts. Opening, adding and
 * exporting read the list as it is shown. The constructor runs the first Refresh, so the controls
 * must exist before it.
 */
#include "stock_hall/stock_hall_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>

#include "base/settings_keys.h"
#include "detail_window/wheel_step.h"
#include "quote_list/main_force_column.h"
#include "quote_list/quote_list_ctrl.h"
#include "quotes/stock_directory.h"
#include "stock_hall/directory_bootstrap_panel.h"
#include "stock_hall/hall_filters.h"
#include "stock_hall/hall_lists.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/post_to_gui.h"
#include "ui_common/shared_resources.h"

namespace {

// In the order of HallColumnTitles. A missing entry would compile and leave its column with a
// width of 0; one too many would not compile.
constexpr int kColumnWidths[kHallColumns] = {40, 80, 100, 60, 60, 60, 60, 60, 60, 100, 100, 60};
// The list's left edge: the category list's width and margin.
constexpr int kListLeft = 153;

std::vector<QuoteListCtrl::Column> HallColumns() {
    std::vector<QuoteListCtrl::Column> columns;
    for (int i = 0; i < kHallColumns; ++i)
        columns.push_back(
            {FromGbk(HallColumnTitles()[static_cast<std::size_t>(i)]), kColumnWidths[i]});
    return columns;
}

// Keeps order and count, so an index in a combo box or list filled from here is also the index in
// the GBK list it came from.
QStringList Texts(const std::vector<std::string>& gbk) {
    QStringList texts;
    for (const std::string& text : gbk) texts << FromGbk(text);
    return texts;
}

OwnerDrawButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new OwnerDrawButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void Message(QWidget* parent, const QString& text) {
    ShowMessage(parent, QStringLiteral("Quovix"), text);
}

}  // namespace

// The order of the calls matters: the code field made in CreateSearchControls is connected to
// SearchCode, which works on the list that CreateControls makes, and LayOut places the controls of
// both.
StockHallWindow::StockHallWindow(StockDirectory& directory, DetailWindowService& detailWindows,
                                 AddStockFunction addStock,
                                 std::function<void()> requestMainForceRefresh,
                                 QuoteSourceChooser* sources, QWidget* parent)
    : QWidget(parent),
      directory_(directory),
      detailWindows_(detailWindows),
      addStock_(std::move(addStock)),
      requestMainForceRefresh_(std::move(requestMainForceRefresh)),
      sources_(sources) {
    UseDialogBackground(this);
    setFont(ListFont());
    CreateControls();
    CreateSearchControls();
    FillCategories();
    // The search runs on every change of the field, this one too: the prompt
    // finds nothing.
    codeText_->setText(QStringLiteral("输入股票代码"));
    // Calls requestMainForceRefresh_ while the window is still being constructed, so that function
    // must not count on its caller holding the finished window yet.
    Refresh();
    LayOut();
}

StockHallWindow::~StockHallWindow() {
    // While the pass ends here, table_, passNumber_ and the child widgets still stand, so a report
    // that comes in during the stop finds a whole object.
    pass_.reset();
}

void StockHallWindow::CreateControls() {
    categoryLabel_ = new QLabel(QStringLiteral("行业分类:"), this);
    categories_ = new QListWidget(this);
    categories_->setObjectName(QStringLiteral("categories"));
    // The selection, not the current row: focus alone makes the first entry
    // current without choosing it.
    connect(categories_, &QListWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when a selection is taken away; the list is empty then, and -1
        // tells ChooseCategory to leave the shown rows alone.
        const QList<QListWidgetItem*> chosen = categories_->selectedItems();
        ChooseCategory(chosen.isEmpty() ? -1 : categories_->row(chosen.first()));
    });

    refresh_ = Button(QStringLiteral("刷新数据"), "refresh", this);
    connect(refresh_, &QPushButton::clicked, this, &StockHallWindow::Refresh);
    add_ = Button(QStringLiteral("加入自选"), "addStock", this);
    connect(add_, &QPushButton::clicked, this, &StockHallWindow::AddSelected);
    view_ = Button(QStringLiteral("查看分时图"), "viewChart", this);
    connect(view_, &QPushButton::clicked, this, &StockHallWindow::OpenSelected);
    sortChoice_ = new QComboBox(this);
    sortChoice_->setObjectName(QStringLiteral("sortChoice"));
    sortChoice_->addItems(Texts(HallSortChoices()));
    sortChoice_->setCurrentIndex(0);
    sortChoice_->setMaxVisibleItems(static_cast<int>(HallSortChoices().size()));
    // activated comes from the user's pick and not from setCurrentIndex, so ChooseCategory can put
    // the box back to entry 0 without starting a sort. It also comes when the entry already shown
    // is picked, which sorts again.
    connect(sortChoice_, &QComboBox::activated, this, &StockHallWindow::ChooseSort);

    // Never shown: the export into the status field and a sort by price.
    export_ = Button(QStringLiteral("导出列表"), "export", this);
    // An explicit hide holds when the parent is shown later; without it the button would appear
    // together with its siblings.
    export_->hide();
    connect(export_, &QPushButton::clicked, this, &StockHallWindow::ExportList);
    priceSort_ = Button(QStringLiteral("当前价格排序"), "priceSort", this);
    priceSort_->hide();
    // The lambda takes this and reads list_ at the click: at this point list_ is still null, since
    // the list is made further down.
    connect(priceSort_, &QPushButton::clicked, this,
            [this] { list_->SortByColumn(kColPrice, "asc"); });
    status_ = new QPlainTextEdit(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->hide();

    list_ = new QuoteListCtrl(HallColumns(), table_.Rows(), QuoteListCtrl::kHallRowHeight, this);
    list_->setObjectName(QStringLiteral("hallList"));
    list_->setFont(ListFont());
    list_->KeepOptionalColumnsIn(kHallColumnsKey);
    list_->Model().ShowRows({});
    connect(list_, &QAbstractItemView::doubleClicked, this, &StockHallWindow::OpenSelected);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The position is in the viewport's coordinates, as indexAt expects and as the mapping to
        // the screen below assumes. A click beneath the last row gives an invalid index, whose row
        // is -1, and no menu.
        const int row = list_->indexAt(at).row();
        if (row < 0) return;
        list_->SelectRow(row);
        QMenu menu(list_);
        menu.addAction(QStringLiteral("查看K线图"), this, [this, row] {
            // Passing this as the opener lets the opened window call back into this list through
            // DetailOpener.
            detailWindows_.OpenKlineWindow(list_->Model().Text(row, kColName), this);
        });
        menu.exec(list_->viewport()->mapToGlobal(at));
    });

    bootstrap_ = new DirectoryBootstrapPanel(this);
    bootstrap_->setObjectName(QStringLiteral("bootstrap"));
    // The panel covers the top of the list while the directory holds no stock; DirectoryReloaded
    // decides this anew after each load.
    bootstrap_->setVisible(directory_.Count() == 0);
    connect(bootstrap_, &DirectoryBootstrapPanel::DirectoryBuilt, this,
            &StockHallWindow::DirectoryBuilt);
}

void StockHallWindow::CreateSearchControls() {
    conditionGroup_ = new QGroupBox(QStringLiteral("条件搜索"), this);
    const QString labels[] = {QStringLiteral("股价最小值:"), QStringLiteral("股价最大值:"),
                              QStringLiteral("涨幅最小值:"), QStringLiteral("涨幅最大值:")};
    // LayOut places these by index: 0 and 1 stand before the price fields, 2 and 3 before the
    // change boxes. A new order here needs the same order there.
    for (int i = 0; i < 4; ++i) conditionLabels_[i] = new QLabel(labels[i], this);
    lowestPrice_ = new QLineEdit(QStringLiteral("2"), this);
    lowestPrice_->setObjectName(QStringLiteral("lowestPrice"));
    highestPrice_ = new QLineEdit(QStringLiteral("200"), this);
    highestPrice_->setObjectName(QStringLiteral("highestPrice"));
    // Empty: no bound.
    ratioLabel_ = new QLabel(QStringLiteral("量比≥"), this);
    lowestRatio_ = new QLineEdit(this);
    lowestRatio_->setObjectName(QStringLiteral("lowestRatio"));
    const QStringList changes = Texts(HallChangeChoices());
    lowestChange_ = new QComboBox(this);
    lowestChange_->setObjectName(QStringLiteral("lowestChange"));
    highestChange_ = new QComboBox(this);
    highestChange_->setObjectName(QStringLiteral("highestChange"));
    for (QComboBox* change : {lowestChange_, highestChange_}) {
        // A bound outside the offered choices can be typed. NoInsert keeps typed text from
        // becoming a further choice, and SearchConditions reads currentText, which holds typed and
        // picked bounds alike.
        change->setEditable(true);
        change->setInsertPolicy(QComboBox::NoInsert);
        change->addItems(changes);
    }
    lowestChange_->setCurrentIndex(0);
    // The two boxes share one list of choices: the lower bound starts at its first entry and the
    // upper bound at its last.
    highestChange_->setCurrentIndex(static_cast<int>(changes.size()) - 1);
    conditionSearch_ = Button(QStringLiteral("搜索"), "conditionSearch", this);
    connect(conditionSearch_, &QPushButton::clicked, this, &StockHallWindow::SearchConditions);

    codeGroup_ = new QGroupBox(QStringLiteral("代码/名称搜索"), this);
    codeText_ = new QLineEdit(this);
    codeText_->setObjectName(QStringLiteral("codeText"));
    // textChanged comes from setText as well as from typing. SearchCode takes no argument and
    // reads the field itself, so the button can use the same slot.
    connect(codeText_, &QLineEdit::textChanged, this, &StockHallWindow::SearchCode);
    codeSearch_ = Button(QStringLiteral("搜索"), "codeSearch", this);
    connect(codeSearch_, &QPushButton::clicked, this, &StockHallWindow::SearchCode);
    // The group boxes are drawn first, under the controls placed on them.
    conditionGroup_->lower();
    codeGroup_->lower();
}

// No layout manager is involved, so every new control needs its place here. Coordinates right of
// the categories count from x0; only the category list, the quote list and the panel depend on the
// window's size.
void StockHallWindow::LayOut() {
    const int b = height(), r = width();
    const int x0 = kListLeft;
    categoryLabel_->setGeometry(3, 3, 150, 18);
    categories_->setGeometry(3, 24, 150, b - 3 - 24);
    refresh_->setGeometry(x0 + 5, 3, 70, 22);
    add_->setGeometry(x0 + 85, 3, 70, 22);
    view_->setGeometry(x0 + 165, 3, 70, 22);
    sortChoice_->setGeometry(x0 + 245, 3, 80, 22);
    export_->setGeometry(x0 + 335, 3, 70, 22);
    conditionGroup_->setGeometry(x0 + 5, 30, 374, 72);
    conditionLabels_[0]->setGeometry(x0 + 16, 53, 72, 20);
    lowestPrice_->setGeometry(x0 + 93, 53, 60, 20);
    conditionLabels_[1]->setGeometry(x0 + 158, 53, 72, 20);
    highestPrice_->setGeometry(x0 + 235, 53, 60, 20);
    ratioLabel_->setGeometry(x0 + 300, 53, 32, 20);
    lowestRatio_->setGeometry(x0 + 332, 53, 38, 20);
    conditionLabels_[2]->setGeometry(x0 + 16, 78, 72, 20);
    lowestChange_->setGeometry(x0 + 93, 78, 60, 20);
    conditionLabels_[3]->setGeometry(x0 + 158, 78, 72, 20);
    highestChange_->setGeometry(x0 + 235, 78, 60, 20);
    // Below the volume-ratio bound beside the highest price.
    conditionSearch_->setGeometry(x0 + 300, 77, 70, 22);
    codeGroup_->setGeometry(x0 + 384, 30, 211, 72);
    codeText_->setGeometry(x0 + 395, 53, 120, 20);
    codeSearch_->setGeometry(x0 + 520, 53, 70, 22);
    // Leaves 3 pixels at the right and bottom. In a window of 900 by 600 the list starts at 158,
    // 107 and is 900 - 3 - 158 = 739 wide and 600 - 3 - 107 = 490 high, ending at 897, 597.
    list_->setGeometry(x0 + 5, 107, r - 3 - (x0 + 5), b - 3 - 107);
    // Starts below the header, so the column titles stay visible above the panel. The header's
    // height is read at each layout, since it is not fixed here.
    bootstrap_->setGeometry(x0 + 5, 107 + list_->horizontalHeader()->height(), r - 3 - (x0 + 5),
                            48);
    bootstrap_->raise();
}

void StockHallWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void StockHallWindow::closeEvent(QCloseEvent* event) {
    // The pass is stopped but kept, and passNumber_ stays as it is: batches already posted are
    // still taken in. The object itself goes at the next Refresh or with the window.
    if (pass_) pass_->Stop();
    QWidget::closeEvent(event);
}

void StockHallWindow::FillCategories() {
    // Clearing a list with a chosen entry could signal a changed selection and run ChooseCategory
    // on a half-filled list. The blocker lasts until the function returns.
    const QSignalBlocker quiet(categories_);
    categories_->clear();
    categories_->addItems(Texts(HallCategories(directory_.Industries())));
}

void StockHallWindow::Refresh() {
    // Switched off before the early cycle is asked for: if that cycle ended at once, its
    // MainForceCycleEnded would have to come after this, or the controls would stay off.
    for (QWidget* control :
         {static_cast<QWidget*>(refresh_), static_cast<QWidget*>(conditionSearch_),
          static_cast<QWidget*>(codeSearch_)})
        control->setEnabled(false);
    if (requestMainForceRefresh_) requestMainForceRefresh_();
    // The old pass goes first, so that nothing reports into the table while it is emptied. The new
    // number then shuts out what the old pass had already posted, because posted calls run after
    // this function has returned to the event loop.
    pass_.reset();
    ++passNumber_;
    // The shown indexes go before the records do; the other way round the model would for a moment
    // point at records that no longer exist.
    list_->Model().ShowRows({});
    table_.Clear();
    // HallPassListener is a private base, so the conversion is allowed inside this class but not
    // inside make_unique. The reference is therefore made here.
    HallPassListener& listener = *this;
    pass_ = std::make_unique<HallPass>(directory_, HallPassSettingsNow(sources_), listener);
    pass_->Start(passNumber_);
}

void StockHallWindow::HallBatchArrived(int pass, std::vector<HallRecord> records) {
    // The records travel inside the posted call, so the two threads share no vector. The lambda is
    // mutable because a const capture could be copied out of it but not moved.
    PostToGui(this, [this, pass, records = std::move(records)]() mutable {
        AddRecords(pass, std::move(records));
    });
}

void StockHallWindow::HallPassEnded(int pass) {
    PostToGui(this, [this, pass] { EndPass(pass); });
}

void StockHallWindow::HallFiguresArrived(int pass, std::vector<ServiceFigures> figures) {
    PostToGui(this, [this, pass, figures = std::move(figures)] {
        // Compared on the GUI thread, where passNumber_ is written too, so the number needs no
        // lock.
        if (pass != passNumber_) return;
        const QuoteRowTable& rows = table_.Rows();
        // The figures belong to the columns behind the base ones. With 12 base columns of 15 in
        // all, columns 12 to 14 are announced as changed.
        list_->Model().CellsChanged(table_.ApplyFigures(figures), rows.BaseColumnCount(),
                                    rows.ColumnCount() - 1);
    });
}

void StockHallWindow::AddRecords(int pass, std::vector<HallRecord> records) {
    // Batches of a pass that a refresh stopped may still be on their way.
    if (pass != passNumber_ || records.empty()) return;
    list_->Model().AppendShownRows(table_.Append(std::move(records)));
    status_->setPlainText(QString::number(table_.Count()));
}

void StockHallWindow::EndPass(int pass) {
    if (pass != passNumber_) return;
    // Waits for the end of the pass, as later batches would again add rows behind the moved ones.
    // The refresh controls are left as they are: the end of a main-force cycle brings them back,
    // not the end of a pass.
    list_->Model().MoveEmptyRowsToEnd(kColHigh);
    FillMainForceColumn();
}

void StockHallWindow::FillMainForceColumn() {
    // Works over the whole table and not just the shown rows, so a row that a later search brings
    // in has its value already. First and last column are the same: one column changes.
    list_->Model().CellsChanged(UpdateMainForceColumn(table_.Rows(), directory_), kColMainForce,
                                kColMainForce);
}

void StockHallWindow::EnableRefreshControls() {
    refresh_->setEnabled(true);
    conditionSearch_->setEnabled(true);
    codeSearch_->setEnabled(true);
}

void StockHallWindow::MainForceCycleEnded(bool downloaded) {
    // Without a download the column keeps its former values, while the controls still come back so
    // the user can try again.
    if (downloaded) FillMainForceColumn();
    EnableRefreshControls();
}

void StockHallWindow::ShowRows(std::vector<int> records, int sortColumn) {
    // Rows, column, sort, in this order: the sort acts on the rows now shown. The direction is
    // given as "desc", since the toggling mode would make a repeated search turn the list round.
    list_->Model().ShowRows(std::move(records));
    FillMainForceColumn();
    list_->SortByColumn(sortColumn, "desc");
}

void StockHallWindow::ChooseCategory(int index) {
    // ShowRows sorts by change, so a sort chosen earlier would no longer describe the list. The
    // box goes back even when no category is chosen.
    sortChoice_->setCurrentIndex(0);
    if (index < 0) return;
    ShowRows(CategoryRows(table_, index, ToGbk(categories_->item(index)->text())), kColChange);
}

void StockHallWindow::SearchConditions() {
    // The five bounds are matched by position: price from and to, change from and to, then the
    // volume ratio. They go on as the text typed, without a check here.
    ShowRows(
        ConditionRows(table_, {ToGbk(lowestPrice_->text()), ToGbk(highestPrice_->text()),
                               ToGbk(lowestChange_->currentText()),
                               ToGbk(highestChange_->currentText()), ToGbk(lowestRatio_->text())}),
        kColChange);
}

void StockHallWindow::SearchCode() {
    std::optional<std::vector<int>> rows = SearchRows(table_, ToGbk(codeText_->text()));
    // No value and an empty vector differ: no value leaves the list as it is, an empty vector
    // shows an empty list.
    if (rows) ShowRows(std::move(*rows), kColCode);
}

void StockHallWindow::ChooseSort(int index) {
    // Entry 0 asks for no sort, so the present order stays.
    if (index >= 1) list_->SortByTitle(sortChoice_->itemText(index));
}

void StockHallWindow::AddSelected() {
    const int row = list_->SelectedRow();
    // The row counts in the shown order, so the code is asked of the model and not of table_,
    // whose records lie in another order after a sort. Without a selection, or without an add
    // function, nothing happens.
    if (row >= 0 && addStock_) addStock_(list_->Model().Text(row, kColCode));
}

void StockHallWindow::OpenSelected() {
    const int row = list_->SelectedRow();
    if (row < 0) {
        Message(this, QStringLiteral("请选择股票"));
        return;
    }
    detailWindows_.OpenDetailWindow(list_->Model().Text(row, kColName), this);
}

std::string StockHallWindow::MoveInList(int wheel) {
    const int rows = list_->Model().rowCount();
    const WheelStep step = StepInList(list_->SelectedRow(), rows, wheel);
    // An empty result tells the caller that the list did not move. Some stops have no message, and
    // for those the user sees nothing.
    if (step.stop != WheelStep::Stop::kMoved) {
        const std::string message = WheelStopMessage(step.stop);
        if (!message.empty()) Message(this, QString::fromStdString(message));
        return {};
    }
    list_->SelectRow(step.row);
    // Rows count from 0 here: the first of 10 rows reads "0/10" and the last "9/10".
    status_->setPlainText(QStringLiteral("%1/%2").arg(step.row).arg(rows));
    return list_->Model().Text(step.row, kColName);
}

void StockHallWindow::ExportList() {
    std::vector<int> records;
    // Turns shown rows into record indexes, so the export follows the present filter and sort:
    // with records 7 and 2 shown in that order, the codes are asked for {7, 2}.
    for (int row = 0; row < list_->Model().rowCount(); ++row)
        records.push_back(list_->Model().TableRow(row));
    status_->setPlainText(FromGbk(ExportCodes(table_, records)));
}

void StockHallWindow::DirectoryBuilt(const std::string& path) {
    directory_.Load(path);
    DirectoryReloaded();
}

void StockHallWindow::DirectoryReloaded() {
    bootstrap_->setVisible(directory_.Count() == 0);
    FillCategories();
    // Comes after the load, because the new pass takes its stocks from directory_. It also drops
    // the rows gathered over the former directory.
    Refresh();
}
