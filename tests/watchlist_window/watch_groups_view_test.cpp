// The watchlist's groups in the main window: made from the list's menu, shown
// as tabs above the list, a stock in several, moved within a group by 上移/
// 下移, by a drag and after a sort, taken out by "删除自选", all of it back
// after a restart, and gplist.ini byte for byte as it was.
#include <QAction>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

#include "base/gbk_text.h"
#include "detail_window/detail_opener.h"
#include "quote_list/quote_list_ctrl.h"
#include "quotes/quote_manager.h"
#include "quotes/stock_directory.h"
#include "tests/support/message_recorder.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/test_http_server.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"
#include "watchlist_window/main_window.h"
#include "watchlist_window/watch_groups_view.h"
#include "watchlist_window/watchlist_tab.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Encodes a UTF-8 literal as one GBK line ended by CRLF. The fixture files are built from such
// lines, so comparing them later compares bytes and not decoded text.
std::string Line(const char* utf8) {
    return Gbk(utf8) + "\r\n";
}

// Fills the detail window slot of MainWindowParts with handlers that do nothing, so no action in
// the list can open a second window during a test.
struct NoWindows : DetailWindowService {
    void OpenDetailWindow(const std::string&, DetailOpener*) override {}
    void OpenKlineWindow(const std::string&, DetailOpener*) override {}
};

QuoteListCtrl* List(MainWindow& window) {
    return window.findChild<QuoteListCtrl*>(u"watchlist"_s);
}

WatchGroupsView* Groups(MainWindow& window) {
    return window.findChild<WatchGroupsView*>();
}

QTabBar* Tabs(MainWindow& window) {
    return window.findChild<QTabBar*>(u"groupTabs"_s);
}

// Matches the caption exactly and returns the first hit, or nullptr. The tests click the result at
// once, so a caption changed in the window must be changed here too.
QPushButton* Button(MainWindow& window, const QString& caption) {
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == caption) return button;
    return nullptr;
}

// The codes the list shows, in its order.
QStringList Shown(MainWindow& window) {
    QStringList codes;
    const QuoteListModel& model = List(window)->Model();
    for (int row = 0; row < model.rowCount(); ++row)
        codes << QString::fromStdString(model.Text(row, kColCode));
    return codes;
}

// Chooses the entry of the list's menu for code: "加入分组" > caption, or
// an entry of the menu itself.
void ChooseMenuEntry(MainWindow& window, const std::string& code, const QString& caption) {
    QMenu menu;
    // Emits the tab's signal with a menu of its own instead of popping one up, so no menu loop
    // blocks the test. The receivers must fill the menu before the emit returns, because its
    // actions are read on the next line.
    Q_EMIT window.findChild<WatchlistTab*>()->MenuOpening(&menu, code);
    QList<QAction*> actions = menu.actions();
    // Submenu entries are put after the top-level ones, so a top-level entry wins when two share a
    // caption. The loop walks a fresh menu.actions() because actions itself grows here.
    for (QAction* action : menu.actions())
        if (action->menu() != nullptr) actions += action->menu()->actions();
    for (QAction* action : actions) {
        if (action->text() != caption) continue;
        action->trigger();  // a check mark toggles
        return;
    }
    // QFAIL records the failure and returns from this helper only; the calling test goes on with
    // its next statement.
    QFAIL(qPrintable(u"no entry "_s + caption));
}

