/*
 * Turns button presses into background work and shows the results in a log list, a stock list and
 * a result field. A command reads its input fields on the GUI thread and hands RunJob a function
 * holding those values; that function reads files or scans a library, then returns a closure that
 * updates the widgets on the GUI thread. Screenings meet in ShowScreening, while the table import
 * takes two jobs with a possible question between them. The minute load bypasses RunJob: its
 * loader works on own_ and reports through loadSignals_, and the low-drop screening to a file
 * later reads the days of own_.
 */
#include "analysis/analysis_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "analysis/day_range.h"
#include "analysis/desktop_open.h"
#include "analysis/low_drop_screening.h"
#include "base/atomic_file.h"
#include "base/china_time.h"
#include "base/number_format.h"
#include "base/program_paths.h"
#include "base/section_file.h"
#include "base/settings_keys.h"
#include "base/text_utils.h"
#include "detail_window/wheel_step.h"
#include "quotes/snapshot.h"
#include "recording/monitoring_files.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/message_box.h"
#include "ui_common/post_to_gui.h"
#include "ui_common/shared_resources.h"

namespace {

const QString kTitle = QStringLiteral("股价分析");
// The stock directory file, below the working folder.
constexpr const char* kDirectoryFile = "data/gpid.dat";
const QString kMessageCaption = QStringLiteral("Quovix");

// Result texts end their lines with CR LF, as the files do.
QString ShownText(const std::string& gbk) {
    return FromGbk(gbk).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Reads back the GBK bytes that AddItem stored. An item added by plain text, such as a path in the
// log, carries none and gives an empty string.
std::string ItemText(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

}  // namespace

AnalysisDialog::AnalysisDialog(const StockDirectory& directory, SharedMinuteLibrary& today,
                               DetailWindowService& detailWindows,
                               std::function<void()> reloadDirectory, QWidget* parent)
    : QDialog(parent),
      directory_(directory),
      today_(today),
      detailWindows_(detailWindows),
      reloadDirectory_(std::move(reloadDirectory)),
      folder_(GetProgramFolder()) {
    setWindowTitle(kTitle);
    // Modal to the main window alone: detail windows opened from here stay usable.
    setWindowModality(Qt::WindowModal);
    setFont(CjkFont(12));
    UseDialogBackground(this);
    CreateControls();

    // The configured date is read once, when the dialog is built. A missing value or the exact
    // words "none" and "NONE" mean today; other text goes into the field unchecked.
    SectionFile config;
    config.Load(folder_ + "config.ini");
    const std::string date = config.GetValue(kAnalysisDateKey);
    if (date.empty() || date == "none" || date == "NONE")
        SetToday();
    else
        date_->setText(FromGbk(date));
    priceChange_->setText(QStringLiteral("-10,10"));
    openChange_->setText(QStringLiteral("-10,10"));
    // The field starts from the threshold in force, shown without decimals. CheckInsiderDrops
    // parses it back and sets it.
    lowDrop_->setText(QString::fromStdString(FormatFixed(LowDropThreshold(), 0)));
}

AnalysisDialog::~AnalysisDialog() {
    // The loader holds references to own_ and loadSignals_, and queued jobs hold this, so both
    // must end while the members and widgets still exist.
    loader_.reset();
    job_.Stop();
}

QPushButton* AnalysisDialog::AddButton(Command command, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QStringLiteral("command%1").arg(command));
    // In a QDialog, Enter in a line edit would otherwise press an auto-default button and start a
    // command nobody chose.
    button->setAutoDefault(false);
    // The layout code in CreateControls finds the button again through this map, so a button has
    // to be added before its row is built.
    buttons_[command] = button;
    return button;
}

void AnalysisDialog::CreateControls() {
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("date"));
    // The last day of a range to load, each day into a library of its own;
    // empty loads the one day.
    lastDate_ = new QLineEdit(this);
    lastDate_->setObjectName(QStringLiteral("lastDate"));
    priceChange_ = new QLineEdit(this);
    priceChange_->setObjectName(QStringLiteral("priceChange"));
    openChange_ = new QLineEdit(this);
    openChange_->setObjectName(QStringLiteral("openChange"));
    lowDrop_ = new QLineEdit(this);
    lowDrop_->setObjectName(QStringLiteral("lowDrop"));
    log_ = new QListWidget(this);
    log_->setObjectName(QStringLiteral("log"));
    stocks_ = new QListWidget(this);
    stocks_->setObjectName(QStringLiteral("stocks"));
    result_ = new QPlainTextEdit(this);
    result_->setObjectName(QStringLiteral("result"));
    // The signals are connected here, before LoadMinutes can create a loader, so the first file of
    // a load is reported as well.
    connect(&loadSignals_, &MinuteLoadSignals::FileStarted, log_,
            [this](const QString& path) { log_->addItem(path); });
    connect(&loadSignals_, &MinuteLoadSignals::DayLoaded, this,
            [this](const std::string& date, const std::string& loadedCount) {
                // A range reports once per day, so the date goes in front to tell the counts
                // apart; a single day shows the count alone.
                AddItem(log_, loadingRange_ ? date + " " + loadedCount : loadedCount);
            });
    connect(&loadSignals_, &MinuteLoadSignals::LoadEnded, this,
            [this] { setWindowTitle(QStringLiteral("ok")); });
    for (QListWidget* list : {log_, stocks_}) list->setFont(ListFont());

