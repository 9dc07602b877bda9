// The main window in a temporary working folder, polling a loopback quote
// server: rows and tickers, the commands and the file after each, the code
// box, the alerts, and the window rectangle.
#include "watchlist_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include "base/china_time.h"
#include "base/gbk_text.h"
#include "detail_window/detail_opener.h"
#include "quote_list/quote_list_ctrl.h"
#include "quotes/day_figures.h"
#include "quotes/quote_manager.h"
#include "quotes/quote_source_chooser.h"
#include "quotes/simulated_market.h"
#include "quotes/snapshot.h"
#include "quotes/stock_directory.h"
#include "tests/support/coloured_pixels.h"
#include "tests/support/message_recorder.h"
#include "tests/support/quote_routes.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/test_http_server.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"
#include "ui_common/gbk_qstring.h"
#include "ui_common/main_force_signals.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/program_look.h"
#include "ui_common/tab_strip.h"
#include "ui_common/window_hider.h"
#include "watchlist_window/alert_popup.h"
#include "watchlist_window/stock_edit_dialog.h"
#include "watchlist_window/watchlist_tab.h"

using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

namespace {

// The expected gplist.ini is built from these and compared byte for byte, line ends included.
const std::string kBegin = "[gp_list_begin]\r\n";
const std::string kEnd = "[gp_list_end]\r\n";

// Source text is UTF-8, while the program's list files are GBK with CR LF.
std::string Line(const char* utf8) {
    return Gbk(utf8) + "\r\n";
}

// Answers the dialog that the next command opens, once it is up.
void AnswerEditDialog(std::function<void(StockEditDialog&)> answer) {
    // Must be called before the command: the modal dialog blocks the caller, and the timer fires
    // in the dialog's own event loop. The answer has to close the dialog, or the command never
    // returns.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<StockEditDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        answer(*dialog);
    });
}

// The push button with this caption.
QPushButton* Button(QWidget& parent, const QString& caption) {
    // Finds the first match by its visible text, so a changed caption gives null, which the
    // callers click unchecked.
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == caption) return button;
    }
    return nullptr;
}

void PressOk(StockEditDialog& dialog) {
    Button(dialog, u"确定"_s)->click();
}

QLineEdit* Field(QWidget& parent, QAnyStringView name) {
    return parent.findChild<QLineEdit*>(name.toString());
}

QuoteListCtrl* List(MainWindow& window) {
    return window.findChild<QuoteListCtrl*>(u"watchlist"_s);
}

// The popup that shows entry, or none.
AlertPopup* PopupOf(const std::string& entry) {
    // Popups are sought among all top-level widgets by their whole GBK watchlist line, not by the
    // code: the same stock with other limits is another entry. Tests delete the popup they caused,
    // so that it is not found by a later one.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* popup = qobject_cast<AlertPopup*>(widget);
        if (popup != nullptr && popup->Entry() == entry) return popup;
    }
    return nullptr;
}

// True while a raised alert still waits for its timer. Tests watch it to know when an alert has
// been dealt with.
bool AlertPending(MainWindow& window) {
    return window.findChild<QTimer*>(u"alertTimer"_s)->isActive();
}

}  // namespace