// Drags a row by mouse events sent to the viewport. Both points are taken before the press, so
// they refer to the order the rows had at the start.
void Drag(QuoteListCtrl* list, int from, int to) {
    QWidget* viewport = list->viewport();
    const QPoint start = list->visualRect(list->Model().index(from, 2)).center();
    const QPoint end = list->visualRect(list->Model().index(to, 2)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Built by hand so that the event says the left button is held: the changed button is
    // NoButton, as for every move, while the held buttons contain LeftButton.
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

}  // namespace

class WatchGroupsViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function, so each starts from fresh files and an empty
    // message list. The stock directory is loaded last because it reads the gpid.dat written just
    // above.
    void init() {
        messages_ = std::make_unique<MessageRecorder>();
        home_ = std::make_unique<WorkingFolder>();
        // A quote service that answers nothing: no prices, no network.
        home_->Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + server_.Url("") + "\r\n");
        home_->Write("data/gpid.dat", Line("sh600000\t浦发银行\t银行") +
                                          Line("sz000001\t平安银行\t银行") +
                                          Line("sh600036\t招商银行\t银行"));
        // The three entries differ on purpose in form: with prices, with a name only, and with
        // zero prices. Rewriting them in one uniform form would show in the byte comparison.
        gplist_ = "[gp_list_begin]\r\n" + Line("sh600000#浦发银行#9.50#11.00#") +
                  Line("sz000001#平安银行") + Line("sh600036#招商银行#0.00#0.00#") +
                  "[gp_list_end]\r\n";
        home_->Write("gplist.ini", gplist_);
        directory_.Load("data/gpid.dat");
    }
    void cleanup() {
        home_.reset();
        messages_.reset();
    }

    // The inner block destroys the first window and its quote manager before the second pair is
    // made, so the second window can know the groups only from what was stored in the working
    // folder.
    void groupsSurviveARestartAndLeaveTheWatchlistFileAlone() {
        {
            // Declared before the window, so it is destroyed after it and outlives the window that
            // was given it.
            QuoteManager quotes;
            MainWindow window(Parts(quotes));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The list's place while there are no groups and no tabs, the base for the 24 pixel
            // check below.
            const QRect plainList = List(window)->geometry();
            QVERIFY(!Tabs(window)->isVisible());

            // Must be queued before the menu entry is chosen: the entry opens a modal dialog that
            // blocks the call, and the timer fires inside the dialog's own event loop. The blanks
            // around the name check that it is trimmed, since the entry is later found as "银行".
            QTimer::singleShot(0, [] {
                auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                QVERIFY(ask != nullptr);
                ask->setTextValue(u" 银行 "_s);
                ask->accept();
            });
            // Creating a group from a stock's menu also puts that stock in it, which is why
            // sh600036 comes first in the group below without being added again.
            ChooseMenuEntry(window, "sh600036", u"新建分组..."_s);
            QVERIFY(Groups(window)->CreateGroup(u"关注"_s));
            for (const char* code : {"sh600000", "sz000001"})
                ChooseMenuEntry(window, code, u"银行"_s);
            ChooseMenuEntry(window, "sz000001", u"关注"_s);
            QVERIFY(Tabs(window)->isVisible());
            QCOMPARE(Tabs(window)->count(), 3);
            QCOMPARE(Tabs(window)->tabText(0), u"全部"_s);
            // The tabs take 24 pixels from the top of the list, and its bottom edge stays where it
            // was.
            QCOMPARE(List(window)->geometry().top(), plainList.top() + 24);
            QCOMPARE(List(window)->geometry().bottom(), plainList.bottom());
            QCOMPARE(Shown(window).size(), 6);  // 全部: the indexes too

            // ShowGroup counts groups, not tabs: 0 is "银行", which stands at tab 1, and -1 is "全部".
            Groups(window)->ShowGroup(0);
            QCOMPARE(Shown(window), (QStringList{u"sh600036"_s, u"sh600000"_s, u"sz000001"_s}));
            List(window)->SelectRow(1);
            Button(window, u"上移"_s)->click();
            QCOMPARE(Shown(window), (QStringList{u"sh600000"_s, u"sh600036"_s, u"sz000001"_s}));
            QCOMPARE(List(window)->SelectedRow(), 0);
            // The selection follows the moved stock, so both later clicks move sh600000 again:
            // 600000, 600036, 000001 becomes 600036, 600000, 000001 and then 600036, 000001,
            // 600000.
            Button(window, u"上移"_s)->click();  // the first row: nothing
            Button(window, u"下移"_s)->click();
            Button(window, u"下移"_s)->click();
            QCOMPARE(Shown(window), (QStringList{u"sh600036"_s, u"sz000001"_s, u"sh600000"_s}));
            Drag(List(window), 2, 0);
            QCOMPARE(Shown(window), (QStringList{u"sh600000"_s, u"sh600036"_s, u"sz000001"_s}));
            // Sorted by price, then moved: the sorted order is the group's.
            for (const auto& [code, price] :
                 {std::pair{"sh600000", 10.5}, {"sz000001", 9.5}, {"sh600036", 12.0}})
                quotes.Dispatch(QuoteLine(code, "10:00:00", price) + "\n");
            // Runs the event loop until a quote has reached the last row; a sort before the quotes
            // arrive would have no prices to go by.
            QTRY_VERIFY(!List(window)->Model().Text(2, kColHigh).empty());
            List(window)->SortByColumn(kColPrice, "desc");
            QCOMPARE(Shown(window), (QStringList{u"sh600036"_s, u"sh600000"_s, u"sz000001"_s}));
            List(window)->SelectRow(2);
            // Moving sz000001 up from the sorted order 600036, 600000, 000001 gives 600036,
            // 000001, 600000. Had the move started from the order before the sort, the result
            // would be 600000, 000001, 600036.
            Button(window, u"上移"_s)->click();
            QCOMPARE(Shown(window), (QStringList{u"sh600036"_s, u"sz000001"_s, u"sh600000"_s}));

            // "删除自选" in a group takes the stock out of the group alone.
            List(window)->SelectRow(0);
            Button(window, u"删除自选"_s)->click();
            QCOMPARE(Shown(window), (QStringList{u"sz000001"_s, u"sh600000"_s}));
            Groups(window)->ShowGroup(-1);
            QCOMPARE(Shown(window).size(), 6);
            QCOMPARE(home_->Read("gplist.ini"), gplist_);
            // One line per group: the name and then its codes in the group's order, each ended by
            // "#". Read before RequestExit, so changes must be stored as they are made. sz000001
            // stands in both groups.
            QCOMPARE(home_->Read("gplist_group.ini"),
                     Gbk("银行#sz000001#sh600000#\r\n关注#sz000001#\r\n"));
            window.RequestExit();
        }
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(Tabs(window)->count(), 3);
        QCOMPARE(Tabs(window)->tabText(2), u"关注"_s);
        Groups(window)->ShowGroup(0);
        QCOMPARE(Shown(window), (QStringList{u"sz000001"_s, u"sh600000"_s}));
        SaveGrab(window, u"watchlist_groups"_s);
        QCOMPARE(home_->Read("gplist.ini"), gplist_);
    }

    // A stock added in a group goes into it; one deleted from the watchlist
    // leaves every group; names that cannot be are refused with a message.
    void groupsFollowTheWatchlistAndRefuseBadNames() {
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        QVERIFY(Groups(window)->CreateGroup(u"银行"_s));
        // Each name breaks one rule and adds one message, in this order: a duplicate, a blank, the
        // caption of the tab for all stocks, and a "#", which would end the name early in
        // gplist_group.ini.
        for (const QString& name : {u"银行"_s, u" "_s, u"全部"_s, u"a#b"_s})
            QVERIFY(!Groups(window)->CreateGroup(name));
        QCOMPARE(messages_->texts,
                 (QStringList{u"已有同名分组"_s, u"请输入分组名称"_s,
                              u"“全部”是所有自选股的标签,请换一个名称"_s, u"分组名称不能含有#"_s}));
        ChooseMenuEntry(window, "sz000001", u"银行"_s);
        ChooseMenuEntry(window, "sh600036", u"银行"_s);
        Groups(window)->ShowGroup(0);
        // Answers the modal dialog of the click below from inside its event loop. The code is
        // typed without a market prefix, and the list then shows it as sh600016.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog != nullptr);
            dialog->findChild<QLineEdit*>(u"code"_s)->setText(u"600016"_s);
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == u"确定"_s) button->click();
        });
        Button(window, u"加入自选"_s)->click();
        QCOMPARE(Shown(window), (QStringList{u"sz000001"_s, u"sh600036"_s, u"sh600016"_s}));

        // The same button deletes from the watchlist only while "全部" is shown; in a group it would
        // take the stock out of that group alone. Rows 0 to 2 are indexes, so row 4 is the second
        // stock.
        Groups(window)->ShowGroup(-1);
        List(window)->SelectRow(4);  // sz000001
        Button(window, u"删除自选"_s)->click();
        Groups(window)->ShowGroup(0);
        QCOMPARE(Shown(window), (QStringList{u"sh600036"_s, u"sh600016"_s}));
        QCOMPARE(home_->Read("gplist_group.ini"), Gbk("银行#sh600036#sh600016#\r\n"));
    }

private:
    // Both windows of the restart test share directory_ and windows_, while each gets a quote
    // manager of its own.
    MainWindowParts Parts(QuoteManager& quotes) {
        return {directory_, quotes, windows_, nullptr, {}};
    }

    TestHttpServer server_;
    std::unique_ptr<MessageRecorder> messages_;
    std::unique_ptr<WorkingFolder> home_;
    // The exact bytes written to gplist.ini, kept to prove that working with groups leaves that
    // file unchanged.
    std::string gplist_;
    StockDirectory directory_;
    NoWindows windows_;
};

QV_WIDGET_TEST_MAIN(WatchGroupsViewTest)
#include "watch_groups_view_test.moc"