    // Creates the button and ties its click to the action in one step. The action takes no
    // arguments, so the checked flag of clicked is dropped.
    auto connectButton = [this](Command command, const QString& caption, auto action) {
        connect(AddButton(command, caption), &QPushButton::clicked, this, action);
    };
    connectButton(kToday, QStringLiteral("今天"), [this] { SetToday(); });
    connectButton(kDescribeStock, QStringLiteral("取指定股票价格走势"),
                  [this] { DescribeStock(); });
    connectButton(kLoadMinutes, QStringLiteral("加载当前时间所有股票数据"),
                  [this] { LoadMinutes(); });
    AddButton(kStockDayData, QStringLiteral("按股票生成当天价格数据"));
    // Commands and captions are paired by position, and the loop below runs to 5. A new rule needs
    // an entry at the same index in both arrays and a higher bound.
    const std::pair<Command, SnapshotRule> snapshotCommands[] = {
        {kByChange, SnapshotRule::kChange},
        {kAtHigh, SnapshotRule::kAtHigh},
        {kLowNearClose, SnapshotRule::kLowNearClose},
        {kRising, SnapshotRule::kRising},
        {kAboveAverage, SnapshotRule::kAboveAverage}};
    const QString snapshotCaptions[] = {
        QStringLiteral("按涨幅分析"), QStringLiteral("当前为最高价"),
        QStringLiteral("最低价-5%个点"), QStringLiteral("振幅大于15%"),
        QStringLiteral("当前价大于均价")};
    for (int i = 0; i < 5; ++i) {
        const auto [command, rule] = snapshotCommands[i];
        // The rule is captured by value, because the local pair is gone by the time the button is
        // pressed.
        connectButton(command, snapshotCaptions[i], [this, rule] { ScreenSnapshotFile(rule); });
    }
    connectButton(kLowDropMethod1, QStringLiteral("方法1:当前价>平均价"),
                  [this] { ScreenLowDropsToFile(); });
    connectButton(kInsiderCheck, QStringLiteral("震幅大于10%(老鼠仓检测)"),
                  [this] { CheckInsiderDrops(); });
    connectButton(kTableScreen, QStringLiteral("同花顺 取值"), [this] { ScreenTable(); });
    connectButton(kTableImport, QStringLiteral("同花顺 生成所有股票代码名称对应数据"),
                  [this] { ImportTable(); });
    connectButton(kClearStocks, QStringLiteral("清空列表"), [this] { stocks_->clear(); });
    connectButton(kOpenDetail, QStringLiteral("查看分时图"), [this] { OpenSelected(); });

