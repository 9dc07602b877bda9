// The stock hall as a user meets it, over a small loopback quote service and
// over the market simulator: the fill, the categories, the searches, the
// sorts, the commands, the wheel, a refresh in the middle of a pass, and the
// directory built from the quote service.
#include "stock_hall/stock_hall_window.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "base/gbk_text.h"
#include "quote_list/quote_list_ctrl.h"
#include "quotes/stock_directory.h"
#include "stock_hall/directory_bootstrap_panel.h"
#include "tests/support/market_process.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_http_server.h"
#include "tests/support/wait.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the real hall window with keys, clicks and wheel steps, and judges it by the codes in its
// list, its child widgets and its calls back into the test. kStocks is the source of both sides:
// FilledHall writes the directory from it, and ServeStocks answers the quote requests from it. The
// service's address goes through the settings file, so UseService has to come before the pass that
// shall use it. Passes run in the background, so tests wait for their results with the QTRY
// macros.
struct Stock {
    const char* code;
    const char* name;      // UTF-8
    const char* industry;  // UTF-8; nullptr: not in the directory
    double price, prevClose, high;
};

// In directory order. 万科Ａ has not traded; sz300999 is answered without
// being asked for, so the directory has no industry for it.
const Stock kStocks[] = {
    {"sh600000", "浦发银行", "银行", 10.50, 10.00, 10.80},
    {"sz000001", "平安银行", "银行", 9.00, 10.00, 10.10},
    {"sh601318", "中国平安", "保险", 50.00, 49.00, 51.00},
    {"sz000002", "万科Ａ", "房地产", 0.00, 7.20, 0.00},
    {"sz300750", "宁德时代", "电池", 210.00, 200.00, 215.00},
    {"sh600999", "招商证券", "证券", 1.50, 1.60, 1.70},
    {"sh688981", "中芯国际", "", 60.00, 55.00, 61.00},
    {"sz002594", "比亚迪", "汽车", 255.00, 250.00, 260.00},
    {"sz300999", "神秘股份", nullptr, 20.00, 20.00, 21.00},
};

// Builds one quote line, whose fields count by position. The open repeats the previous close and
// the low repeats the price. The amount is the price times the fixed volume of 1000, so the
// average comes out equal to the price.
std::string Line(const std::string& code, const std::string& gbkName, double price,
                 double prevClose, double high) {
    char numbers[320];
    std::snprintf(numbers, sizeof numbers,
                  ",%.2f,%.2f,%.2f,%.2f,%.2f,0,0,1000,%.2f,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                  "0,2026-12-16,14:59:58,00\";\n",
                  prevClose, prevClose, price, high, price, price * 1000);
    return "var hq_str_" + code + "=\"" + gbkName + numbers;
}

// Answers each asked code of kStocks (and sz300999 unasked, after sh600000);
// other codes with their price.
void ServeStocks(TestHttpServer& server, double otherPrice = 1.11) {
    server.Handle(
        R"(/list=.*)", [otherPrice](const httplib::Request& request, httplib::Response& response) {
            // Built anew for each request, so handlers share nothing that changes; the pointers
            // lead into the constant kStocks.
            std::map<std::string, const Stock*> byCode;
            for (const Stock& stock : kStocks) byCode[stock.code] = &stock;
            std::string answer;
            // Cuts off "/list=" and adds a comma, so that the last code ends with one like the
            // others and the loop does not lose it.
            const std::string codes = request.path.substr(6) + ",";
            for (std::size_t start = 0, comma;
                 (comma = codes.find(',', start)) != std::string::npos; start = comma + 1) {
                const std::string code = codes.substr(start, comma - start);
                const auto found = byCode.find(code);
                if (found == byCode.end()) {
                    // One price serves as price, previous close and high, so the stock counts as
                    // traded with no change. The price also shows which server answered.
                    answer += Line(code, "N", otherPrice, otherPrice, otherPrice);
                    continue;
                }
                const Stock& s = *found->second;
                answer += Line(s.code, Gbk(s.name), s.price, s.prevClose, s.high);
                // Sent although nobody asked, right behind sh600000, which fixes its place in the
                // list.
                if (code == "sh600000")
                    answer += Line("sz300999", Gbk("神秘股份"), 20.00, 20.00, 21.00);
            }
            response.set_content(answer, "text/plain");
        });
}

