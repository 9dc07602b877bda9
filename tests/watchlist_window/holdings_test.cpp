// Trades and holdings as a user meets them in the main window: the trade
// dialog from the list's menu, the figures in the watchlist's holdings
// columns, the tab "持仓" and the status area as the price moves, the trades
// kept through a restart, deletes that ask first, a damaged database, and
// the trades through a CSV file.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <filesystem>

#include "base/china_time.h"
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
#include "watchlist_window/holdings_tab.h"
#include "watchlist_window/main_window.h"
#include "watchlist_window/portfolio.h"
#include "watchlist_window/trade_dialog.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window needs a service that opens detail windows; this one ignores both requests, so no
// test here can bring up a further window.
struct NoDetailWindows : DetailWindowService {
    void OpenDetailWindow(const std::string&, DetailOpener*) override {}
    void OpenKlineWindow(const std::string&, DetailOpener*) override {}
};

// What a test enters into the trade dialog. A date that is given also brings the time 10:00:00
// with it; an empty one leaves both fields as proposed.
struct TradeAnswer {
    bool sell = false;
    QString date;  // empty: as the dialog proposes (now)
    QString price, quantity;
    QString fee;  // empty: as worked out
};

// Gives null if no line edit has this name. The callers use the result unchecked, so a renamed
// field crashes the test instead of failing it.
QLineEdit* Field(QWidget& parent, QAnyStringView name) {
    return parent.findChild<QLineEdit*>(name.toString());
}

// Sends real key events after clearing, because setText does not count as user editing in Qt; the
// fee's switch from computed to typed is tested this way.
void Type(QLineEdit* field, const QString& text) {
    field->clear();
    QTest::keyClicks(field, text);
}

// Fills the trade dialog that the next command opens and presses 确定; a
// dialog still open after that (a refused trade) is cancelled.
void AnswerTradeDialog(const TradeAnswer& answer, QString* shownFee = nullptr) {
    // Queued before the command, since the command blocks in the modal dialog and the timer then
    // fires inside the dialog's event loop. The answer is captured by value because it runs after
    // this function returned; shownFee must still be alive then.
    QTimer::singleShot(0, [answer, shownFee] {
        auto* dialog = qobject_cast<TradeDialog*>(QApplication::activeModalWidget());
        // A failed check leaves only this lambda; the failure is recorded and the calling test
        // goes on.
        QVERIFY(dialog != nullptr);
        if (answer.sell) dialog->findChild<QAbstractButton*>(u"sell"_s)->click();
        if (!answer.date.isEmpty()) {
            Field(*dialog, "date")->setText(answer.date);
            Field(*dialog, u"time"_s)->setText(u"10:00:00"_s);
        }
        Type(Field(*dialog, "price"), answer.price);
        Type(Field(*dialog, "quantity"), answer.quantity);
        // Read after price and quantity but before a fee of the test's own replaces it, so it is
        // the computed one.
        if (shownFee != nullptr) *shownFee = Field(*dialog, "fee")->text();
        if (!answer.fee.isEmpty()) Type(Field(*dialog, "fee"), answer.fee);
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == u"确定"_s) button->click();
        // Without this a refused trade would keep the modal loop running and the command that
        // opened the dialog would not return.
        if (dialog->isVisible()) dialog->reject();
    });
}

}  // namespace