    connect(stocks_, &QListWidget::itemDoubleClicked, this, [this] { OpenSelected(); });
    // Selecting a log line shows its full text in the result field, replacing what stood there.
    // The item is null when the list has no current item any more, and the field then keeps its
    // text.
    connect(log_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item != nullptr) result_->setPlainText(item->text());
    });

    auto label = [this](const QString& text) { return new QLabel(text, this); };
    // operator[] would insert a null pointer for a command that has no button yet, so each command
    // named in the rows must have been added above.
    auto button = [this](Command command) { return buttons_[command]; };
    // Each inner list is one grid row, filled from the left. The buttons for clearing the list and
    // opening a detail window are absent because they go below the list of stocks.
    const std::vector<std::vector<QWidget*>> rows = {
        {label(QStringLiteral("时间:")), date_, label(QStringLiteral("至:")), lastDate_,
         button(kToday), button(kDescribeStock), button(kLoadMinutes), button(kStockDayData)},
        {label(QStringLiteral("当前价格涨幅(-10~+10)%:")), priceChange_,
         label(QStringLiteral("开盘价格涨幅(-10~+10)%:")), openChange_, button(kByChange),
         button(kLowDropMethod1)},
        {button(kAtHigh), button(kLowNearClose), button(kRising), button(kAboveAverage),
         button(kTableScreen), button(kTableImport)},
        {button(kInsiderCheck), label(QStringLiteral("老鼠仓震幅(%):")), lowDrop_},
    };
    auto* inputs = new QGridLayout;
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const auto& widgets = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(widgets.size()); ++column)
            inputs->addWidget(widgets[static_cast<std::size_t>(column)], row, column);
    }

    auto* stockColumn = new QVBoxLayout;
    stockColumn->addWidget(stocks_, 1);
    auto* stockButtons = new QHBoxLayout;
    stockButtons->addWidget(buttons_[kClearStocks]);
    stockButtons->addWidget(buttons_[kOpenDetail]);
    stockColumn->addLayout(stockButtons);

    auto* lists = new QHBoxLayout;
    lists->addWidget(log_, 3);
    lists->addLayout(stockColumn, 1);

    // Built on the dialog itself, this layout takes ownership of the nested ones. Spare height is
    // shared 3 to 2 between the lists and the result field, while the input rows have no stretch
    // of their own.
    auto* page = new QVBoxLayout(this);
    page->addLayout(inputs);
    page->addLayout(lists, 3);
    page->addWidget(result_, 2);
    resize(900, 640);
}

// The field's text is returned as typed, neither trimmed nor checked. Commands call this on the
// GUI thread and pass the value into their job, so editing the field later does not affect a job
// already queued.
std::string AnalysisDialog::Date() const {
    return ToGbk(date_->text());
}

void AnalysisDialog::SetToday() {
    date_->setText(QString::fromStdString(ChinaDateToday()));
}

void AnalysisDialog::AddItem(QListWidget* list, const std::string& gbk) {
    auto* item = new QListWidgetItem(FromGbk(gbk), list);
    // The exact bytes, so that a key handed to a detail window is the text as made.
    item->setData(Qt::UserRole, QByteArray::fromStdString(gbk));
}

void AnalysisDialog::ShowResultText(const std::string& gbk) {
    result_->setPlainText(ShownText(gbk));
}

// Picks are appended, so results of earlier commands stay in both lists until the user clears the
// stocks. A pick with an empty stockItem appears in the log only, as those of ScreenLowDrops do.
// Without picks the caption keeps its former text.
void AnalysisDialog::ShowScreening(const Screening& screening, bool showResult) {
    for (const ScreeningPick& pick : screening.picks) {
        AddItem(log_, pick.logItem);
        if (!pick.stockItem.empty()) AddItem(stocks_, pick.stockItem);
    }
    if (!screening.picks.empty()) setWindowTitle(QString::number(screening.picks.size()));
    if (showResult) ShowResultText(screening.ResultText());
}

