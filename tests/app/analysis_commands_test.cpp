// The main window's diagnostics commands 1045 and 1046: the monitoring files
// of the date field, as qvmarket's minute collector writes them, load into
// today's or yesterday's library on a loader; the window keeps answering, and
// the end shows in the log list.
#include "app/analysis_commands.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <fstream>

#include "analysis/minute_library.h"
#include "base/gbk_text.h"
#include "detail_window/detail_windows.h"
#include "quotes/quote_manager.h"
#include "quotes/stock_directory.h"
#include "tests/support/market_process.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"
#include "ui_common/gbk_qstring.h"
#include "watchlist_window/main_window.h"

using namespace Qt::Literals::StringLiterals;

namespace {

int RunMarket(const std::string& arguments) {
    return std::system((MarketProcess::Program() + " --seed 3 " + arguments).c_str());
}

// The first stocks of the market's gpid.dat: the loads keep the lines of the
// directory's stocks only, so a small directory keeps the libraries small.
std::string FirstLines(const std::string& path, int count) {
    std::ifstream file(path, std::ios::binary);
    std::string text, line;
    for (int i = 0; i < count && std::getline(file, line); ++i) text += line + "\n";
    return text;
}

}  // namespace

class AnalysisCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void todayAndYesterdayLoadTheFilesOfTheirDate() {
        MessageRecorder messages;
        WorkingFolder home;
        home.Write("data/config.ini",
                   "[QUOTE_SERVICE]\r\nhttp://127.0.0.1:9\r\n"
                   "[GP_MIN_SAVE_PATH]\r\n" +
                       home.Path() + "min/\r\n");
        QCOMPARE(RunMarket("--write-directory " + home.Path() + "market.dat"), 0);
        home.Write("data/gpid.dat", FirstLines(home.Path() + "market.dat", 3));
        for (const char* date : {"20261215", "20261216"})
            QCOMPARE(RunMarket("--write-monitoring " + home.Path() + "min " + date), 0);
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
        QVERIFY(!today->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(log->count(), 1, 60000);
        QCOMPARE(log->item(0)->text(), QString(u"加载完成 数据己加入todaylib"_s));

        window.findChild<QLineEdit*>(u"dateField"_s)->setText(u"20261215"_s);
        yesterday->click();
        QTRY_COMPARE_WITH_TIMEOUT(log->count(), 2, 60000);
        QCOMPARE(log->item(1)->text(), QString(u"加载完成 数据己加入yestodaylib"_s));
        QVERIFY(yesterday->isEnabled());
        QVERIFY(messages.texts.isEmpty());

        // Each library holds every minute of every stock, of its own day.
        const struct {
            bool today;
            const char* day;
        } loads[] = {{true, ",2026-12-16,"}, {false, ",2026-12-15,"}};
        for (const auto& load : loads) {
            const std::shared_ptr<const MinuteLibrary> library = commands.Library(load.today);
            QCOMPARE(FromGbk(library->LoadedCount()), QString(u"加载股票数:3"_s));
            for (int stock = 0; stock < 3; ++stock) {
                const StockMinutes& minutes = library->Series(stock);
                QCOMPARE(minutes.DisplayText(), directory.EntryAt(stock).name);
                QCOMPARE(minutes.Filled(), 242);
                QVERIFY(minutes.Slot(241).Rest().find(load.day) != std::string_view::npos);
            }
        }
    }
};

QV_WIDGET_TEST_MAIN(AnalysisCommandsTest)
#include "analysis_commands_test.moc"