// Notes the requests for detail and chart windows instead of opening any. Both kinds add to the
// one openers list, so its indices match those of keys only until a chart is requested.
class FakeDetailWindows : public DetailWindowService {
public:
    void OpenDetailWindow(const std::string& key, DetailOpener* opener) override {
        keys.push_back(key);
        openers.push_back(opener);
    }
    void OpenKlineWindow(const std::string& key, DetailOpener* opener) override {
        klineKeys.push_back(key);
        openers.push_back(opener);
    }
    std::vector<std::string> keys, klineKeys;
    std::vector<DetailOpener*> openers;
};

// Reads the codes in the order the list shows them at the moment, after any filter and sort.
QStringList Codes(StockHallWindow& hall) {
    QStringList codes;
    const QuoteListModel& model = hall.List().Model();
    for (int row = 0; row < model.rowCount(); ++row)
        codes << QString::fromStdString(model.Text(row, kColCode));
    return codes;
}

// Finds a child by type and object name. The result is null when either does not fit, so the names
// used in the tests must match those the window sets.
template <typename Widget>
Widget* Child(StockHallWindow& hall, QAnyStringView name) {
    return hall.findChild<Widget*>(name.toString());
}

}  // namespace

// Qt Test runs the functions under private Q_SLOTS as tests, with init before and cleanup after
// each of them; the helpers above stay out of that because they are no slots.
class StockHallWindowTest : public QObject {
    Q_OBJECT
private:
    // Writes the file and loads it at once, so that the directory in memory agrees with the one on
    // disk.
    void WriteDirectory(const std::string& text) {
        home_->Write("data/gpid.dat", text);
        directory_.Load(*home_ / "data/gpid.dat");
    }
    void UseService(const std::string& root) {
        home_->Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + root + "\r\n");
    }
    // The two callbacks write into members of this object. The window belongs to the calling test
    // and is gone when that function returns, before cleanup runs.
    std::unique_ptr<StockHallWindow> MakeHall() {
        auto hall = std::make_unique<StockHallWindow>(
            directory_, detailWindows_, [this](const std::string& code) { added_.push_back(code); },
            [this] { ++refreshRequests_; });
        hall->resize(1000, 520);
        hall->show();
        return hall;
    }
    // The small market of kStocks, filled and sorted at the pass's end.
    std::unique_ptr<StockHallWindow> FilledHall() {
        std::string text;
        // A stock without an industry pointer is left out of the directory, while an empty
        // industry is still written, as for sh688981.
        for (const Stock& s : kStocks)
            if (s.industry != nullptr)
                text += std::string(s.code) + "\t" + Gbk(s.name) + "\t" + Gbk(s.industry) + "\r\n";
        WriteDirectory(text);
        server_ = std::make_unique<TestHttpServer>();
        ServeStocks(*server_);
        UseService(server_->Url(""));
        auto hall = MakeHall();
        // On failure the QTRY macros leave the enclosing function with a plain return, which a
        // function with a result does not allow, hence the lambdas. A failure ends only the
        // lambda, not FilledHall.
        [&] { QTRY_COMPARE(Codes(*hall).size(), 9); }();
        // Nine rows alone do not show that the pass is over. The move of the stock without trade
        // to the bottom comes at its end, so that is waited for too.
        [&] { QTRY_COMPARE(Codes(*hall).last(), QString(u"sz000002"_s)); }();
        // No feed runs in these tests, so the controls are released by hand.
        hall->EnableRefreshControls();
        return hall;
    }
    // Goes to the first entry with Home and then down one key at a time, as a user would. The
    // entries in between are chosen on the way, and index 0 needs Home alone.
    void Choose(QComboBox* box, int index) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
    }