// Each test builds a MainWindow on a fresh folder and feeds prices through Deliver. Dialogs and
// menus are answered by timers queued beforehand, and message boxes go to messages_, whose answer
// field decides the confirmations.
class HoldingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the files are written into the working folder, config.ini needs the
    // running server's address, and the directory is loaded by a relative path.
    void init() {
        messages_ = std::make_unique<MessageRecorder>();
        home_ = std::make_unique<WorkingFolder>();
        server_ = std::make_unique<TestHttpServer>();
        // An empty answer to the poll, so that the prices come from Deliver alone and the expected
        // sums stay exact.
        server_->Serve("/list=sh600000,sz000001", "");
        home_->Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + server_->Url("") + "\r\n");
        home_->Write("data/gpid.dat",
                     Gbk("sh600000\t浦发银行\t银行\r\nsz000001\t平安银行\t银行\r\n"));
        // In the list three rows come before the file's stocks, so sh600000 is row 3 and sz000001
        // row 4.
        home_->Write("gplist.ini",
                     Gbk("[gp_list_begin]\r\nsh600000#浦发银行#0#0#\r\nsz000001#平安银行\r\n"
                         "[gp_list_end]\r\n"));
        directory_.Load("data/gpid.dat");
    }
    void cleanup() {
        server_.reset();
        home_.reset();
        messages_.reset();
    }

    // Two buys and a partial sell; the figures follow the price in the list,
    // the tab and the status area, and come back after a restart.
    void tradesMoveTheFiguresEverywhereAndSurviveARestart() {
        {
            // Declared before the window, and so destroyed after it. The block ends both before
            // the second window reads the same folder.
            QuoteManager quotes;
            MainWindow window(Parts(quotes));
            window.show();
            Deliver(quotes, 10.5);
            QTRY_COMPARE(Cell(window, 3, kColPrice), QString(u"10.50"_s));

            // The first buy through the list's menu, dated before today.
            QuoteListCtrl& list = *window.findChild<QuoteListCtrl*>(u"watchlist"_s);
            QString fee;
            // Two nested loops: this timer fires while the menu is up, queues the answer for the
            // dialog and only then triggers the action, which blocks until the dialog is done.
            // Closing the menu lets the emit below return.
            QTimer::singleShot(0, [&fee] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu != nullptr);
                QCOMPARE(menu->actions()[0]->text(), QString(u"记一笔交易..."_s));
                AnswerTradeDialog({false, u"2024-03-01"_s, u"10"_s, u"1000"_s, {}}, &fee);
                menu->actions()[0]->trigger();
                menu->close();
            });
            Q_EMIT list.customContextMenuRequested(
                list.visualRect(list.Model().index(3, 1)).center());
            // 10 x 1000 = 10000 gives 5.00 + 0.10.
            QCOMPARE(fee, QString(u"5.10"_s));  // the minimum commission and the transfer fee
            AnswerTradeDialog({false, {}, u"10.2"_s, u"500"_s, {}});
            window.RecordTrade("sh600000");
            // One share more than the 1000 + 500 held, the smallest sale that must be refused.
            AnswerTradeDialog({true, {}, u"10.6"_s, u"1501"_s, u"8"_s});
            window.RecordTrade("sh600000");
            QCOMPARE(messages_->texts.size(), 1);
            // Only the two ends are compared, as the current time stands between them.
            QVERIFY(messages_->texts[0].startsWith(u"卖出数量超过持仓:"_s));
            QVERIFY(messages_->texts[0].endsWith(u"卖出 1501 股时只持有 1500 股"_s));
            // The same sale within the holding: 1500 - 800 leaves 700 shares, and no second
            // message appears.
            AnswerTradeDialog({true, {}, u"10.6"_s, u"800"_s, u"8"_s});
            window.RecordTrade("sh600000");
            QCOMPARE(messages_->texts.size(), 1);

            // Money in: 10005.10 + 5105.05 - (8480 - 8) = 6638.15 for 700 shares.
            const int shares = kWatchlistColumns;
            QCOMPARE(Cell(window, 3, shares), QString(u"700"_s));
            // 6638.15 / 700 = 9.48307, shown with three decimals.
            QCOMPARE(Cell(window, 3, shares + 1), QString(u"9.483"_s));
            // 1000 x 0.5 + (500 x 0.3 - 5.05) + (800 x 0.6 - 8)
            QTRY_COMPARE(Cell(window, 3, shares + 2), QString(u"1116.95"_s));
            // Value less money in: 700 x 10.50 = 7350.00, less 6638.15.
            QCOMPARE(Cell(window, 3, shares + 3), QString(u"711.85"_s));
            // A stock without trades shows an empty cell, not a zero.
            QCOMPARE(Cell(window, 4, shares), QString());
            QVERIFY(
                Totals(window).contains(u"总市值:<span style=\"color:#000000\">7350.00</span>"_s));

            Deliver(quotes, 11.0);
            // 700 x 11.00 = 7700.00, less 6638.15; the tab and the status area must arrive at the
            // same sum.
            QTRY_COMPARE(Cell(window, 3, shares + 3), QString(u"1061.85"_s));
            QCOMPARE(Cell(window, 3, shares + 2), QString(u"1866.95"_s));
            QVERIFY(
                Totals(window).contains(u"总盈亏:<span style=\"color:#ff0000\">1061.85</span>"_s));
            auto* positions = window.findChild<QTableView*>(u"positions"_s);
            QCOMPARE(positions->model()->rowCount(), 1);
            QCOMPARE(positions->model()->index(0, 7).data().toString(), QString(u"1061.85"_s));
            // Two buys and one sale; the refused sale was not recorded.
            QCOMPARE(window.findChild<QTableWidget*>(u"trades"_s)->rowCount(), 3);

            Deliver(quotes, 9.0);
            // 700 x 9.00 = 6300.00, less 6638.15. The loss turns the figure green, as the gain
            // above was red.
            QTRY_COMPARE(Cell(window, 3, shares + 3), QString(u"-338.15"_s));
            QCOMPARE(positions->model()->index(0, 7).data(Qt::ForegroundRole).value<QColor>(),
                     QColor(0, 128, 0));
            SaveGrab(window, u"holdings_status"_s);
        }
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        // The shares come from the stored trades alone, so they are there before the new
        // QuoteManager has any price; the profit has to wait for one.
        QCOMPARE(Cell(window, 3, kWatchlistColumns), QString(u"700"_s));
        Deliver(quotes, 11.0);
        QTRY_COMPARE(Cell(window, 3, kWatchlistColumns + 3), QString(u"1061.85"_s));
    }

    // A delete asks first; a buy that a later sell needs stays.
    void tradesAreDeletedOnlyWhenConfirmed() {
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        AnswerTradeDialog({false, u"2024-03-01"_s, u"10"_s, u"1000"_s, {}});
        window.RecordTrade("sh600000");
        AnswerTradeDialog({true, u"2024-03-04"_s, u"11"_s, u"400"_s, {}});
        window.RecordTrade("sh600000");
        auto& tab = *window.findChild<HoldingsTab*>(u"holdings"_s);
        QCOMPARE(tab.SelectedCode(), std::string("sh600000"));
        auto* trades = window.findChild<QTableWidget*>(u"trades"_s);
        QCOMPARE(trades->rowCount(), 2);
        // Rows run from the older trade to the newer: the buy is row 0, the sale row 1.
        QCOMPARE(trades->item(1, 2)->text(), QString(u"卖出"_s));
        QPushButton* remove = window.findChild<QPushButton*>(u"deleteTrade"_s);

        trades->selectRow(0);
        // The recorder now answers no to the question, so the trade must stay.
        messages_->answer = false;
        remove->click();
        QCOMPARE(trades->rowCount(), 2);
        QVERIFY(messages_->texts.last().startsWith(u"删除这笔交易吗?"_s));
        messages_->answer = true;
        remove->click();
        // Confirmed, yet refused: without the buy of 1000 the sale of 400 would have nothing to
        // sell.
        QCOMPARE(trades->rowCount(), 2);
        QCOMPARE(messages_->texts.last(),
                 QString(u"卖出数量超过持仓:2024-03-04 10:00:00 卖出 400 股时只持有 0 股"_s));
        // The sale goes first, after which nothing depends on the buy any more.
        trades->selectRow(1);
        remove->click();
        QCOMPARE(trades->rowCount(), 1);
        trades->selectRow(0);
        remove->click();
        QCOMPARE(window.findChild<QTableView*>(u"positions"_s)->model()->rowCount(), 0);
        QCOMPARE(trades->rowCount(), 0);
    }

    void aDamagedDatabaseIsMovedAsideWithAMessage() {
        // Written before the window exists, because the database is opened while the window is
        // constructed; the message is there without showing it.
        home_->Write("data/portfolio.db", "this is no database");
        QuoteManager quotes;
        MainWindow window(Parts(quotes));
        QCOMPARE(messages_->texts.size(), 1);
        const QString text = messages_->texts[0];
        QVERIFY(
            text.startsWith(u"交易数据库 data/portfolio.db 已损坏,已改名为 portfolio_damaged_"_s));
        QVERIFY(text.endsWith(u".db 保留,并新建了一个空的数据库。"_s));
        // The new name varies, so it is cut out of the message: split at spaces, it is the part
        // with index 3.
        const QString aside = text.section(QChar(0x20), 3, 3);
        // The damaged file keeps its bytes under the new name.
        QCOMPARE(home_->Read("data/" + aside.toStdString()), std::string("this is no database"));
        // Recording works at once in the new, empty database.
        AnswerTradeDialog({false, u"2024-03-01"_s, u"10"_s, u"100"_s, {}});
        window.RecordTrade("sh600000");
        QCOMPARE(window.findChild<QTableWidget*>(u"trades"_s)->rowCount(), 1);
    }

    // The fee follows the figures until the user types one; faulty fields
    // are named and the dialog stays.
    void theTradeDialogWorksTheFeeOutAndChecksItsFields() {
        // With the minimum at 0 the percentage shows through: 0.03 % of 20000 is 6.00, not raised
        // to a floor.
        home_->Write("data/quovix.ini",
                     "[COMMISSION_PERCENT]\r\n0.03\r\n[COMMISSION_MINIMUM]\r\n0\r\n");
        QString shown;
        // The callback receives the checked trade; the empty string it returns lets the dialog
        // close as accepted.
        TradeDialog dialog("sh600000", u"浦发银行"_s, 0, std::nullopt, [&](const Trade& trade) {
            shown = QString::fromStdString(trade.date + " " + trade.time);
            return QString();
        });
        QCOMPARE(Field(dialog, "date")->text().size(), 10);
        Type(Field(dialog, u"price"_s), u"20"_s);
        Type(Field(dialog, u"quantity"_s), u"1000"_s);
        QCOMPARE(Field(dialog, u"fee"_s)->text(), QString(u"6.20"_s));  // 6 + 0.2
        dialog.findChild<QAbstractButton*>(u"sell"_s)->click();
        QCOMPARE(Field(dialog, u"fee"_s)->text(), QString(u"16.20"_s));  // and 10 stamp duty
        Type(Field(dialog, u"fee"_s), u"15.5"_s);
        Type(Field(dialog, u"quantity"_s), u"2000"_s);
        QCOMPARE(Field(dialog, u"fee"_s)->text(), QString(u"15.5"_s));  // the broker's figure stays
        dialog.findChild<QPushButton*>(u"computeFee"_s)->click();
        // Worked out afresh for 20 x 2000 = 40000 as a sale: 12 + 0.4 + 20.
        QCOMPARE(Field(dialog, u"fee"_s)->text(), QString(u"32.40"_s));

        const struct {
            const char* field;
            const char* text;
            const char* message;
        } faults[] = {{"quantity", "1.5", "数量应为正整数(股)"},
                      {"price", "0", "请输入大于0的成交价格"},
                      {"date", "2024-02-30", "日期应为YYYY-MM-DD,例如2024-03-15"},
                      {"date", "2999-01-01", "交易时间不能晚于现在"},
                      {"time", "25:00:00", "时间应为HH:MM:SS,例如09:35:00"}};
        // Each fault is put in alone and the old text restored afterwards, so the message can only
        // come from that field.
        for (const auto& fault : faults) {
            const QString before = Field(dialog, fault.field)->text();
            Field(dialog, fault.field)->setText(QString::fromUtf8(fault.text));
            for (QPushButton* button : dialog.findChildren<QPushButton*>())
                if (button->text() == u"确定"_s) button->click();
            QCOMPARE(messages_->texts.last(), QString::fromUtf8(fault.message));
            Field(dialog, fault.field)->setText(before);
        }
        // None of the faulty entries reached the callback.
        QVERIFY(shown.isEmpty());
        Field(dialog, u"date"_s)->setText(u"2024-03-15"_s);
        Field(dialog, u"time"_s)->setText(u"09:35:00"_s);
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == u"确定"_s) button->click();
        QCOMPARE(shown, QString(u"2024-03-15 09:35:00"_s));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The trades go to a CSV file and come back into an empty book, what is
    // recorded already skipped and said.
    void tradesRoundTripThroughACsvFile() {
        QuoteManager quotes;
        auto window = std::make_unique<MainWindow>(Parts(quotes));
        auto& portfolio = *window->findChild<Portfolio*>();
        // A price with three decimals, so that rounding in the file would show in the comparison
        // below.
        AnswerTradeDialog({false, u"2024-03-01"_s, u"10.123"_s, u"1000"_s, u"5.1"_s});
        window->RecordTrade("sh600000");
        AnswerTradeDialog({true, u"2024-03-02"_s, u"11"_s, u"300"_s, {}});
        window->RecordTrade("sh600000");
        const QString file = QString::fromStdString(*home_ / "trades.csv");
        portfolio.ExportTo(file);
        // A copy, since the window takes the portfolio with it when it is reset.
        const std::vector<Trade> exported = portfolio.Book().AllTrades();
        window.reset();

        // Removed after the window is gone, so the next one starts with an empty book.
        std::filesystem::remove(*home_ / "data/portfolio.db");
        home_->Write("trades.csv", home_->Read("trades.csv") + "sh600000,2024-03-02\r\n");
        MainWindow again(Parts(quotes));
        auto& restored = *again.findChild<Portfolio*>();
        restored.ImportFrom(file);
        QCOMPARE(messages_->texts.last(),
                 QString(u"导入 2 笔交易\n第4行 sh600000,2024-03-02: 不足7项"_s));
        QVERIFY(restored.Book().AllTrades() == exported);
        // A second import of the same file adds nothing and names both trades as already recorded.
        restored.ImportFrom(file);
        QVERIFY(messages_->texts.last().startsWith(u"导入 0 笔交易\n第2行 "_s));
        QVERIFY(messages_->texts.last().contains(u": 已有相同的交易\n第3行 "_s));
    }

