// The quote list as a user meets it: what each cell shows, header clicks,
// which cells a price tick repaints, and the colours on screen.
#include "quote_list/quote_list_ctrl.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>

#include "base/gbk_text.h"
#include "base/user_options.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The order must match the kCol constants, since the tests address cells by those. The widths add
// up to 780, within the 860 that init gives the list, so the headers can be clicked without
// scrolling.
const std::vector<QuoteListCtrl::Column> kColumns = {
    {u"序号"_s, 40}, {u"代码"_s, 80},    {u"名称"_s, 100}, {u"现价"_s, 60},
    {u"涨幅"_s, 60}, {u"昨收"_s, 60},    {u"最高"_s, 60},  {u"最低"_s, 60},
    {u"均价"_s, 60}, {u"主力净"_s, 100}, {u"行业"_s, 100}};

// One stock as stored. The entry is the whole text of the name cell, with parts divided by #, of
// which the list shows the second.
struct Row {
    const char* code;
    const char* entry;
    const char* price;
    const char* change;
    const char* high;
    const char* net;
};

// Every row gets a previous close of 2.40, against which prices are coloured. The rows go in
// through the model, not the table, so the view and the model tester hear of them.
void Fill(QuoteListCtrl& list, const std::vector<Row>& rows) {
    QuoteListModel& model = list.Model();
    for (const Row& r : rows) {
        const int row = model.AppendRow();
        model.SetText(row, kColCode, r.code);
        model.SetText(row, kColName, Gbk(r.entry));
        model.SetText(row, kColPrice, r.price);
        model.SetText(row, kColChange, r.change);
        model.SetText(row, kColPrevClose, "2.40");
        model.SetText(row, kColHigh, r.high);
        model.SetText(row, kColMainForce, r.net);
    }
}

// What the user reads from top to bottom: the display text in the order of the shown rows.
QStringList Column(const QuoteListCtrl& list, int column) {
    QStringList texts;
    for (int row = 0; row < list.Model().rowCount(); ++row)
        texts << list.Model().index(row, column).data().toString();
    return texts;
}