private Q_SLOTS:
    // The same test object serves all tests, so each member that one of them may have changed is
    // set back here.
    void init() {
        home_ = std::make_unique<WorkingFolder>();
        messages_ = std::make_unique<MessageRecorder>();
        added_.clear();
        refreshRequests_ = 0;
        detailWindows_ = {};
        directory_.Clear();
    }
    void cleanup() {
        messages_.reset();
        server_.reset();
        home_.reset();
    }

    // Rows come in directory order; a stock that has not traded shows "-" and
    // ends at the bottom; the refresh controls wait for the feed's cycle.
    void fillsTheListThenPutsStocksWithoutTradeLast() {
        auto hall = FilledHall();
        // This is not yet an order by change: sz300999 with 0% stands second only because its
        // quote follows that of sh600000. Only sz000002 has left its place.
        QCOMPARE(Codes(*hall), (QStringList{u"sh600000"_s, u"sz300999"_s, u"sz000001"_s,
                                            u"sh601318"_s, u"sz300750"_s, u"sh600999"_s,
                                            u"sh688981"_s, u"sz002594"_s, u"sz000002"_s}));
        const QuoteListModel& model = hall->List().Model();
        QCOMPARE(model.index(8, kColPrice).data().toString(), QString(u"-"_s));
        // 10.50 against a previous close of 10.00.
        QCOMPARE(model.index(0, kColChange).data().toString(), QString(u"5.00%"_s));
        QCOMPARE(model.index(0, kColIndustry).data().toString(), QString(u"银行"_s));
        QCOMPARE(model.index(0, kColSerial).data().toString(), QString(u"1"_s));
        QCOMPARE(Child<QPlainTextEdit>(*hall, u"status"_s)->toPlainText(), QString(u"9"_s));
        // Opening the hall has already made one refresh request, so the click further down makes
        // it two.
        QCOMPARE(refreshRequests_, 1);
        // Focus makes the first category current, as this does, but chooses none.
        auto* categories = Child<QListWidget>(*hall, "categories");
        categories->setCurrentRow(-1);
        // NoUpdate moves the current entry without selecting it. Had this chosen the category, the
        // list would be sorted by change and start with sh688981 at 9.09%.
        categories->selectionModel()->setCurrentIndex(categories->model()->index(0, 0),
                                                      QItemSelectionModel::NoUpdate);
        QCOMPARE(Codes(*hall).first(), QString(u"sh600000"_s));
        // The hidden export and price sort, which no user sees.
        auto* status = Child<QPlainTextEdit>(*hall, "status");
        Child<QPushButton>(*hall, "export")->click();
        // The codes come in list order without their market letters, and the two that begin with
        // sz300 are left out.
        QCOMPARE(status->toPlainText(),
                 QString(u"600000\n000001\n601318\n600999\n688981\n002594\n000002\n"_s));
        Child<QPushButton>(*hall, "priceSort")->click();
        // 1.50 is the lowest price of a traded stock; the 0.00 of sz000002 does not count as
        // lower.
        QCOMPARE(Codes(*hall).first(), QString(u"sh600999"_s));

        auto* refresh = Child<QPushButton>(*hall, "refresh");
        QTest::mouseClick(refresh, Qt::LeftButton);
        // The click itself disables the controls, before any answer can arrive.
        QVERIFY(!refresh->isEnabled());
        QVERIFY(!Child<QPushButton>(*hall, "conditionSearch")->isEnabled());
        QCOMPARE(refreshRequests_, 2);
        QTRY_COMPARE(Codes(*hall).size(), 9);
        // The end of the cycle enables the buttons again, even when it reports false.
        hall->MainForceCycleEnded(false);
        QVERIFY(refresh->isEnabled());
        QVERIFY(Child<QPushButton>(*hall, "codeSearch")->isEnabled());
    }

    void categoriesListMarketsAndIndustriesByChange() {
        auto hall = FilledHall();
        auto* categories = Child<QListWidget>(*hall, "categories");
        QStringList entries;
        for (int i = 0; i < categories->count(); ++i) entries << categories->item(i)->text();
        // Six industries follow the three fixed entries. The empty industry of sh688981 adds none.
        QCOMPARE(entries,
                 (QStringList{u" 1 - 所有分类"_s, u" 2 - 上海A股"_s, u" 3 - 深圳A股"_s, u"保险"_s,
                              u"电池"_s, u"房地产"_s, u"汽车"_s, u"银行"_s, u"证券"_s}));
        auto* sortChoice = Child<QComboBox>(*hall, "sortChoice");
        // Set to something other than the prompt, so that the check after the click can show that
        // choosing a category puts the box back to 0.
        Choose(sortChoice, 3);
        QCOMPARE(sortChoice->currentIndex(), 3);
        QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                          categories->visualItemRect(categories->item(1)).center());
        // Falling by change: 9.09%, 5.00%, 2.04% and -6.25%.
        QCOMPARE(Codes(*hall),
                 (QStringList{u"sh688981"_s, u"sh600000"_s, u"sh601318"_s, u"sh600999"_s}));
        QCOMPARE(sortChoice->currentIndex(), 0);
        // After the three fixed entries the industries start at 3, which makes 银行 number 7.
        categories->setCurrentRow(7);
        QCOMPARE(Codes(*hall), (QStringList{u"sh600000"_s, u"sz000001"_s}));
        categories->setCurrentRow(0);
        QCOMPARE(Codes(*hall).size(), 9);
        QCOMPARE(Codes(*hall).last(), QString(u"sz000002"_s));
    }

    void conditionsTakeTheirBoundsInclusively() {
        auto hall = FilledHall();
        auto* search = Child<QPushButton>(*hall, "conditionSearch");
        QTest::mouseClick(search, Qt::LeftButton);
        // The preset bounds are used untouched. sz000001 at exactly -10% stays in, while the
        // prices 1.50, 210 and 255 and the stock without trade drop out.
        QCOMPARE(Codes(*hall), (QStringList{u"sh688981"_s, u"sh600000"_s, u"sh601318"_s,
                                            u"sz300999"_s, u"sz000001"_s}));
        auto* lowestChange = Child<QComboBox>(*hall, "lowestChange");
        lowestChange->lineEdit()->selectAll();
        // Letters read as 0, so the lowest change is now 0%: sz000001 goes, and sz300999 with
        // exactly 0% stays.
        QTest::keyClicks(lowestChange->lineEdit(), u"abc"_s);
        QTest::mouseClick(search, Qt::LeftButton);
        QCOMPARE(Codes(*hall),
                 (QStringList{u"sh688981"_s, u"sh600000"_s, u"sh601318"_s, u"sz300999"_s}));
    }

    void theCodeSearchRunsOnEveryKeystroke() {
        auto hall = FilledHall();
        auto* field = Child<QLineEdit>(*hall, "codeText");
        QCOMPARE(field->text(), QString(u"输入股票代码"_s));
        QTest::mouseClick(Child<QPushButton>(*hall, "codeSearch"), Qt::LeftButton);
        QCOMPARE(Codes(*hall), QStringList{});  // the prompt finds nothing
        field->clear();
        // The list is empty at this point, so a match shows that the search goes over the whole
        // table and not over the rows on display.
        QTest::keyClicks(field, u"pf"_s);
        QCOMPARE(Codes(*hall), QStringList{u"sh600000"_s});
        QTest::keyClick(field, Qt::Key_Backspace);
        // Search results rise by change, unlike those of the categories: -10%, 2.04%, 5.00%.
        const QStringList byP = {u"sz000001"_s, u"sh601318"_s, u"sh600000"_s};
        QCOMPARE(Codes(*hall), byP);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(Codes(*hall), byP);  // an empty field keeps the list
        QTest::keyClicks(field, u"600"_s);
        QCOMPARE(Codes(*hall), (QStringList{u"sh600999"_s, u"sh600000"_s}));
        field->setText(QStringLiteral("银行"));
        QCOMPARE(Codes(*hall), (QStringList{u"sz000001"_s, u"sh600000"_s}));
        // Each blank starts a search of its own; blanks around the text are cut off, so the two
        // matches remain.
        QTest::keyClicks(field, u"   "_s);
        QCOMPARE(Codes(*hall).size(), 2);
    }

    void sortChoicesSortByTheirColumn() {
        auto hall = FilledHall();
        // The records carry the code without market letters and the amount as text. The hall takes
        // them over only when the cycle's end is reported.
        directory_.ApplyMainForceRecord("600000", "-20000");
        directory_.ApplyMainForceRecord("000001", "5000");
        directory_.ApplyMainForceRecord("601318", "300000");
        hall->MainForceCycleEnded(true);
        const QuoteListModel& model = hall->List().Model();
        // The display counts in units of 万, which is 10000, so -20000 reads -2.00万.
        QCOMPARE(model.index(0, kColMainForce).data().toString(), QString(u"-2.00万"_s));
        auto* sortChoice = Child<QComboBox>(*hall, "sortChoice");
        Choose(sortChoice, 18);
        QCOMPARE(sortChoice->currentText(), QString(u"主力净 ↓"_s));
        const QStringList byMainForce = Codes(*hall);
        // Falling by number: 300000, 5000, -20000. Sorted as text, 5000 would come before 300000.
        QCOMPARE(byMainForce.mid(0, 3), (QStringList{u"sh601318"_s, u"sz000001"_s, u"sh600000"_s}));
        QCOMPARE(byMainForce.last(), QString(u"sz000002"_s));
        Choose(sortChoice, 0);
        QCOMPARE(Codes(*hall), byMainForce);  // 排序方式 sorts nothing
        Choose(sortChoice, 5);
        QCOMPARE(sortChoice->currentText(), QString(u"现价 ↑"_s));
        // In a rising sort, too, the stock without trade does not come first, although its price
        // is 0.
        QCOMPARE(Codes(*hall).first(), QString(u"sh600999"_s));
    }

    void addAndOpenTakeTheSelectedRow() {
        auto hall = FilledHall();
        QuoteListCtrl& list = hall->List();
        // With no row selected, adding does nothing and says nothing, while opening the chart
        // shows a message.
        QTest::mouseClick(Child<QPushButton>(*hall, "addStock"), Qt::LeftButton);
        QVERIFY(added_.empty());
        QTest::mouseClick(Child<QPushButton>(*hall, "viewChart"), Qt::LeftButton);
        QCOMPARE(messages_->texts, QStringList{u"请选择股票"_s});
        QVERIFY(detailWindows_.keys.empty());

        list.SelectRow(2);
        QTest::mouseClick(Child<QPushButton>(*hall, "addStock"), Qt::LeftButton);
        QCOMPARE(added_, std::vector<std::string>{"sz000001"});
        QTest::mouseClick(Child<QPushButton>(*hall, "viewChart"), Qt::LeftButton);
        // Item rectangles are relative to the viewport, so the mouse events go there and not to
        // the list itself.
        const QRect row = list.visualRect(list.Model().index(3, kColName));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
        // One key comes from the button with row 2 selected and one from the double click on row
        // 3; the single click before it opened nothing.
        QCOMPARE(detailWindows_.keys, (std::vector<std::string>{"sz000001#" + Gbk("平安银行"),
                                                                "sh601318#" + Gbk("中国平安")}));
        // The hall hands itself over as the opener.
        QCOMPARE(detailWindows_.openers.at(0), static_cast<DetailOpener*>(hall.get()));

        // The list's menu: the drawn chart of the row under the pointer.
        const QPoint at = list.visualRect(list.Model().index(1, kColName)).center();
        // Queued before the menu is requested, so that it runs while the menu is open; it also
        // closes the menu, which lets the test go on.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            QCOMPARE(menu->actions().front()->text(), QStringLiteral("查看K线图"));
            menu->actions().front()->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        QCOMPARE(detailWindows_.klineKeys,
                 std::vector<std::string>{list.Model().Text(1, kColName)});
        // The right click has also moved the selection, which was on row 3, to the row under the
        // pointer.
        QCOMPARE(list.SelectedRow(), 1);
    }

    void theWheelMovesThroughTheListAndStopsAtBothEnds() {
        auto hall = FilledHall();
        QuoteListCtrl& list = hall->List();
        // A positive step goes up and a negative one down. With no selection nothing moves and no
        // message appears, as the single text checked below confirms.
        QCOMPARE(hall->MoveInList(120), std::string());  // nothing selected
        list.SelectRow(0);
        QCOMPARE(hall->MoveInList(120), std::string());
        QCOMPARE(messages_->texts, QStringList{u"己到第一个"_s});
        QCOMPARE(list.SelectedRow(), 0);
        // A step that succeeds returns the name cell of the new row, code#name; the steps refused
        // at either end return an empty string.
        QCOMPARE(hall->MoveInList(-120), "sz300999#" + Gbk("神秘股份"));
        QCOMPARE(list.SelectedRow(), 1);
        // The position counts from 0, so the second of nine rows reads 1/9.
        QCOMPARE(Child<QPlainTextEdit>(*hall, u"status"_s)->toPlainText(), QString(u"1/9"_s));
        list.SelectRow(8);
        QCOMPARE(hall->MoveInList(-120), std::string());
        QCOMPARE(messages_->texts.last(), QString(u"己到最后一个"_s));
        QCOMPARE(list.SelectedRow(), 8);
    }

    // Batches of a stopped pass that are already on their way are dropped.
    void aRefreshStopsThePassUnderWay() {
        std::string text;
        // 1000 stocks at 200 a request make the five requests counted below.
        for (int i = 0; i < 1000; ++i) text += "sz" + std::to_string(301000 + i) + "\tN\t\r\n";
        WriteDirectory(text);
        // Declared before the window, so both servers outlive it and any pass it still has
        // running.
        TestHttpServer first, second;
        ServeStocks(first, 1.11);
        ServeStocks(second, 2.22);
        UseService(first.Url(""));
        auto hall = MakeHall();
        // Once all five requests are in, answers of the first pass may still be on their way to
        // the window, which is the moment a refresh has to cope with.
        QVERIFY(Eventually([&] { return first.RequestCount() == 5; }));
        UseService(second.Url(""));
        // The click would do nothing on a disabled button.
        hall->EnableRefreshControls();
        QTest::mouseClick(Child<QPushButton>(*hall, "refresh"), Qt::LeftButton);
        QTRY_COMPARE(Codes(*hall).size(), 1000);
        QTRY_COMPARE(second.RequestCount(), std::size_t{5});
        // Lets anything still queued arrive. A late batch of the first pass would then show as
        // extra rows or as a price of 1.11.
        QCoreApplication::processEvents();
        const QuoteListModel& model = hall->List().Model();
        QCOMPARE(model.rowCount(), 1000);
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.Text(row, kColPrice), std::string("2.22"));
    }

    // After the directory is loaded again (a table import), the categories
    // are its industries and a new pass lists its stocks with them.
    void aReloadedDirectoryBringsItsCategoriesAndIndustries() {
        auto hall = FilledHall();
        WriteDirectory("sh600000\t" + Gbk("浦发银行") + "\t" + Gbk("金融") + "\r\nsz002594\t" +
                       Gbk("比亚迪") + "\t" + Gbk("新能源车") + "\r\n");
        hall->DirectoryReloaded();
        auto* categories = Child<QListWidget>(*hall, "categories");
        QStringList entries;
        for (int i = 0; i < categories->count(); ++i) entries << categories->item(i)->text();
        // Checked without waiting: the categories change within the call, while the rows of the
        // new pass are waited for below.
        QCOMPARE(entries, (QStringList{u" 1 - 所有分类"_s, u" 2 - 上海A股"_s, u" 3 - 深圳A股"_s,
                                       u"金融"_s, u"新能源车"_s}));
        // The directory now has two stocks, and the third row is again the one the server sends
        // unasked after sh600000.
        QTRY_COMPARE(Codes(*hall), (QStringList{u"sh600000"_s, u"sz300999"_s, u"sz002594"_s}));
        const QuoteListModel& model = hall->List().Model();
        QCOMPARE(model.index(0, kColIndustry).data().toString(), QString(u"金融"_s));
        QCOMPARE(model.index(2, kColIndustry).data().toString(), QString(u"新能源车"_s));
        categories->setCurrentRow(4);
        QCOMPARE(Codes(*hall), QStringList{u"sz002594"_s});
    }

    void buildsAnEmptyDirectoryFromTheQuoteService() {
        MarketProcess market;
        QVERIFY(market.Started());
        UseService(market.Base());
        auto hall = MakeHall();
        auto* panel = Child<DirectoryBootstrapPanel>(*hall, "bootstrap");
        // With no stocks in the directory the hall offers to build one.
        QVERIFY(panel->isVisible());
        SaveGrab(*hall, u"stock_hall_empty"_s);
        QTest::mouseClick(Child<QPushButton>(*hall, "buildDirectory"), Qt::LeftButton);
        // The panel disappears when the build has succeeded. It covers the whole range of codes,
        // which needs more than the usual waiting time.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 30000);
        QVERIFY(directory_.Count() > 5000);
        QVERIFY(!home_->Read("data/gpid.dat").empty());
        // A directory built from quotes has no industries, so only the three fixed categories
        // remain.
        QCOMPARE(Child<QListWidget>(*hall, "categories")->count(), 3);
        // The hall goes on to fill its list without another click. The count is converted because
        // the compare macro wants the same type on both sides.
        QTRY_COMPARE_WITH_TIMEOUT(Codes(*hall).size(), qsizetype{directory_.Count()}, 30000);
    }

    // The whole market of the simulator, for a look at the hall.
    void fillsTheWholeMarketFromTheSimulator() {
        const std::string path = *home_ / "market.dat";
        QCOMPARE(std::system((MarketProcess::Program() + " --write-directory " + path).c_str()), 0);
        directory_.Load(path);
        // A trading moment: before the first trade every row lacks a high,
        // and rows without one are shown reversed.
        MarketProcess market({"--time", "2026-12-16 10:30:00"});
        QVERIFY(market.Started());
        UseService(market.Base());
        auto hall = MakeHall();
        QTRY_COMPARE_WITH_TIMEOUT(Codes(*hall).size(), qsizetype{directory_.Count()}, 30000);
        // Every second stock gets an amount between -3 and 3 times 1234567, so negative, zero and
        // positive ones all appear.
        for (int i = 0; i < directory_.Count(); i += 2)
            directory_.ApplyMainForceRecord(directory_.EntryAt(i).shortCode,
                                            std::to_string((i % 7 - 3) * 1234567));
        hall->MainForceCycleEnded(true);
        // For entry 4 the factor is 4 % 7 - 3 = 1. Text gives the stored digits, not the shortened
        // form on display.
        QCOMPARE(hall->List().Model().Text(4, kColMainForce), std::to_string(1234567));
        hall->List().SelectRow(2);
        SaveGrab(*hall, u"stock_hall"_s);
    }

private:
    std::unique_ptr<WorkingFolder> home_;
    std::unique_ptr<MessageRecorder> messages_;
    std::unique_ptr<TestHttpServer> server_;
    // Lives as long as the test object and not just one test, which is why init clears it.
    StockDirectory directory_;
    FakeDetailWindows detailWindows_;
    std::vector<std::string> added_;
    int refreshRequests_ = 0;
};

// The moc output is included after the class because Q_OBJECT stands in a .cpp file, where no
// header would bring it in.
QV_WIDGET_TEST_MAIN(StockHallWindowTest)
#include "stock_hall_window_test.moc"