// work() is evaluated as an argument of PostToGui, so it runs on the job thread and only the
// closure it returns reaches the GUI thread. Work must therefore leave widgets alone until that
// closure. The stop token is not passed on, so a job that has begun runs to its end. Both
// callables sit in std::function and must be copyable.
void AnalysisDialog::RunJob(std::function<std::function<void()>()> work) {
    // One job at a time; each takes a moment, so the next simply follows.
    job_.Run([this, work = std::move(work)](std::stop_token) { PostToGui(this, work()); });
}

// The date field doubles as the code field here: its text is compared with the code texts of
// today's library, and the whole text must match. The library is the one current at the press,
// even if another replaces it before the job runs.
void AnalysisDialog::DescribeStock() {
    // The minutes' lines are read again from their files, compressed or not.
    RunJob([this, library = today_.Current(), code = Date()] {
        std::string described = library->DescribeStock(code);
        return [this, described = std::move(described)] { ShowResultText(described); };
    });
}

void AnalysisDialog::LoadMinutes() {
    // A press while the files are being read starts nothing.
    if (loader_ && loader_->Loading()) return;
    // With an empty last date this gives the first field's text unchanged, so the message below
    // concerns ranges only.
    const auto days = DaysToLoad(Date(), ToGbk(lastDate_->text()));
    if (!days) {
        ShowMessage(
            this, kMessageCaption,
            QStringLiteral("日期范围请写成 YYYYMMDD 至 YYYYMMDD, 最多%1天").arg(kMaxRangeDays));
        return;
    }
    MinuteLoadSettings settings;
    for (const std::string& day : *days)
        settings.days.push_back({day, MonitoringPathPrefix(folder_, day)});
    // Set before Start, since the DayLoaded handler reads it to choose its wording.
    loadingRange_ = days->size() > 1;
    // The old loader has to go first. Assigning the new one directly would construct it while the
    // old one still existed, with both referring to own_ and loadSignals_.
    loader_.reset();
    loader_ =
        std::make_unique<MinuteLibraryLoader>(directory_, own_, std::move(settings), &loadSignals_);
    loader_->Start();
}

// Only the kChange rule reads the two range fields, so a malformed range does not block the other
// four. For those the filter keeps its default values.
void AnalysisDialog::ScreenSnapshotFile(SnapshotRule rule) {
    ChangeFilter filter;
    if (rule == SnapshotRule::kChange &&
        (!ParseChangeBounds(ToGbk(priceChange_->text()), filter.price) ||
         !ParseChangeBounds(ToGbk(openChange_->text()), filter.open))) {
        ShowMessage(this, kMessageCaption,
                    QStringLiteral("涨幅范围请写成 最小值,最大值 (如 -10,10)"));
        return;
    }
    RunJob([this, rule, filter, path = SnapshotPath(folder_, Date())] {
        Screening screening = ScreenSnapshot(rule, ReadSnapshotQuotes(path), filter);
        return [this, screening = std::move(screening)] { ShowScreening(screening, true); };
    });
}

// The list of days is taken at the press, so a load started afterwards does not change which days
// this job was given.
void AnalysisDialog::ScreenLowDropsToFile() {
    RunJob([this, days = own_.Days(), path = LowDropResultPath(folder_)] {
        Screening screening = ScreenLowDrops(days);
        MakePath(path);
        // The result text has to be written before the next statement moves the screening into the
        // closure.
        const bool written = WriteFileAtomically(path, screening.ResultText());
        return [this, screening = std::move(screening), written, path] {
            ShowScreening(screening, false);
            // A file that cannot be written is neither written nor opened.
            if (written) OpenWithDesktop(QString::fromStdString(path));
        };
    });
}

void AnalysisDialog::CheckInsiderDrops() {
    // The threshold is kept outside the dialog and stays set after this command. It is set before
    // the job is queued, so the scan sees the new value.
    SetLowDropThreshold(ParseDouble(ToGbk(lowDrop_->text())));
    RunJob([this, library = today_.Current()] {
        Screening screening = ScreenInsiderDrops(*library);
        return [this, screening = std::move(screening)] { ShowScreening(screening, true); };
    });
}

