// The main window's diagnostics commands 1045 and 1046: the monitoring files
// of the date field, as qvmarket's minute collector writes them, load into
// today's or yesterday's library on a loader; the window keeps answering, and
// the end shows in the log list.
#include "app/analysis_commands.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <atomic>
#include <cstdlib>

#include "analysis/minute_library.h"
#include "base/gbk_text.h"
#include "detail_window/detail_windows.h"
#include "quotes/quote_manager.h"
#include "quotes/stock_directory.h"
#include "recording/market_recorder.h"
#include "recording/monitoring_files.h"
#include "tests/support/market_process.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"
#include "ui_common/gbk_qstring.h"
#include "watchlist_window/main_window.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// std::system waits for the program and gives 0 when it ends well. The fixed seed keeps the
// generated market repeatable.
int RunMarket(const std::string& arguments) {
    return std::system((MarketProcess::Program() + " --seed 3 " + arguments).c_str());
}

// Counts the recorded minutes.
class Minutes : public MarketRecorderListener {
public:
    void MinuteRecorded(const std::string&, int minutes) override { count = minutes; }
    // Atomic because the test polls it while the recorder is at work.
    std::atomic<int> count = 0;
};

}  // namespace

// Defined in a source file, so the moc output is included at the end; without it the members that
// Q_OBJECT declares have no definition.
class AnalysisCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // 1045 has the recorder write the day's file from its journal before it
    // reads the day's files.
    void todayReadsTheDayRecordedSoFar() {
        MessageRecorder messages;
        WorkingFolder home;
        // home.Path() is joined without a slash, so it has to end in one. The setting puts the
        // minute files under the test's own folder.
        home.Write("data/config.ini", "[GP_MIN_SAVE_PATH]\r\n" + home.Path() + "min/\r\n");
        QVERIFY(MarketProcess::WriteDirectoryHead(home.Path() + "data/gpid.dat", 3));
        StockDirectory directory;
        QCOMPARE(directory.Load("data/gpid.dat"), 3);
        MarketProcess market({"--seed", "3", "--time", "2026-12-16 10:00:00", "--speed", "120"});
        QVERIFY(market.Started());
        MarketRecorderSettings settings;
        settings.period = std::chrono::milliseconds(300);
        settings.pass.serviceRoot = market.Base();
        settings.pass.referer.clear();
        // The recorder's clock stands still at 10:00 on a trading day, so the test does not depend
        // on when it is run. In std::tm, 126 is 2026 - 1900 and 11 is December; tm_wday is set by
        // hand because nothing here derives it from the date.
        settings.clock = [] {
            std::tm trading{};  // Wednesday 2026-12-16 10:00, China time
            trading.tm_year = 126;
            trading.tm_mon = 11;
            trading.tm_mday = 16;
            trading.tm_wday = 3;
            trading.tm_hour = 10;
            return trading;
        };
        // Declared before the recorder, which is given its address, so it is destroyed after the
        // recorder.
        Minutes minutes;
        MarketRecorder recorder(directory, settings, &minutes);
        recorder.Start();
        QTRY_VERIFY_WITH_TIMEOUT(minutes.count >= 3, 30000);
        // Stopping does not write the day's file, as the next check shows, so the file read by the
        // load has to come from WriteDay.
        recorder.Stop();
        QVERIFY(!QFile::exists(QString::fromStdString(RecordedDayPath("20261216"))));

        QuoteManager quotes;
        DetailWindows details(quotes, [](const std::string&) {});
        AnalysisCommands commands(directory, details, [] {});
        // The lambda holds the recorder by reference, so the recorder has to outlive commands.
        // WriteDay is called on a recorder already stopped.
        commands.SetRecordedDayWriter(
            [&recorder](const std::string& date) { recorder.WriteDay(date); });
        MainWindow window(MainWindowParts{directory, quotes, details, nullptr, {}});
        commands.Attach(window);
        window.findChild<QLineEdit*>(u"dateField"_s)->setText(u"20261216"_s);
        window.findChild<QPushButton*>(u"loadTodayButton"_s)->click();
        // The load ends after click() has returned. QTRY keeps the event loop running meanwhile,
        // and the first log entry marks the end.
        QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QListWidget*>(u"logList"_s)->count(), 1, 30000);
        const std::shared_ptr<const MinuteLibrary> library = commands.Library(true);
        QCOMPARE(FromGbk(library->LoadedCount()), QString(u"加载股票数:3"_s));
        // How many minutes were recorded depends on timing, so the check asks for more than 0 and
        // no exact number.
        for (int stock = 0; stock < 3; ++stock) QVERIFY(library->Series(stock).Filled() > 0);
        QVERIFY(messages.texts.isEmpty());
    }

    void todayAndYesterdayLoadTheFilesOfTheirDate() {
        MessageRecorder messages;
        WorkingFolder home;
        // The quote service is set to this machine, so the test does not lean on a public server.
        home.Write("data/config.ini",
                   "[QUOTE_SERVICE]\r\nhttp://127.0.0.1:9\r\n"
                   "[GP_MIN_SAVE_PATH]\r\n" +
                       home.Path() + "min/\r\n");
        // The loads keep the lines of the directory's stocks only: the files
        // hold twice as many stocks as the directory.
        QVERIFY(MarketProcess::WriteDirectoryHead(home.Path() + "data/gpid.dat", 3));
        QVERIFY(MarketProcess::WriteDirectoryHead(home.Path() + "recorded.dat", 6));
        // Both days are written ahead into the same folder, so a load that ignored the date field
        // could pick up the wrong day.
        for (const char* date : {"20261215", "20261216"})
            QCOMPARE(RunMarket("--directory " + home.Path() + "recorded.dat --write-monitoring " +
                               home.Path() + "min " + date),
                     0);
        StockDirectory directory;
        QCOMPARE(directory.Load("data/gpid.dat"), 3);
        QuoteManager quotes;
        DetailWindows details(quotes, [](const std::string&) {});
        AnalysisCommands commands(directory, details, [] {});
        MainWindow window(MainWindowParts{directory, quotes, details, nullptr, {}});
        commands.Attach(window);
        auto* log = window.findChild<QListWidget*>(u"logList"_s);
        auto* today = window.findChild<QPushButton*>(u"loadTodayButton"_s);
        auto* yesterday = window.findChild<QPushButton*>(u"loadYesterdayButton"_s);

        window.findChild<QLineEdit*>(u"dateField"_s)->setText(u"20261216"_s);
        today->click();
        // Checked right after the click, before the event loop can handle the end of the load and
        // enable the button again.
        QVERIFY(!today->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(log->count(), 1, 60000);
        QCOMPARE(log->item(0)->text(), QString(u"加载完成 数据己加入todaylib"_s));

        // Both buttons read this one date field, so it changes after the first load has reported
        // its end.
        window.findChild<QLineEdit*>(u"dateField"_s)->setText(u"20261215"_s);
        yesterday->click();
        QTRY_COMPARE_WITH_TIMEOUT(log->count(), 2, 60000);
        QCOMPARE(log->item(1)->text(), QString(u"加载完成 数据己加入yestodaylib"_s));
        QVERIFY(yesterday->isEnabled());
        QVERIFY(messages.texts.isEmpty());

        // Each library holds every minute of every stock, of its own day.
        const struct {
            // The commas tie the match to a whole date field, and the two dates differ, so
            // libraries swapped between the buttons would be noticed.
            bool today;
            const char* day;
        } loads[] = {{true, ",2026-12-16,"}, {false, ",2026-12-15,"}};
        for (const auto& load : loads) {
            const std::shared_ptr<const MinuteLibrary> library = commands.Library(load.today);
            QCOMPARE(FromGbk(library->LoadedCount()), QString(u"加载股票数:3"_s));
            for (int stock = 0; stock < 3; ++stock) {
                const StockMinutes& minutes = library->Series(stock);
                QCOMPARE(minutes.DisplayText(), directory.EntryAt(stock).name);
                // The day has 242 places counted from 0, so 241 is the last one.
                QCOMPARE(minutes.Filled(), 242);
                QVERIFY(minutes.Stored(241));
                QVERIFY(library->DescribeStock(minutes.CodeText()).find(load.day) !=
                        std::string::npos);
            }
        }
    }
};

QV_WIDGET_TEST_MAIN(AnalysisCommandsTest)
#include "analysis_commands_test.moc"