// Prices normally travel the whole way here: the window polls the loopback server, whose handler
// answers from prices_, and the rows follow. Tests steer that answer through silent_, moving_ and
// marks_, or skip the server with Deliver. Most checks on prices use the QTRY macros, since an
// answer arrives some time after the window is built.
class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // One object serves all the tests, so switches set by an earlier one are put back before
        // the server starts.
        silent_ = false;
        moving_ = false;
        messages_ = std::make_unique<MessageRecorder>();
        home_ = std::make_unique<WorkingFolder>();
        server_ = std::make_unique<TestHttpServer>();
        // The handler runs on the server's thread, which is why the switches are atomic and the
        // maps are read under the lock.
        server_->Handle(
            "/list=.*", [this](const httplib::Request& request, httplib::Response& response) {
                std::string answer;
                // The added comma ends the last code too, so the loop below needs no special case:
                // "sh600000,sz000001," gives exactly two codes.
                std::string codes = request.path.substr(std::string("/list=").size()) + ",";
                if (silent_) return;  // an empty answer: nothing to dispatch
                std::lock_guard lock(pricesLock_);
                for (const auto& [name, value] : marks_) response.set_header(name, value);
                // Each answer a little different, as a trading market's are.
                if (moving_) prices_["sh000001"] += 0.01;
                for (std::size_t start = 0, comma;
                     (comma = codes.find(',', start)) != std::string::npos; start = comma + 1) {
                    const std::string code = codes.substr(start, comma - start);
                    // A code without a price is left out of the answer. Asking count first keeps
                    // the index operator from inserting it with price 0.
                    if (prices_.count(code) != 0)
                        answer += QuoteLine(code, "10:00:00", prices_[code]) + "\n";
                }
                response.set_content(answer, "text/plain");
            });
        home_->Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + server_->Url("") + "\r\n");
        home_->Write("data/gpid.dat", Line("sh600000\t浦发银行\t银行") +
                                          Line("sz000001\t平安银行\t银行") +
                                          Line("sh600036\t招商银行\t银行"));
        // The first stock has a lower limit of 9.50 and an upper one of 11.00, the second none.
        // The starting price of 10.50 lies between them, so no alert comes unasked.
        home_->Write("gplist.ini", kBegin + Line("sh600000#浦发银行#9.50#11.00#") +
                                       Line("sz000001#平安银行") + kEnd);
        directory_.Load("data/gpid.dat");
        // Only these three are set again for each test; a price that a test gives to another code
        // stays in the map.
        SetPrice("sh000001", 10.5);
        SetPrice("sh600000", 10.5);
        SetPrice("sz000001", 9.5);
    }
    void cleanup() {
        // The environment belongs to the whole process, so a short poll interval would otherwise
        // carry over into the next test.
        qunsetenv("QUOVIX_POLL_INTERVAL_MS");
        server_.reset();
        home_.reset();
        messages_.reset();
    }

    void pricesReachRowsAndTickers() {
        auto quotes = std::make_unique<QuoteManager>();
        MainForceSignals feed;
        MainWindow window(Parts(*quotes, &feed));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Three rows stand before the two stocks of gplist.ini, which makes them rows 3 and 4.
        QCOMPARE(List(window)->Model().rowCount(), 5);
        QCOMPARE(Cell(window, 3, kColCode), QString(u"sh600000"_s));
        QCOMPARE(Cell(window, 3, kColIndustry), QString(u"银行"_s));
        QTRY_COMPARE(Cell(window, 3, kColPrice), QString(u"10.50"_s));
        QTRY_COMPARE(Cell(window, 4, kColPrice), QString(u"9.50"_s));
        // 9.50 against the previous close of 10.00.
        QCOMPARE(Cell(window, 4, kColChange), QString(u"-5.00%"_s));
        QTRY_VERIFY(window.findChild<OwnerDrawButton*>(u"ticker0"_s)
                        ->text()
                        .startsWith(u"沪指:\t10.50000\t10.00000"_s));
        QVERIFY(Field(window, u"pollStatus"_s)->text().startsWith(u"实时数据 "_s));
        // The freshness shows the time of the prices, not the machine's, with
        // the room its text needs at the right, beside the tickers.
        auto* state = window.findChild<QLabel*>(u"pollState"_s);
        QTRY_COMPARE(state->text(), QString(u"实时数据 10:00:00"_s));
        ExpectRoomFor(*state, window);
        // The main-force feed's figures arrive at the end of its cycle.
        directory_.ApplyMainForceRecord("600000", "-20000");
        feed.MainForceCycleEnded(true);
        QTRY_COMPARE(Cell(window, 3, kColMainForce), QString(u"-2.00万"_s));
        SaveGrab(window, u"main_window"_s);
    }

    // The discreet look of data/quovix.ini: not one red or green pixel in the
    // list, names as initials, a rise told by its sign; and back again.
    void theDiscreetLookShowsNoRedOrGreen() {
        // Written before the window is built, which then starts in this look.
        home_->Write("data/quovix.ini", "[DISCREET]\r\n1\r\n");
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Both prices are awaited first: the pixel count proves something only once a fall and a
        // rise are on display.
        QTRY_COMPARE(Cell(window, 4, kColPrice), u"9.50"_s);
        QTRY_COMPARE(Cell(window, 3, kColPrice), u"10.50"_s);
        QCOMPARE(Cell(window, 3, kColName), u"PFYH"_s);
        QCOMPARE(Cell(window, 3, kColChange), u"+5.00%"_s);
        QCOMPARE(Cell(window, 4, kColChange), u"-5.00%"_s);
        QCOMPARE(ColouredPixels(*List(window)), 0);
        SaveGrab(window, u"main_window_discreet"_s);

        // Takes effect on the open window, and also leaves the normal look behind for the tests
        // that follow. The texts change at once, whereas the colours are given time to be painted.
        ChooseDiscreetLook(false);
        QCOMPARE(Cell(window, 3, kColName), u"浦发银行"_s);
        QCOMPARE(Cell(window, 3, kColChange), u"5.00%"_s);
        QTRY_VERIFY(ColouredPixels(*List(window)) > 0);
    }

    void commandsRewriteTheWatchlist() {
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        AnswerEditDialog([](StockEditDialog& dialog) {
            // Six digits without a market are enough: the name is filled in from the directory,
            // and the entry is saved as sh600036.
            Field(dialog, u"code"_s)->setText(u"600036"_s);
            QCOMPARE(Field(dialog, u"name"_s)->text(), QString(u"招商银行"_s));
            Field(dialog, u"lower"_s)->setText(u"9.5"_s);
            Field(dialog, u"upper"_s)->setText(u"11"_s);
            PressOk(dialog);
        });
        Button(window, u"加入自选"_s)->click();
        // The new stock goes to the end and is selected, so the move commands below act on it
        // without another click.
        QCOMPARE(List(window)->SelectedRow(), 5);
        const std::string added = Line("sh600036#招商银行#9.50#11.00#");
        const std::string pufa = Line("sh600000#浦发银行#9.50#11.00#"),
                          pingan = Line("sz000001#平安银行");
        // 9.5 and 11 are saved with two decimals, while the untouched line of sz000001 keeps its
        // short form without limits.
        QCOMPARE(home_->Read("gplist.ini"), kBegin + pufa + pingan + added + kEnd);

        Button(window, u"上移"_s)->click();
        QCOMPARE(List(window)->SelectedRow(), 4);
        QCOMPARE(home_->Read("gplist.ini"), kBegin + pufa + added + pingan + kEnd);
        // The selection moved along with the row, so moving down undoes the move up.
        Button(window, u"下移"_s)->click();
        QCOMPARE(home_->Read("gplist.ini"), kBegin + pufa + pingan + added + kEnd);

        List(window)->SelectRow(3);
        AnswerEditDialog([](StockEditDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QString(u"修改参数"_s));
            QCOMPARE(Field(dialog, u"code"_s)->text(), QString(u"sh600000"_s));
            Field(dialog, u"upper"_s)->setText(u"12"_s);
            PressOk(dialog);
        });
        Button(window, u"提醒设置"_s)->click();
        const std::string modified = Line("sh600000#浦发银行#9.50#12.00#");
        // The changed entry keeps its place in the file.
        QCOMPARE(home_->Read("gplist.ini"), kBegin + modified + pingan + added + kEnd);

        List(window)->SelectRow(4);
        Button(window, u"删除自选"_s)->click();
        QCOMPARE(home_->Read("gplist.ini"), kBegin + modified + added + kEnd);
        // Five rows again: one stock was added and one deleted.
        QCOMPARE(List(window)->Model().rowCount(), 5);
        QVERIFY(messages_->texts.isEmpty());

        // With nothing selected, each of the two commands asks for a stock once and opens nothing.
        List(window)->clearSelection();
        Button(window, u"提醒设置"_s)->click();
        Button(window, u"查看分时图"_s)->click();
        QCOMPARE(messages_->texts, (QStringList{u"请选择股票"_s, u"请选择股票"_s}));
    }

    // The list's menu opens the drawn chart of the row under the pointer.
    void theListMenuOpensTheDrawnChart() {
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        QuoteListCtrl* list = List(window);
        const QPoint at = list->visualRect(list->model()->index(4, kColName)).center();
        // The menu holds up sendEvent until it closes, so its answer is queued first. The action
        // is sought by its caption, independent of its position in the menu.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            const QList<QAction*> actions = menu->actions();
            const auto chart = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
                return action->text() == QStringLiteral("查看K线图");
            });
            QVERIFY(chart != actions.end());
            (*chart)->trigger();
            menu->close();
        });
        // A real event with both local and screen positions, so the list itself has to work out
        // which row was hit.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        // The "K " comes from the Opened service and tells the chart request apart from a plain
        // detail window.
        QCOMPARE(opened_, QStringList{QStringLiteral("K sz000001#平安银行")});
        // Nothing was selected before; the right click itself chose the row.
        QCOMPARE(list->SelectedRow(), 4);
    }

    // A stock added while the program runs gets its prices at once, and its
    // limit works.
    void anAddedStockGetsPricesAndAlerts() {
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        QTRY_COMPARE(Cell(window, 3, kColPrice), QString(u"10.50"_s));
        // Set before the stock is added, so that its first quote of 12.00 is already beyond the
        // limit of 11.
        SetPrice("sh600036", 12.0);
        AnswerEditDialog([](StockEditDialog& dialog) {
            Field(dialog, u"code"_s)->setText(u"600036"_s);
            Field(dialog, u"upper"_s)->setText(u"11"_s);
            PressOk(dialog);
        });
        Button(window, u"加入自选"_s)->click();
        QTRY_COMPARE(Cell(window, 5, kColPrice), QString(u"12.00"_s));
        // The lower limit left empty is saved as 0.00, and the popup carries that full entry.
        QTRY_VERIFY(PopupOf(Gbk("sh600036#招商银行#0.00#11.00#")) != nullptr);
        delete PopupOf(Gbk("sh600036#招商银行#0.00#11.00#"));
    }

    // Rows that find every quote slot held get no prices: the user is told
    // so at start and when adding a stock, rather than left with empty cells.
    // At start the box waits for the window to be up: shown during the
    // start, it would hold everything, polling included, until answered.
    void aFullQuoteManagerIsToldNotSilent() {
        QuoteManager quotes;
        // Takes all the slots for codes that are not in the watchlist, so that none is left for
        // the window's rows.
        for (int i = 0; i < QuoteManager::kSlotCount; ++i)
            QVERIFY(quotes.Follow("sz" + std::to_string(300000 + i), nullptr));
        MainWindow window(Parts(quotes));
        const QString full = QStringLiteral(
            "同时跟踪实时行情的股票已达上限100只,请先关闭一些分时窗口或删除一些自选股");
        QVERIFY(messages_->texts.isEmpty());
        window.show();
        // One message, although several rows went without a slot.
        QTRY_COMPARE(messages_->texts, QStringList{full});
        AnswerEditDialog([](StockEditDialog& dialog) {
            Field(dialog, u"code"_s)->setText(u"600036"_s);
            PressOk(dialog);
        });
        Button(window, u"加入自选"_s)->click();
        // Adding tells the user again; the second message is there as soon as the command returns.
        QCOMPARE(messages_->texts, (QStringList{full, full}));
    }

    // The caption tells where the prices come from: the simulator, or a day
    // it replays.
    void theCaptionTellsSimulatedAndReplayedPrices() {
        // The other two services are sent to the same loopback server as well, so this window asks
        // nothing from outside.
        const std::string local = server_->Url("");
        home_->Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + local + "\r\n[CHART_SERVICE]\r\n" +
                                            local + "\r\n[FUND_FLOW_SERVICE]\r\n" + local + "\r\n");
        // Set before the window is built, so that a changed header is noticed quickly.
        qputenv("QUOVIX_POLL_INTERVAL_MS", "100");
        moving_ = true;  // a market that trades is asked again and again
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        QCOMPARE(window.windowTitle(), u"Quovix(主窗口)"_s);
        // A replay is marked by both headers, and then the date wins over the simulator's caption.
        // The last case sends none, which must bring the plain caption back.
        const struct {
            std::map<std::string, std::string> marks;
            QString caption;
        } cases[] = {
            {{{kSimulatorHeader, "1"}}, u"Quovix(主窗口) - 模拟行情"_s},
            {{{kSimulatorHeader, "1"}, {kReplayHeader, "2026-12-16"}},
             u"Quovix(主窗口) - 回放 2026-12-16"_s},
            {{}, u"Quovix(主窗口)"_s},
        };
        for (const auto& c : cases) {
            {
                // The lock ends with this block, before the wait: held any longer it would stop
                // the handler, and no answer with the new headers could arrive.
                std::lock_guard lock(pricesLock_);
                marks_ = c.marks;
            }
            QTRY_COMPARE(window.windowTitle(), c.caption);
        }
    }

    // A service that stops answering shows as stale after two cycles; the
    // next answer clears it.
    void aSilentServiceShowsAsStaleAndRecovers() {
        qputenv("QUOVIX_POLL_INTERVAL_MS", "200");
        moving_ = true;
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        auto* state = window.findChild<QLabel*>(u"pollState"_s);
        QTRY_VERIFY(state->text().startsWith(u"实时数据 "_s));
        // The state holds a real time, not dashes in its place.
        QVERIFY(!state->text().contains(u"--"_s));
        silent_ = true;
        // The long limit is there for slow machines; the wait ends as soon as the text changes.
        QTRY_VERIFY_WITH_TIMEOUT(state->text().startsWith(u"行情中断 最后更新 "_s), 20000);
        QVERIFY(state->styleSheet().contains(u"gray"_s));
        // The text for an interruption is longer, so the room is checked a second time.
        ExpectRoomFor(*state, window);
        silent_ = false;
        QTRY_VERIFY_WITH_TIMEOUT(state->text().startsWith(u"实时数据 "_s), 20000);
        // The grey must go again together with the text.
        QVERIFY(state->styleSheet().isEmpty());
    }

    // A fall beyond the row's change limit alerts as a price limit does, once
    // into the day's log, which the tab "提醒记录" lists.
    void aChangeAlertIsLoggedAndListed() {
        // For this row the rise limit is 0.00 and the fall limit 3.00; the logged text shows which
        // of them fired.
        home_->Write("gplist_change.ini", "sz000001#0.00#3.00#\r\n");
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        const std::string entry = Gbk("sz000001#平安银行");
        QTRY_VERIFY(PopupOf(entry) != nullptr);  // 9.50 is 5 % below 10.00
        const std::string log = "alerts/提醒记录_" + ChinaDateToday() + ".txt";
        QTRY_VERIFY(home_->Read(log).find(Gbk("跌幅 3.00%")) != std::string::npos);
        const std::string logged = home_->Read(log);
        // The price stays beyond the limit, yet the log holds a single line.
        QCOMPARE(std::count(logged.begin(), logged.end(), '\n'), 1L);
        auto* tabs = window.findChild<TabStrip*>();
        // The tab is hit by its position, so a change to the order or width of the tabs requires a
        // new point here.
        QTest::mouseMove(tabs, QPoint(397, 11));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(397, 11));
        auto* records = window.findChild<QTreeWidget*>(u"records"_s);
        QVERIFY(records != nullptr);
        QTRY_COMPARE(records->topLevelItemCount(), 1);
        // Column 1 holds the code and column 4 the condition that was met.
        QCOMPARE(records->topLevelItem(0)->text(1), QString(u"sz000001"_s));
        QCOMPARE(records->topLevelItem(0)->text(4), QString(u"跌幅 3.00%"_s));
        delete PopupOf(entry);
    }

    // The first service brings nothing: the second's prices fill the rows
    // within the cycle, the status area names it, and the alert log notes
    // each change of source.
    void theSecondServiceTakesOverAndTheStatusSaysSo() {
        // The first service still answers, but with nothing in it, which has to count as a
        // failure.
        silent_ = true;
        TestHttpServer second;
        ServeTencentQuotes(second, 10.7);
        home_->Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + server_->Url("") +
                                            "\r\n[QUOTE_FALLBACK]\r\n" + second.Url("") + "\r\n");
        QuoteManager quotes;
        // One failure is enough to switch. Like quotes, the chooser is declared before the window,
        // which holds a pointer to it.
        QuoteSourceChooser sources(true, {.failuresToSwitch = 1});
        MainWindowParts parts = Parts(quotes);
        parts.sources = &sources;
        MainWindow window(parts);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* source = window.findChild<QLabel*>(QStringLiteral("quoteSource"));
        QVERIFY(source != nullptr);
        // 10.70 is served by the second service only, so the price itself proves the origin.
        QTRY_COMPARE(Cell(window, 3, kColPrice), QStringLiteral("10.70"));
        QCOMPARE(source->text(), QStringLiteral("行情源:腾讯"));
        auto* state = window.findChild<QLabel*>(QStringLiteral("pollState"));
        // From left to right come the last ticker, the source and the state, without overlap and
        // with the source's text in full.
        QVERIFY(source->width() >= source->sizeHint().width());
        QVERIFY(source->geometry().right() < state->x());
        QVERIFY(window.findChild<OwnerDrawButton*>(QStringLiteral("ticker2"))->geometry().right() <
                source->x());
        // Without permission to take over, the first service is named again, although it is still
        // silent.
        sources.SetTakeOver(false);
        QTRY_COMPARE(source->text(), QStringLiteral("行情源:新浪"));
        const std::string log = "alerts/提醒记录_" + ChinaDateToday() + ".txt";
        // Two lines, one for each change. The log is converted from GBK before it is searched.
        QTRY_COMPARE(
            QString::fromStdString(GbkToUtf8(home_->Read(log))).count(QStringLiteral("\n")), 2);
        const std::string logged = GbkToUtf8(home_->Read(log));
        QVERIFY(logged.find("行情源:腾讯") < logged.find("行情源:新浪"));
        // Needed besides the order: had the second name been missing, find would give npos, which
        // is larger than any position, and the comparison above would still hold.
        QVERIFY(logged.find("行情源:新浪") != std::string::npos);
    }

    // A watchlist travels through a file: exported, then imported into an
    // empty one with a line it reports; the imported stocks get prices.
    void aWatchlistRoundTripsThroughAFile() {
        {
            QuoteManager quotes;
            MainWindow window(Parts(quotes));
            // The path is absolute, inside the temporary folder. The export is UTF-8 with commas,
            // and writes missing limits as 0.00.
            window.findChild<WatchlistTab*>()->ExportTo(QString::fromStdString(*home_ / "out.txt"));
        }
        QCOMPARE(QString::fromStdString(home_->Read("out.txt")),
                 QString(u"sh600000,浦发银行,9.50,11.00\nsz000001,平安银行,0.00,0.00\n"_s));
        // The first window is gone by now, so it cannot write its own list over this empty one.
        home_->Write("gplist.ini", kBegin + kEnd);
        home_->Write("in.txt", home_->Read("out.txt") + "sz000001\nnonsense\n");
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.findChild<WatchlistTab*>()->ImportFrom(QString::fromStdString(*home_ / "in.txt"));
        QCOMPARE(
            messages_->texts,
            QStringList{
                u"导入 2 只股票\n第3行 sz000001: 已在自选股中\n第4行 nonsense: 不是股票代码"_s});
        // After the trip sz000001 carries explicit limits of 0.00, unlike the short line it
        // started from.
        QCOMPARE(home_->Read("gplist.ini"), kBegin + Line("sh600000#浦发银行#9.50#11.00#") +
                                                Line("sz000001#平安银行#0.00#0.00#") + kEnd);
        QTRY_COMPARE(Cell(window, 4, kColPrice), QString(u"9.50"_s));
    }

    // A volume-ratio setting reads the ratio the list shows and fires at the
    // next quote once it is reached.
    void aVolumeRatioSettingReadsTheListsFigures() {
        // Only this setting can fire: the price of 10.50 stays within the row's own limits of 9.50
        // and 11.00.
        home_->Write("data/alert_rules.ini", "sh600000#volume_ratio#3.00###1##\r\n");
        qputenv("QUOVIX_POLL_INTERVAL_MS", "200");
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        QTRY_COMPARE(Cell(window, 3, kColPrice), QString(u"10.50"_s));
        const std::string entry = Gbk("sh600000#浦发银行#9.50#11.00#");
        // Quotes have arrived, but the list has no ratio of 3.00 to show yet, so nothing may fire.
        QVERIFY(PopupOf(entry) == nullptr);
        // Sets 3.5, above the 3.00 asked for, directly in the list; the next poll then has to
        // compare it.
        window.findChild<WatchlistTab*>()->ShowFigures("sh600000", DayFigures{0, 0, 3.5, 0});
        QTRY_VERIFY(PopupOf(entry) != nullptr);
        QVERIFY(PopupOf(entry)->windowTitle().contains(QStringLiteral("量比")));
        delete PopupOf(entry);
    }

    void codeBoxRules() {
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        // The hint is the box's real text, so pressing the button without typing must be refused
        // like any other wrong input, as the first case checks.
        QCOMPARE(Field(window, u"codeBox"_s)->text(), QString(u"输入股票代码"_s));
        struct Case {
            QString typed;
            QString opens;
        };
        // A market prefix is accepted and made lower case; a bare code beginning with 6 gets sh;
        // six characters with a letter among them are refused.
        for (const Case& c :
             {Case{u"输入股票代码"_s, u""_s}, Case{u"SZ000001"_s, u"sz000001#打开股票"_s},
              Case{u"12345a"_s, u""_s}, Case{u"600000"_s, u"sh600000#打开股票"_s}}) {
            // Both records are emptied in each round, so that a message or a window of the
            // previous case cannot pass for this one's.
            messages_->Clear();
            opened_.clear();
            Field(window, "codeBox")->setText(c.typed);
            Button(window, u"打开股票"_s)->click();
            if (c.opens.isEmpty()) {
                QCOMPARE(messages_->texts, QStringList{u"请输入6位数字的股票代码"_s});
                QVERIFY(opened_.isEmpty());
            } else {
                QVERIFY(messages_->texts.isEmpty());
                QCOMPARE(opened_, QStringList{c.opens});
            }
        }
        opened_.clear();
        // Tickers take the same way as the box and end in the same suffix instead of a watchlist
        // entry.
        window.findChild<OwnerDrawButton*>(u"ticker2"_s)->click();
        QCOMPARE(opened_, QStringList{u"sz399006#打开股票"_s});
    }

    // A price beyond a limit opens the popup; later alerts raise the same
    // popup; "不再提醒该股票" shortens the saved line and ends the alerts.
    void alertsUntilTheUserStopsThem() {
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        const std::string entry = Gbk("sh600000#浦发银行#9.50#11.00#");
        // Above the upper limit of 11.00.
        Deliver(quotes, "sh600000", 11.2);
        QTRY_VERIFY(PopupOf(entry) != nullptr);
        AlertPopup* popup = PopupOf(entry);
        QCOMPARE(popup->windowTitle(), QString(u"浦发银行(sh600000) 股价提醒"_s));
        QVERIFY(popup->findChild<QPlainTextEdit*>(u"alertText"_s)
                    ->toPlainText()
                    .startsWith(u"浦发银行(sh600000) \n当前股价己小于设定的最小值"_s));
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
        SaveGrab(*popup, u"alert_popup"_s);
        // Below the lower limit of 9.50, a second alert for the same entry.
        Deliver(quotes, "sh600000", 9.4);
        // First the alert must be pending and then dealt with; comparing the popups earlier would
        // prove nothing.
        QTRY_VERIFY(AlertPending(window));
        QTRY_VERIFY(!AlertPending(window));
        QCOMPARE(PopupOf(entry), popup);
        QVERIFY(popup->isVisible());

        opened_.clear();
        popup->findChild<QPushButton*>(u"openChart"_s)->click();
        // The popup opens the chart by code with the general suffix, not with its own entry, and
        // then gives up its place on top of other windows.
        QCOMPARE(opened_, QStringList{u"sh600000#打开股票"_s});
        QVERIFY(!(popup->windowFlags() & Qt::WindowStaysOnTopHint));

        popup->findChild<QCheckBox*>(u"stopAlerts"_s)->click();
        // Once ticked the box is locked, so the popup cannot take the decision back.
        QVERIFY(!popup->findChild<QCheckBox*>(u"stopAlerts"_s)->isEnabled());
        // Both limits are gone from the saved line, and the other stock's is untouched.
        QCOMPARE(home_->Read("gplist.ini"),
                 kBegin + Line("sh600000#浦发银行") + Line("sz000001#平安银行") + kEnd);
        // The pointer turns null when the widget is deleted, which happens some time after close;
        // hence the wait.
        QPointer<AlertPopup> closing = popup;
        popup->close();
        QTRY_VERIFY(closing.isNull());
        QVERIFY(PopupOf(entry) == nullptr);
        Deliver(quotes, "sh600000", 12);
        // Waiting for the price to reach the row makes sure the quote was handled before the
        // absence of an alert is checked. 12 is beyond the former limit of 11.00.
        QTRY_COMPARE(Cell(window, 3, kColPrice), QString(u"12.00"_s));
        QVERIFY(!AlertPending(window));
    }

    // While the boss key hides the windows an alert is logged, its popup held
    // back until the windows come back, and the main window returns with it.
    void whileHiddenAnAlertWaitsForTheWindows() {
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        HideProgramWindows();
        const std::string entry = Gbk("sh600000#浦发银行#9.50#11.00#");
        Deliver(quotes, "sh600000", 11.2);
        // The popup is created even while everything is hidden; only showing it is put off.
        QTRY_VERIFY(PopupOf(entry) != nullptr);
        const std::string log = "alerts/提醒记录_" + ChinaDateToday() + ".txt";
        QTRY_VERIFY(home_->Read(log).find("sh600000") != std::string::npos);
        QVERIFY(!PopupOf(entry)->isVisible());
        QVERIFY(!window.isVisible());
        // Ends the hiding for the whole program, so the popup appears without another alert.
        window.ShowFromTray();
        QVERIFY(!ProgramWindowsHidden());
        QVERIFY(window.isVisible());
        QVERIFY(PopupOf(entry)->isVisible());
        delete PopupOf(entry);
    }

    // A diagnostics command, reached from the keyboard: the snapshot of all
    // stocks, written to the day's file, then "获取完成" in the log.
    void snapshotFromTheDiagnosticsPanel() {
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        window.show();
        auto* snapshot = window.findChild<QPushButton*>(u"snapshotButton"_s);
        auto* log = window.findChild<QListWidget*>(u"logList"_s);
        // The button has no width and cannot be seen or clicked, so focus and the space bar are
        // the way to it.
        QVERIFY(snapshot->focusPolicy() & Qt::TabFocus);
        QCOMPARE(snapshot->width(), 0);
        snapshot->setFocus();
        QTest::keyClick(snapshot, Qt::Key_Space);
        QTRY_COMPARE(log->count(), 1);
        QCOMPARE(log->currentItem()->text(), QString(u"获取完成"_s));
        const std::string file = home_->Read("gpdata2/股票监测列表_" + ChinaDateToday() + ".txt");
        // The file holds the service's raw lines, recognised by their variable name.
        QVERIFY(file.find("hq_str_sh600000") != std::string::npos);
        // It can be used again after the command has finished.
        QVERIFY(snapshot->isEnabled());
    }

    void rectangleSavedAtExitAndCheckedAtStart() {
        {
            QuoteManager quotes;
            MainWindow window(Parts(quotes));
            QSignalSpy finished(&window, &MainWindow::Finished);
            window.show();
            window.setGeometry(100, 50, 500, 400);
            // The title bar's close hides (or, without a tray, minimises).
            window.close();
            // Closing is not leaving: no Finished signal comes until RequestExit.
            QCOMPARE(finished.count(), 0);
            QVERIFY(!window.isVisible() || window.isMinimized());
            window.RequestExit();
            QTRY_COMPARE(finished.count(), 1);
        }
        // The file keeps edges, not a size: 100 + 500 = 600 on the right and 50 + 400 = 450 at the
        // bottom.
        QCOMPARE(QString::fromStdString(home_->Read("data/genconfig.ini")),
                 QString(u"[RECT]\r\n100,50,600,450\r\n"_s));
        {
            QuoteManager quotes;
            MainWindow window(Parts(quotes));
            QCOMPARE(window.geometry(), QRect(100, 50, 500, 400));
        }
        // A rectangle past the screen's right edge (the screen is 800 wide)
        // comes back onto it, then its frame too once the window is shown.
        home_->Write("data/genconfig.ini", "[RECT]\r\n300,50,1100,650\r\n");
        {
            QuoteManager quotes;
            MainWindow window(Parts(quotes));
            const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
            QCOMPARE(area.width(), 800);
            // 300 to 1100 is 800 wide, as wide as the screen, so the window moves left by 300 to 0
            // and keeps its size and its top of 50.
            QCOMPARE(window.geometry(), QRect(0, 50, 800, 600));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The frame is known only after the window system has added it, so this is awaited
            // before asking whether the whole frame fits.
            QTRY_VERIFY(window.frameGeometry() != window.geometry());
            QTRY_VERIFY(area.contains(window.frameGeometry()));
        }
        // A saved size of 300 x 200 is not taken over: the window gets the screen's rectangle less
        // 15 on the right and 39 at the bottom.
        home_->Write("data/genconfig.ini", "[RECT]\r\n0,0,300,200\r\n");
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(window.geometry(), screen.adjusted(0, 0, -15, -39));
    }