// A real mouse click, sent to the header's viewport because that is the widget that receives it.
// The position comes from the header itself, so it also holds when the list is scrolled sideways.
void ClickHeader(QuoteListCtrl& list, int column) {
    QHeaderView* header = list.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// Qt Test calls init before each test and before each data row, so every case starts from the same
// four unsorted rows and no sort direction or selection carries over.
class QuoteListCtrlTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        table_.Clear();
        // The tester watches the model inside the old list, so it goes before that list is
        // replaced.
        tester_.reset();
        list_ =
            std::make_unique<QuoteListCtrl>(kColumns, table_, QuoteListCtrl::kWatchlistRowHeight);
        // Attached before the rows are added, so it also checks the signals sent while they are
        // inserted; a breach of the model's rules then fails the running test.
        tester_ = std::make_unique<QAbstractItemModelTester>(
            &list_->Model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        list_->resize(860, 200);
        // The third stock has no high, which makes it the row without data, even though a price, a
        // change and a net figure are stored for it.
        Fill(*list_,
             {
                 {"sh600000", "sh600000#浦发银行#9.50#11.00#", "2.50", "4.17", "2.60", "-20000"},
                 {"sz000001", "sz000001#平安银行", "2.30", "-4.17", "2.45", "5000"},
                 {"sz000002", "sz000002#万科A#1#2#", "2.40", "0.00", "", "6000"},
                 {"sh600036", "sh600036#招商银行#0#0#", "2.40", "0.00", "2.41", ""},
             });
    }

    // Prices are compared with the close of 2.40. Net figures from 10000 on are shown in 万, so
    // -20000 reads -2.00万, while 5000 stays in 元.
    void cellsShowTheirLook_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("align");
        const QColor red(255, 0, 0), green(0, 128, 0), black(0, 0, 0);
        QTest::newRow("serial") << 1 << 0 << "2" << black << int(Qt::AlignHCenter);
        QTest::newRow("name part") << 0 << 2 << "浦发银行" << black << int(Qt::AlignLeft);
        QTest::newRow("price above close") << 0 << 3 << "2.50" << red << int(Qt::AlignRight);
        QTest::newRow("price below close") << 1 << 3 << "2.30" << green << int(Qt::AlignRight);
        QTest::newRow("price at close") << 3 << 3 << "2.40" << black << int(Qt::AlignRight);
        QTest::newRow("change with percent") << 1 << 4 << "-4.17%" << green << int(Qt::AlignRight);
        QTest::newRow("net negative") << 0 << 9 << "-2.00万" << green << int(Qt::AlignRight);
        QTest::newRow("net small") << 1 << 9 << "5000.00元" << red << int(Qt::AlignRight);
        // Row 2 does hold a price of 2.40 and a net figure of 6000; the missing high alone turns
        // them into dashes.
        QTest::newRow("no data") << 2 << 3 << "-" << black << int(Qt::AlignRight);
        QTest::newRow("no data net") << 2 << 9 << "-" << black << int(Qt::AlignRight);
    }
    void cellsShowTheirLook() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(int, align);
        const QModelIndex index = list_->Model().index(row, column);
        QCOMPARE(index.data().toString(), text);
        QCOMPARE(index.data(Qt::ForegroundRole).value<QColor>(), colour);
        // The mask drops the vertical part of the alignment, which these cases leave open.
        QCOMPARE(int(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                     Qt::AlignHorizontal_Mask),
                 align);
    }

    // The shown text loses detail: -20000 appears as -2.00万 and the name entry as its name alone.
    // These roles give back the number and the whole stored text.
    void rawNumberUnderItsRole() {
        QCOMPARE(list_->Model().index(0, kColMainForce).data(QuoteListModel::NumberRole).toDouble(),
                 -20000.0);
        QCOMPARE(list_->Model().index(2, kColName).data(QuoteListModel::StoredTextRole).toString(),
                 QString(u"sz000002#万科A#1#2#"_s));
    }

    // 涨幅: ascending first, then descending; a click on 现价 in between does
    // not change 涨幅's turn; the row without data stays last; the selected
    // row stays selected wherever it goes.
    void headerClicksSortInTurns() {
        // Row 1 is sz000001, which has the lowest change, -4.17: it moves to the top first and to
        // the third place in the descending order, still ahead of the row without data.
        list_->SelectRow(1);
        ClickHeader(*list_, kColChange);
        QCOMPARE(Column(*list_, kColCode),
                 (QStringList{u"sz000001"_s, u"sh600036"_s, u"sh600000"_s, u"sz000002"_s}));
        QCOMPARE(list_->SelectedRow(), 0);
        ClickHeader(*list_, kColPrice);
        ClickHeader(*list_, kColChange);
        QCOMPARE(Column(*list_, kColCode),
                 (QStringList{u"sh600000"_s, u"sh600036"_s, u"sz000001"_s, u"sz000002"_s}));
        QCOMPARE(list_->SelectedRow(), 2);
        // The serial belongs to the place and not to the stock, so it reads 1 to 4 after any sort.
        QCOMPARE(Column(*list_, kColSerial), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
        // Names go by their sound: ping, pu, zhao. 万科A, wan, would come before 招商银行, but it has no
        // data and stays last here too.
        ClickHeader(*list_, kColName);
        QCOMPARE(Column(*list_, kColName),
                 (QStringList{u"平安银行"_s, u"浦发银行"_s, u"招商银行"_s, u"万科A"_s}));
    }

    // The text must be a column's title, a space and an arrow. Down puts the highest price first,
    // 2.50, and up the lowest, 2.30; a title the list does not have or a missing arrow is answered
    // with false.
    void sortByTitleNamesAColumnAndAnArrow() {
        QVERIFY(list_->SortByTitle(u"现价 ↓"_s));
        QCOMPARE(Column(*list_, kColCode).first(), QString(u"sh600000"_s));
        QVERIFY(list_->SortByTitle(u"现价 ↑"_s));
        QCOMPARE(Column(*list_, kColCode).first(), QString(u"sz000001"_s));
        QVERIFY(!list_->SortByTitle(u"开盘 ↑"_s));
        QVERIFY(!list_->SortByTitle(u"现价 up"_s));
    }

    // A price tick repaints the cells it changed and nothing else.
    void aTickChangesOnlyItsCells() {
        QuoteListModel& model = list_->Model();
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        model.SetText(1, kColPrice, "2.31");
        model.SetText(1, kColPrice, "2.31");
        model.SetText(1, kColCode, "sz000001");
        // Three writes but one signal: the second repeats the new price and the third writes the
        // code already there, and neither changes anything.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toModelIndex(), model.index(1, kColPrice));
        QCOMPARE(changed[0][1].toModelIndex(), model.index(1, kColPrice));
        // A first high makes every figure of the row appear.
        model.SetText(2, kColHigh, "2.50");
        // The signal spans from the price to the industry, not just the high, because the dashes
        // in between turn into figures at the same moment.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed[1][0].toModelIndex(), model.index(2, kColPrice));
        QCOMPARE(changed[1][1].toModelIndex(), model.index(2, kColIndustry));
        QCOMPARE(model.index(2, kColPrice).data().toString(), QString(u"2.40"_s));
        // Either signal would make the view lay out all its rows again for a single tick.
        QCOMPARE(reset.count() + layout.count(), 0);
    }

    void rowHeightsAndPaintedColours() {
        QCOMPARE(list_->rowHeight(0), 21);
        QuoteRowTable hallRows(kHallColumns);
        QuoteListCtrl hall(kColumns, hallRows, QuoteListCtrl::kHallRowHeight);
        hall.Model().AppendRow();
        QCOMPARE(hall.rowHeight(0), 18);

        // Row 3 is selected for the background check below. Its price equals the close, so it also
        // serves as the row that must have no red.
        list_->SelectRow(3);
        list_->show();
        // Nothing can be judged on screen before the window system has shown the window.
        QVERIFY(QTest::qWaitForWindowExposed(list_.get()));
        SaveGrab(*list_, u"quote_list"_s);
        const QImage image =
            list_->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Cell rectangles are relative to the viewport, and the image is a grab of that same
        // viewport, so they can be used as image positions directly while one pixel of the widget
        // is one pixel of the image.
        const auto cell = [&](int row, int column) {
            return list_->visualRect(list_->Model().index(row, column));
        };
        // One pixel inside the corner is clear of the grid line and of the text. Rows alternate
        // between light grey and white, and the selection has a darker grey of its own.
        QCOMPARE(image.pixelColor(cell(0, kColCode).topLeft() + QPoint(1, 1)),
                 QColor(246, 246, 246));
        QCOMPARE(image.pixelColor(cell(1, kColCode).topLeft() + QPoint(1, 1)),
                 QColor(255, 255, 255));
        QCOMPARE(image.pixelColor(cell(3, kColCode).topLeft() + QPoint(1, 1)),
                 QColor(224, 224, 224));
        // Looks for the exact colour. Smoothed edges of letters blend with the background and do
        // not match, so at least one pixel of a stroke must have the full colour.
        const auto hasColour = [&](const QRect& area, QColor colour) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (image.pixelColor(x, y) == colour) return true;
            return false;
        };
        QVERIFY(hasColour(cell(0, kColPrice), QColor(255, 0, 0)));
        QVERIFY(hasColour(cell(1, kColPrice), QColor(0, 128, 0)));
        QVERIFY(!hasColour(cell(3, kColPrice), QColor(255, 0, 0)));
    }

    // Changes the owner made to the table reach the view as the cells of the
    // rows it names, and nothing else.
    void changesReportedByTheOwner() {
        QuoteListModel& model = list_->Model();
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Writing to the table directly tells the view nothing; CellsChanged has to follow. Rows 0
        // and 2 are not neighbours, so each gets its own signal and row 1 is not repainted.
        table_.SetText(0, kColLow, "2.35");
        table_.SetText(2, kColLow, "2.35");
        model.CellsChanged({0, 2}, kColLow, kColLow);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed[0][0].toModelIndex(), model.index(0, kColLow));
        QCOMPARE(changed[0][1].toModelIndex(), model.index(0, kColLow));
        QCOMPARE(changed[1][0].toModelIndex(), model.index(2, kColLow));
        // The high decides whether the row's figures show at all.
        model.CellsChanged({1}, kColPrice, kColAverage);
        // The range passed ended at the average, but it contains the high, so it is widened to the
        // industry just as for a first high set through the model.
        QCOMPARE(changed[2][1].toModelIndex(), model.index(1, kColIndustry));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Rows taken out behind the model's back leave its row count stale until RowsReset makes
        // it read the table anew.
        table_.RemoveRow(0);
        model.RowsReset();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 3);
    }

    // A large table shows a list of its rows: the serial counts the shown
    // rows, a sort orders only them, rows join at the end, and changes of
    // rows that are not shown reach nobody.
    void aListOfRowsOverTheTable() {
        QuoteListModel& model = list_->Model();
        // The numbers are rows of the table, in the order they are to be shown: sh600036 first,
        // then sz000001.
        model.ShowRows({3, 1});
        QCOMPARE(Column(*list_, kColCode), (QStringList{u"sh600036"_s, u"sz000001"_s}));
        QCOMPARE(Column(*list_, kColSerial), (QStringList{u"1"_s, u"2"_s}));
        list_->SelectRow(0);
        // Prices 2.30 and 2.40 swap the two rows, and the selection follows sh600036 from place 0
        // to place 1. The table's own order is untouched, as its first row shows.
        list_->SortByColumn(kColPrice, "asc");
        QCOMPARE(Column(*list_, kColCode), (QStringList{u"sz000001"_s, u"sh600036"_s}));
        QCOMPARE(list_->SelectedRow(), 1);
        QCOMPARE(table_.Text(0, kColCode), "sh600000");
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // CellsChanged takes table rows, not shown places. Rows 0 and 2 are not in the list, so
        // nothing is sent; row 3 is shown at place 1 and is reported there.
        model.CellsChanged({0, 2}, kColPrice, kColPrice);
        QCOMPARE(changed.count(), 0);
        model.CellsChanged({3}, kColPrice, kColPrice);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toModelIndex(), model.index(1, kColPrice));
        model.AppendShownRows({0});
        QCOMPARE(Column(*list_, kColCode),
                 (QStringList{u"sz000001"_s, u"sh600036"_s, u"sh600000"_s}));
        // The two lookups are opposites: TableRow turns a shown place into a table row, and
        // ShownRow a table row into its place, or -1 when it is not shown.
        QCOMPARE(model.TableRow(2), 0);
        QCOMPARE(model.ShownRow(2), -1);
        model.ShowRows({2, 0, 1});
        // Table row 2 has no high and moves from the front to the end; rows 0 and 1 keep their
        // order.
        model.MoveEmptyRowsToEnd(kColHigh);
        QCOMPARE(Column(*list_, kColCode),
                 (QStringList{u"sh600000"_s, u"sz000001"_s, u"sz000002"_s}));
    }

    // The header's menu shows and hides the optional columns; the choice is
    // kept in the list's own setting and read at the next start.
    void optionalColumnsFromTheHeaderMenu() {
        WorkingFolder home;
        // The file starts with an unrelated setting, so the end of the test can tell that saving
        // the columns leaves it alone.
        home.Write("data/quovix.ini", "[POLL_SECONDS]\r\n20\r\n");
        QuoteRowTable table(kWatchlistColumns, WatchlistOptionalColumns());
        QuoteListCtrl list(kColumns, table, QuoteListCtrl::kWatchlistRowHeight);
        list.KeepOptionalColumnsIn("[LIST_COLUMNS]");
        // Optional columns start right after the fixed ones, and the holding profit is the fourth
        // of them, which is also why it is action 3 in the menu.
        const int shares = kWatchlistColumns, profit = kWatchlistColumns + 3;
        QCOMPARE(list.Model().headerData(profit, Qt::Horizontal).toString(),
                 QString(u"持仓盈亏"_s));
        // With no stored choice the optional columns start hidden, while the fixed ones stay
        // visible.
        QVERIFY(list.horizontalHeader()->isSectionHidden(shares));
        QVERIFY(!list.horizontalHeader()->isSectionHidden(kColIndustry));

        // Must be queued before the menu opens: the request below does not return until the menu
        // is closed, so this runs inside the menu's own event loop.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            QCOMPARE(menu->actions().size(), 8);  // the holdings', then the day's figures
            QCOMPARE(menu->actions()[3]->text(), QString(u"持仓盈亏"_s));
            menu->actions()[3]->trigger();
            // Triggering an action from code does not close the menu; without this the request
            // below would wait on.
            menu->close();
        });
        Q_EMIT list.horizontalHeader()->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(list.OptionalColumnShown(profit));
        QVERIFY(!list.OptionalColumnShown(shares));
        // The choice is saved as soon as the menu is used, by key and not by title.
        QCOMPARE(QString::fromStdString(ReadUserOption("[LIST_COLUMNS]")),
                 QString(u"holding_profit|"_s));
        QCOMPARE(QString::fromStdString(ReadUserOption("[POLL_SECONDS]")), QString(u"20"_s));

        // A second list over the same table stands for the next start: what it shows can only come
        // from the stored setting.
        QuoteListCtrl again(kColumns, table, QuoteListCtrl::kWatchlistRowHeight);
        again.KeepOptionalColumnsIn("[LIST_COLUMNS]");
        QVERIFY(again.OptionalColumnShown(profit));
        // Hiding the last shown column stores a single bar, the sign for none.
        again.ShowOptionalColumn(profit, false);
        QCOMPARE(QString::fromStdString(ReadUserOption("[LIST_COLUMNS]")), QString(u"|"_s));
    }

private:
    // The order matters: members are destroyed from the last to the first, so the tester goes
    // before the list whose model it watches, and the list before the table it shows.
    QuoteRowTable table_{kWatchlistColumns};
    std::unique_ptr<QuoteListCtrl> list_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

// The test class has Q_OBJECT inside a .cpp file, so its generated moc code must be included here,
// after the class, for its slots to be found and run.
QV_WIDGET_TEST_MAIN(QuoteListCtrlTest)
#include "quote_list_ctrl_test.moc"