private:
    // The window works on these objects, so quotes must outlive it.
    MainWindowParts Parts(QuoteManager& quotes) {
        return {directory_, quotes, detailWindows_, nullptr, {}};
    }

    // The text as displayed. A row or column outside the model also gives an empty string, so an
    // empty result alone does not prove that the cell exists.
    static QString Cell(MainWindow& window, int row, int column) {
        return window.findChild<QuoteListCtrl*>(u"watchlist"_s)
            ->Model()
            .index(row, column)
            .data()
            .toString();
    }
    static QString Totals(MainWindow& window) {
        return window.findChild<QLabel*>(u"portfolioTotals"_s)->text();
    }
    // A quote of sh600000 (previous close 10.00) as if the poll had stored it.
    static void Deliver(QuoteManager& quotes, double price) {
        // Goes straight into the manager without the server, in the line format a service answers
        // with.
        quotes.Dispatch(QuoteLine("sh600000", "10:00:00", price, 11.5) + "\n");
    }

    std::unique_ptr<MessageRecorder> messages_;
    std::unique_ptr<WorkingFolder> home_;
    std::unique_ptr<TestHttpServer> server_;
    StockDirectory directory_;
    NoDetailWindows detailWindows_;
};

QV_WIDGET_TEST_MAIN(HoldingsTest)
#include "holdings_test.moc"