private:
    // The detail windows asked for, by key.
    struct Opened : DetailWindowService {
        // Keeps a reference to the test's list, so requests can be read there in the order they
        // came.
        explicit Opened(QStringList& keys) : keys_(keys) {}
        void OpenDetailWindow(const std::string& key, DetailOpener*) override {
            // Keys arrive in GBK and are converted, so that tests can compare them with ordinary
            // literals.
            keys_ << FromGbk(key);
        }
        void OpenKlineWindow(const std::string& key, DetailOpener*) override {
            keys_ << QStringLiteral("K ") + FromGbk(key);
        }
        QStringList& keys_;
    };

    // The directory and the service are members and outlive the window; quotes and feed belong to
    // the test, which declares them first.
    MainWindowParts Parts(QuoteManager& quotes, MainForceSignals* feed = nullptr) {
        return {directory_, quotes, detailWindows_, feed, {}};
    }

    // The label shows its whole text inside the window, right of the tickers.
    static void ExpectRoomFor(const QLabel& state, MainWindow& window) {
        // A failed check returns from this helper only, so the calling test goes on although it is
        // marked as failed.
        QVERIFY(state.width() >= state.sizeHint().width());
        QVERIFY(state.geometry().right() < window.width());
        QVERIFY(window.findChild<OwnerDrawButton*>(u"ticker2"_s)->geometry().right() < state.x());
    }

    static QString Cell(MainWindow& window, int row, int column) {
        return List(window)->Model().index(row, column).data().toString();
    }
    void SetPrice(const std::string& code, double price) {
        // Tests change prices while the server's thread may be reading them.
        std::lock_guard lock(pricesLock_);
        prices_[code] = price;
    }
    // A quote of the followed code as if the poll had stored it.
    static void Deliver(QuoteManager& quotes, const std::string& code, double price) {
        // Skips the server for a single quote; the next poll can bring the server's own price
        // back.
        quotes.Dispatch(QuoteLine(code, "10:00:00", price, 13) + "\n");
    }

    std::unique_ptr<MessageRecorder> messages_;
    std::unique_ptr<WorkingFolder> home_;
    std::unique_ptr<TestHttpServer> server_;
    // Guards both prices_ and marks_. It must not be held while a test waits for an answer.
    std::mutex pricesLock_;
    std::map<std::string, double> prices_;
    std::map<std::string, std::string> marks_;  // headers of each answer
    StockDirectory directory_;
    // init does not empty it, so a test clears it before comparing when something may have been
    // opened earlier.
    QStringList opened_;
    Opened detailWindows_{opened_};
    // Read by the server's thread without the lock, hence atomic.
    std::atomic<bool> silent_ = false;
    std::atomic<bool> moving_ = false;
};

QV_WIDGET_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
