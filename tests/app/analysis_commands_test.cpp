// The main window's diagnostics commands 1045 and 1046: the monitoring files
// of the date field load into today's or yesterday's library on a loader, the
// window keeps answering, and the end shows in the log list.
#include "app/analysis_commands.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/gbk_text.h"
#include "detail_window/detail_windows.h"
#include "quotes/quote_manager.h"
#include "quotes/stock_directory.h"
#include "tests/support/message_recorder.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"
#include "watchlist_window/main_window.h"

class AnalysisCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsReportInTheLogAndTodayLoadsOnce() {
        MessageRecorder messages;
        WorkingFolder home;
        home.Write("data/config.ini",
                   "[QUOTE_SERVICE]\r\nhttp://127.0.0.1:9\r\n"
                   "[GP_MIN_SAVE_PATH]\r\n" +
                       home.Path() + "min/\r\n");
        home.Write("data/gpid.dat", "sh600000\t" + Gbk("浦发银行") + "\r\n");
        for (const char* date : {"20261215", "20261216"}) {
            home.Write("min/" + Gbk("股票监测列表_") + date + "_1500.txt",
                       QuoteLine("sh600000", "10:00:00", 10.5) + "\n" +
                           QuoteLine("sh600000", "10:01:00", 10.6) + "\n");
        }
        StockDirectory directory;
        directory.Load("data/gpid.dat");
        QuoteManager quotes;
        DetailWindows details(quotes, [](const std::string&) {});
        AnalysisCommands commands(directory, details, [] {});
        MainWindow window(MainWindowParts{directory, quotes, details, nullptr, {}});
        commands.Attach(window);
        auto* log = window.findChild<QListWidget*>("logList");
        auto* today = window.findChild<QPushButton*>("loadTodayButton");
        auto* yesterday = window.findChild<QPushButton*>("loadYesterdayButton");

        window.findChild<QLineEdit*>("dateField")->setText("20261216");
        today->click();
        QVERIFY(!today->isEnabled());
        QTRY_COMPARE(log->count(), 1);
        QCOMPARE(log->item(0)->text(), QString("加载完成 数据己加入todaylib"));

        window.findChild<QLineEdit*>("dateField")->setText("20261215");
        yesterday->click();
        QTRY_COMPARE(log->count(), 2);
        QCOMPARE(log->item(1)->text(), QString("加载完成 数据己加入yestodaylib"));
        QVERIFY(yesterday->isEnabled());
        QVERIFY(messages.texts.isEmpty());
    }
};

QV_WIDGET_TEST_MAIN(AnalysisCommandsTest)
#include "analysis_commands_test.moc"