// The date is used twice: it selects the table file and is also passed to the screening.
void AnalysisDialog::ScreenTable() {
    RunJob([this, date = Date(), path = TablePath(folder_, Date())] {
        Screening screening = ScreenTableRows(ReadTableRows(path), date);
        return [this, screening = std::move(screening)] { ShowScreening(screening, true); };
    });
}

// The first of two jobs: it only compares the table with the directory file. Nothing is written
// until ConfirmImport, back on the GUI thread, queues the second job.
void AnalysisDialog::ImportTable() {
    RunJob([this, table = TablePath(folder_, Date())] {
        TableImportPlan plan = PlanTableImport(table, DirectoryPath());
        return [this, plan = std::move(plan)] { ConfirmImport(plan); };
    });
}

std::string AnalysisDialog::DirectoryPath() const {
    return folder_ + kDirectoryFile;
}

void AnalysisDialog::ConfirmImport(const TableImportPlan& plan) {
    // The question appears only for a shrinking list; otherwise the import goes on at once.
    // Declining leaves the directory file as it was.
    if (plan.Shrinks() &&
        !AskQuestion(this, kMessageCaption,
                     QStringLiteral("表中只有%1只股票, 现在的股票列表(data/gpid.dat)有%2只。"
                                    "仍要用它替换股票列表吗? 原文件会保留为 data/gpid.dat.bak。")
                         .arg(plan.rows.size())
                         .arg(plan.currentStocks))) {
        result_->setPlainText(QStringLiteral("data/gpid.dat 未改变"));
        return;
    }
    RunJob([this, rows = plan.rows] {
        // The leading :: is needed because the member function of the same name hides the free
        // one. The update list is consulted only after a successful import.
        const TableImport result = ::ImportTable(rows, DirectoryPath());
        const bool updateReplaces =
            result == TableImport::kDone && UpdateListReplaces(folder_, kDirectoryFile);
        return [this, result, updateReplaces] { ShowImport(result, updateReplaces); };
    });
}

void AnalysisDialog::ShowImport(TableImport result, bool updateReplaces) {
    switch (result) {
        case TableImport::kDone:
            result_->setPlainText(
                updateReplaces
                    ? QStringLiteral("处理完成\n更新列表(data/main.htm)含有 data/gpid.dat: "
                                     "下次启动时更新服务器的股票列表将替换导入的列表。")
                    : QStringLiteral("处理完成"));
            // Reloading follows success alone, as in the other cases the file is unchanged. The
            // callback may be empty.
            if (reloadDirectory_) reloadDirectory_();
            break;
        case TableImport::kNoRows:
            result_->setPlainText(QStringLiteral("表中没有股票, data/gpid.dat 未改变"));
            break;
        case TableImport::kReadOnly:
        case TableImport::kCannotWrite:
            result_->setPlainText(QStringLiteral("data/gpid.dat 不能写入, 未改变"));
            break;
    }
}

void AnalysisDialog::OpenSelected() {
    QListWidgetItem* item = stocks_->currentItem();
    // A list can have a current item that is not selected; such an item does not count as a
    // choice.
    if (item == nullptr || !item->isSelected()) return;
    detailWindows_.OpenDetailWindow(ItemText(item), this);
}

// An empty result means that no move took place: nothing was selected, or StepInList reported a
// stop. A stop shows its message if it has one. After a move the returned text is the stored GBK
// key, not the displayed string.
std::string AnalysisDialog::MoveInList(int wheel) {
    QListWidgetItem* current = stocks_->currentItem();
    if (current == nullptr || !current->isSelected()) return {};
    const WheelStep step = StepInList(stocks_->row(current), stocks_->count(), wheel);
    if (step.stop != WheelStep::Stop::kMoved) {
        const std::string message = WheelStopMessage(step.stop);
        if (!message.empty()) ShowMessage(this, kMessageCaption, QString::fromStdString(message));
        return {};
    }
    const int row = step.row;
    stocks_->setCurrentRow(row);
    stocks_->scrollToItem(stocks_->item(row));
    setWindowTitle(QStringLiteral("%1/%2").arg(row).arg(stocks_->count()));
    return ItemText(stocks_->item(row));
}
