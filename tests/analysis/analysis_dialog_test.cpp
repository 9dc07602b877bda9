// The analysis dialog offscreen in a temporary working folder: its start,
// the screenings against a snapshot taken from qvmarket, the monitoring-file
// load and the low-drop screenings, the table import, and the list of stocks
// that opens detail windows and moves through them.
#include "analysis/analysis_dialog.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/desktop_open.h"
#include "base/china_time.h"
#include "quotes/snapshot.h"
#include "tests/analysis/analysis_fixtures.h"
#include "tests/support/market_process.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"
#include "ui_common/gbk_qstring.h"

using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

namespace {

// The day the tests type into the date field. The same digits stand in the names of the files they
// write, so a new value here needs new names there.
constexpr const char* kDate = "20261216";

// Stands in for the real windows: it notes which key was asked for and by which opener, in order,
// and opens nothing. Requests for a chart are accepted without a note.
class FakeDetailWindows : public DetailWindowService {
public:
    void OpenDetailWindow(const std::string& key, DetailOpener* opener) override {
        opened.emplace_back(key, opener);
    }
    void OpenKlineWindow(const std::string&, DetailOpener*) override {}
    std::vector<std::pair<std::string, DetailOpener*>> opened;
};

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

// A minute library of today over the directory, from the lines given.
std::shared_ptr<MinuteLibrary> LibraryOf(const StockDirectory& directory, const std::string& lines,
                                         const TempFolder& folder) {
    // A shared pointer, as SharedMinuteLibrary::Replace takes it. The library is set up over the
    // directory before the file is added, and the lines pass through a file in the test's folder,
    // so the real reader is used.
    auto library = std::make_shared<MinuteLibrary>();
    library->ResetWithDirectory(directory);
    library->AddFile(folder.Write("today.txt", lines));
    return library;
}

// Lines of a stock whose day low falls by 15% of the close into 10:03.
std::string DroppingMinutes(const std::string& code, const std::string& name = Gbk("浦发银行")) {
    std::string lines;
    // Three steady minutes, then a fall of 9.9 - 8.4 = 1.5, which is 15% of a close of 10. A
    // threshold of 10 therefore finds the drop and one of 20 does not.
    const double lows[] = {9.9, 9.9, 9.9, 8.4};
    for (int m = 0; m < 4; ++m) {
        LineFigures f;
        f.low = lows[m];
        // The minute is a single digit, so the pattern holds for up to ten lines, here 10:00 to
        // 10:03. Every line ends in a newline, which lets callers join the lines of several
        // stocks.
        lines += QuoteLineOf(code, "10:0" + std::to_string(m) + ":00", f, name) + "\n";
    }
    return lines;
}

// The market's directory, as qvmarket writes it, into data/gpid.dat.
void LoadMarketDirectory(StockDirectory& directory, const TempFolder& home) {
    fs::create_directories(home.Path() + "data");
    // The seed is the one the snapshot test starts its market with, so the directory lists the
    // stocks which that market quotes.
    const std::string gpid = home.Path() + "data/gpid.dat";
    QCOMPARE(
        std::system((MarketProcess::Program() + " --seed 3 --write-directory " + gpid).c_str()), 0);
    QVERIFY(directory.Load(gpid) > 5000);
}

}  // namespace

// A test writes its files, calls Open, fills fields and clicks commands. Screenings and loads
// finish later on the dialog's worker, so their results are awaited with QTRY; refusals of bad
// input come within the click and are compared at once.
class AnalysisDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row. directory_ and details_ are members that live
    // through the whole run, so what an earlier test left in them is replaced or cleared here.
    void init() {
        opened_.clear();
        details_.opened.clear();
        messages_ = std::make_unique<MessageRecorder>();
        home_ = std::make_unique<WorkingFolder>();
        // Files the dialog would open on the desktop end up as paths in opened_. The hook holds
        // this and stays set until cleanup.
        SetDesktopOpenHook([this](const QString& path) { opened_ << path; });
        LoadFourStocks(directory_);
        today_ = std::make_unique<SharedMinuteLibrary>();
        reloads_ = 0;
    }

    void cleanup() {
        // The dialog goes first: its jobs may still use the working folder, the message recorder
        // and the hook, which are taken away after it.
        dialog_.reset();
        home_.reset();
        messages_.reset();
        SetDesktopOpenHook({});
    }

    // Without a file, or with "none" in small or capital letters, the dialog falls back to today
    // in China; a real date is taken as it stands. An empty config stands for no file at all.
    void startsWithTheConfiguredDateOrToday_data() {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("date");
        QTest::newRow("no file") << QString() << QString::fromStdString(ChinaDateToday());
        QTest::newRow("none") << "[GJFX_FILE_TIME_ID]\r\nnone\r\n"
                              << QString::fromStdString(ChinaDateToday());
        QTest::newRow("NONE") << "[GJFX_FILE_TIME_ID]\r\nNONE\r\n"
                              << QString::fromStdString(ChinaDateToday());
        QTest::newRow("a date") << "[GJFX_FILE_TIME_ID]\r\n20261201\r\n"
                                << "20261201";
    }
    void startsWithTheConfiguredDateOrToday() {
        QFETCH(QString, config);
        QFETCH(QString, date);
        // Must come before Open, since the date field is checked right after the start.
        if (!config.isEmpty()) home_->Write("config.ini", config.toStdString());
        Open();
        QCOMPARE(Child<QLineEdit>("date")->text(), date);
        QCOMPARE(Child<QLineEdit>("priceChange")->text(), QStringLiteral("-10,10"));
        QCOMPARE(Child<QLineEdit>("openChange")->text(), QStringLiteral("-10,10"));
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("股价分析"));
        Child<QLineEdit>("date")->clear();
        CommandButton(AnalysisDialog::kToday)->click();
        QCOMPARE(Child<QLineEdit>("date")->text(), QString::fromStdString(ChinaDateToday()));
    }

    // The whole market of qvmarket, snapshot by the snapshot command.
    void screensASnapshotOfTheSimulatedMarket() {
        // The simulated clock stands at 14:30 on the day of kDate, the same day under which the
        // snapshot is filed and later looked up.
        MarketProcess market({"--seed", "3", "--time", "2026-12-16 14:30:00"});
        QVERIFY(market.Started());
        LoadMarketDirectory(directory_, *home_);
        SnapshotSettings settings;
        settings.folder = home_->Path();
        settings.date = kDate;
        settings.serviceRoot = market.Base();
        // Returns when the snapshot is complete, so the dialog opened next finds the whole file.
        // The requests go to the local market process through serviceRoot.
        QCOMPARE(TakeSnapshot(SnapshotCodes(directory_), settings).status, SnapshotResult::kDone);
        Open();
        Child<QLineEdit>(u"date"_s)->setText(QString::fromLatin1(kDate));

        struct Press {
            AnalysisDialog::Command command;
            // Set for the screenings whose list must not go beyond 600 stocks. For the others just
            // a result that is not empty is asked for.
            bool stopsAt600;
        };
        const Press presses[] = {{AnalysisDialog::kByChange, false},
                                 {AnalysisDialog::kAtHigh, true},
                                 {AnalysisDialog::kLowNearClose, true},
                                 {AnalysisDialog::kRising, true},
                                 {AnalysisDialog::kAboveAverage, false}};
        for (const Press& press : presses) {
            CommandButton(AnalysisDialog::kClearStocks)->click();
            // A marker that no result equals. Without it the wait could end on the text of the
            // previous press, and the counts below would belong to the wrong screening.
            Child<QPlainTextEdit>("result")->setPlainText(QStringLiteral("before"));
            CommandButton(press.command)->click();
            QTRY_VERIFY_WITH_TIMEOUT(
                Child<QPlainTextEdit>(u"result"_s)->toPlainText() != u"before"_s, 20000);
            const int found = Child<QListWidget>("stocks")->count();
            QVERIFY2(found > 0, qPrintable(QString::number(press.command)));
            QVERIFY(!press.stopsAt600 || found <= 600);
            // The title, the list and the result field report the same screening: the title gives
            // the count, and the field has one line for each stock.
            QCOMPARE(dialog_->windowTitle(), QString::number(found));
            QCOMPARE(Child<QPlainTextEdit>("result")->toPlainText().count(u'\n'), found);
        }
        SaveGrab(*dialog_, u"analysis_dialog_snapshot"_s);
    }

    void theChangeScreeningReadsItsBounds() {
        home_->Write(
            "gpdata2/股票监测列表_20261216.txt",
            QuoteLineOf("sh600000", "14:30:00") + "\n" + QuoteLineOf("sh600004", "14:30:00", [] {
                // Just the opening price departs from the default figures, so the opening bound
                // alone separates the two stocks.
                LineFigures f;
                f.open = 9.9;  // opened below its close
                return f;
            }()));
        Open();
        Child<QLineEdit>(u"date"_s)->setText(QString::fromLatin1(kDate));
        // With a close of 10, an opening at 9.9 is a change of -1%, which the default range of -10
        // to 10 would let through and 0 to 10 does not. The price range stays at its default.
        Child<QLineEdit>(u"openChange"_s)->setText(u"0,10"_s);
        CommandButton(AnalysisDialog::kByChange)->click();
        QTRY_COMPARE(Child<QListWidget>("stocks")->count(), 1);
        QCOMPARE(Child<QListWidget>("stocks")->item(0)->text(),
                 QStringLiteral("sh600000#浦发银行"));
        QCOMPARE(Child<QPlainTextEdit>("result")->toPlainText(), QStringLiteral("600000\n"));

        Child<QLineEdit>(u"priceChange"_s)->setText(u"ten"_s);
        CommandButton(AnalysisDialog::kByChange)->click();
        // No wait here: the bad bound is refused within the click, before any job starts. The list
        // still holds the one stock of the screening before.
        QCOMPARE(messages_->texts.size(), 1);
        QCOMPARE(Child<QListWidget>("stocks")->count(), 1);
    }

    // A day of every twentieth stock of the market as qvmarket's minute
    // collector writes it, and a later file in which the last stock's low
    // falls; loaded on the dialog's worker, screened and described.
    void loadsTheMonitoringFilesOfTheDay() {
        const std::string gpid = home_->Path() + "data/gpid.dat";
        fs::create_directories(home_->Path() + "data");
        QVERIFY(MarketProcess::WriteDirectorySample(gpid, 20));
        QVERIFY(directory_.Load(gpid) > 250);
        QCOMPARE(std::system((MarketProcess::Program() + " --seed 3 --directory " + gpid +
                              " --write-monitoring " + home_->Path() + "gpdata3 20261216")
                                 .c_str()),
                 0);
        // The last stock is taken so that its code must end the result file. The reference points
        // into directory_, so the directory must not be loaded again before its last use.
        const DirectoryEntry& last = directory_.EntryAt(directory_.Count() - 1);
        // Named 1600 to be read after the 1500 file, whose minutes it then overrides for this
        // stock. The stock's own name is passed, as the default name belongs to another one.
        home_->Write("gpdata3/股票监测列表_20261216_1600.txt",
                     DroppingMinutes(last.code, last.name));
        Open();
        Child<QLineEdit>(u"date"_s)->setText(QString::fromLatin1(kDate));
        CommandButton(AnalysisDialog::kLoadMinutes)->click();
        CommandButton(AnalysisDialog::kLoadMinutes)->click();  // no second load
        QTRY_COMPARE_WITH_TIMEOUT(dialog_->windowTitle(), QStringLiteral("ok"), 30000);
        const QString folder = QString::fromStdString(home_->Path());
        // Each file stands in the log once, which also shows that the second click above started
        // nothing. The closing line counts the stocks of the whole directory.
        QCOMPARE(Items(Child<QListWidget>("log")),
                 (QStringList{folder + u"gpdata3/股票监测列表_20261216_1500.txt"_s,
                              folder + u"gpdata3/股票监测列表_20261216_1600.txt"_s,
                              u"加载股票数:"_s + QString::number(directory_.Count())}));
        const auto library = dialog_->OwnLibrary().Current();
        // Every minute of the day is filled for the first stock. The description further down
        // lists the same 242 minutes.
        QCOMPARE(library->Series(0).Filled(), 242);

        // 方法1 writes its result file whole and opens it.
        CommandButton(AnalysisDialog::kLowDropMethod1)->click();
        const QString resultPath = folder + u"gpdata2/选股结果1.txt"_s;
        // The hook is called once the file is complete, so the read below waits for this and not
        // for the window's title.
        QTRY_COMPARE_WITH_TIMEOUT(opened_, QStringList{resultPath}, 30000);
        const std::string result = home_->Read("gpdata2/选股结果1.txt");
        QVERIFY(result.ends_with(last.code + "\r\n"));
        QVERIFY(Items(Child<QListWidget>("log"))
                    .contains(FromGbk(last.name) + u"\t"_s + QString::fromStdString(last.code)));
        // With a single day, each line of the file is one stock, and the title gives their number.
        QCOMPARE(dialog_->windowTitle(),
                 QString::number(std::count(result.begin(), result.end(), '\n')));

        // The same day as today's library: a stock's minutes up to the close.
        today_->Replace(library);
        // Taken from the middle of the sample, so it is neither the first stock nor the one with
        // the drop. Its description leaves out the two letters of the market: code.substr(2) makes
        // "600000" of "sh600000".
        const std::string code = directory_.EntryAt(10).code;
        // The date field doubles as the input for a stock code when a stock is described.
        Child<QLineEdit>("date")->setText(QString::fromStdString(code));
        CommandButton(AnalysisDialog::kDescribeStock)->click();
        QTRY_COMPARE(Child<QPlainTextEdit>("result")->toPlainText().count(u'\n'), 250);
        const QStringList minutes = Child<QPlainTextEdit>("result")->toPlainText().split(u'\n');
        QVERIFY(minutes[1].startsWith(u"id="_s + QString::fromStdString(code.substr(2)) +
                                      u", name="_s));
        QVERIFY(minutes[242].contains(QStringLiteral(" tm=15:00 价:")));
        QVERIFY(minutes[243].startsWith(QStringLiteral("id=, name= tm= 价:0.00")));
        SaveGrab(*dialog_, u"analysis_dialog_minutes"_s);
    }

    // Each day of a range into a library of its own; 方法1 tells the day of
    // each drop. A range that is none is refused.
    void loadsARangeOfDaysAndScreensEachDay() {
        // Two different stocks on the 16th and the 18th, so each result line shows which day it
        // came from. The 17th has no file, which must not stop the load.
        home_->Write("gpdata3/股票监测列表_20261216_1500.txt", DroppingMinutes("sz000001"));
        home_->Write("gpdata3/股票监测列表_20261218_1500.txt", DroppingMinutes("sh600000"));
        Open();
        Child<QLineEdit>(u"date"_s)->setText(QString::fromLatin1(kDate));
        // The range would end a day before it starts. It is refused within the click, so the log
        // compared below starts with the second, valid range.
        Child<QLineEdit>(u"lastDate"_s)->setText(u"20261215"_s);
        CommandButton(AnalysisDialog::kLoadMinutes)->click();
        QCOMPARE(messages_->texts.size(), 1);
        Child<QLineEdit>(u"lastDate"_s)->setText(u"20261218"_s);
        CommandButton(AnalysisDialog::kLoadMinutes)->click();
        QTRY_COMPARE(dialog_->windowTitle(), QStringLiteral("ok"));
        const QString folder = QString::fromStdString(home_->Path());
        // Each day logs its file and then its own count, with the date in front. The 17th leaves
        // no line at all.
        QCOMPARE(Items(Child<QListWidget>("log")),
                 (QStringList{folder + u"gpdata3/股票监测列表_20261216_1500.txt"_s,
                              QStringLiteral("20261216 加载股票数:1"),
                              folder + u"gpdata3/股票监测列表_20261218_1500.txt"_s,
                              QStringLiteral("20261218 加载股票数:1")}));
        // One library for each day that has a file: the range spans three days, the result is two.
        QCOMPARE(dialog_->OwnLibrary().Days().size(), std::size_t{2});

        CommandButton(AnalysisDialog::kLowDropMethod1)->click();
        QTRY_COMPARE(opened_.size(), 1);
        // After a range load each line carries the day behind the code, in the order of the days.
        // After a single day, as in the test above, the code stands alone.
        QCOMPARE(home_->Read("gpdata2/选股结果1.txt"),
                 std::string("sz000001\t20261216\r\nsh600000\t20261218\r\n"));
        QVERIFY(Items(Child<QListWidget>("log"))
                    .contains(QStringLiteral("浦发银行\tsh600000\t20261218")));
    }

    void aResultFileThatCannotBeWrittenIsNotOpened() {
        home_->Write("gpdata2", "a file where the folder should be");
        // Gives the second job something to find. Its result in the stock list is the sign that
        // the first job has already run.
        home_->Write("thsdata/Table_20261216.txt", "SH600000\tname\tx\t1\t1\tx\t3\tx\t1\t9\t6\r\n");
        Open();
        Child<QLineEdit>(u"date"_s)->setText(QString::fromLatin1(kDate));
        CommandButton(AnalysisDialog::kLowDropMethod1)->click();
        // Jobs run in turn: once the next one shows, the first one has.
        CommandButton(AnalysisDialog::kTableScreen)->click();
        QTRY_COMPARE(Items(Child<QListWidget>(u"stocks"_s)), QStringList{u"600000"_s});
        // Straight after the click this would hold even if the file were opened later; it means
        // something because the wait above has passed the end of that job.
        QVERIFY(opened_.isEmpty());
    }

    void describesAndChecksTodaysLibrary() {
        // One stock with a single steady minute and two with the same drop. The dialog loads no
        // library of its own in this test, so what it shows must come from today_.
        today_->Replace(LibraryOf(directory_,
                                  QuoteLineOf("sh600000", "09:30:00") + "\n" +
                                      DroppingMinutes("sz000001") + DroppingMinutes("sz300750"),
                                  *home_));
        Open();
        Child<QLineEdit>(u"date"_s)->setText(u"sz000001"_s);
        CommandButton(AnalysisDialog::kDescribeStock)->click();
        QTRY_COMPARE(Child<QPlainTextEdit>("result")->toPlainText().count(u'\n'), 250);
        // The minute of the drop still shows the price 10.10: the fixture lowers the day's low and
        // leaves the price alone.
        QVERIFY(Child<QPlainTextEdit>("result")->toPlainText().contains(
            QStringLiteral("tm=10:03 价:10.10")));
        // A well-formed code that is not among the four stocks of the directory. The answer goes
        // to the result field, not to a message box.
        Child<QLineEdit>(u"date"_s)->setText(u"sz300001"_s);
        CommandButton(AnalysisDialog::kDescribeStock)->click();
        QTRY_COMPARE(Child<QPlainTextEdit>("result")->toPlainText(),
                     QStringLiteral("未找到该股票"));

        // With a threshold of 20% nothing drops; with 10% sz000001 does, and
        // the ChiNext stock is left out.
        Child<QLineEdit>(u"lowDrop"_s)->setText(u"20"_s);
        // The expected outcome is an empty field, so it has to hold something beforehand: on a
        // field already empty the wait would end before the check had run.
        Child<QPlainTextEdit>(u"result"_s)->setPlainText(u"before"_s);
        CommandButton(AnalysisDialog::kInsiderCheck)->click();
        QTRY_COMPARE(Child<QPlainTextEdit>("result")->toPlainText(), QString());
        // The check carries the field's value over into the threshold that the whole process
        // shares.
        QCOMPARE(LowDropThreshold(), 20.0);
        Child<QLineEdit>(u"lowDrop"_s)->setText(u"10"_s);
        CommandButton(AnalysisDialog::kInsiderCheck)->click();
        QTRY_COMPARE(Items(Child<QListWidget>(u"stocks"_s)), QStringList{u"sz000001"_s});
        QCOMPARE(Items(Child<QListWidget>(u"log"_s)), QStringList{u"sz000001\t浦发银行"_s});
        QCOMPARE(Child<QPlainTextEdit>("result")->toPlainText(), QStringLiteral("sz000001\n"));
        // The threshold outlives the dialog and the test, so it is left at 10 for the tests that
        // follow.
        SetLowDropThreshold(10);
    }

    void importsTheExportedTable() {
        // Everything behind the code, shared by both stocks: the name comes in the second column
        // and the industry in the eighth. The import keeps these three columns and drops the
        // figures; the screening uses the figures.
        const std::string row =
            "\t" + Gbk("浦发银行") + "\tx\t10\t4\tx\t3\t" + Gbk("银行") + "\t8\t9\t6\r\n";
        home_->Write("thsdata/Table_20261216.txt",
                     Gbk("代码\t名称\r\n") + "SH600000" + row + "SZ000001" + row);
        Open();
        Child<QLineEdit>(u"date"_s)->setText(QString::fromLatin1(kDate));
        CommandButton(AnalysisDialog::kTableScreen)->click();
        // The screening shows codes without their market letters, in the order of the table, and
        // the heading line gives no entry.
        QTRY_COMPARE(Items(Child<QListWidget>(u"stocks"_s)),
                     (QStringList{u"600000"_s, u"000001"_s}));
        QCOMPARE(Items(Child<QListWidget>("log")).first(),
                 QStringLiteral("浦发银行 600000 20261216"));

        CommandButton(AnalysisDialog::kTableImport)->click();
        QTRY_COMPARE(Child<QPlainTextEdit>("result")->toPlainText(), QStringLiteral("处理完成"));
        QVERIFY(messages_->texts.isEmpty());  // nothing to shrink: no question
        // One import, one call of the reload function given to the dialog, which lets the program
        // read the new list.
        QCOMPARE(reloads_, 1);
        // Compared byte for byte: code, name and industry in GBK, each followed by a tab, and CRLF
        // at the end. The market letters keep the case of the table.
        QCOMPARE(home_->Read("data/gpid.dat"), "SH600000\t" + Gbk("浦发银行") + "\t" + Gbk("银行") +
                                                   "\t\r\nSZ000001\t" + Gbk("浦发银行") + "\t" +
                                                   Gbk("银行") + "\t\r\n");

        Child<QLineEdit>(u"date"_s)->setText(u"20261217"_s);
        CommandButton(AnalysisDialog::kTableImport)->click();
        // There is no table for the 17th, so the text of the import before must give way to
        // another one. A failed import neither reloads nor touches the list already written.
        QTRY_VERIFY(Child<QPlainTextEdit>("result")->toPlainText() != QStringLiteral("处理完成"));
        QCOMPARE(reloads_, 1);
        QVERIFY(home_->Read("data/gpid.dat").starts_with("SH600000"));
    }

    // Under half the stocks of the list: the user is asked, No keeps the list;
    // Yes replaces it, keeps the old one beside it and tells that the update
    // server's list comes back at the next start.
    void asksBeforeATableShrinksTheList() {
        // Five stocks against the two of the table: 2 is less than half of 5, so the question must
        // come. The test above has no list yet and is not asked.
        std::string list;
        for (int i = 0; i < 5; ++i) list += "sh60000" + std::to_string(i) + "\tN\t\r\n";
        home_->Write("data/gpid.dat", list);
        // An update list that names data/gpid.dat. It has no part in the refusal, but adds the
        // warning to the text of the successful import below.
        home_->Write("data/main.htm", "[FILE_LIST_BEGIN]\r\n" + std::string(32, 'a') +
                                          " data/gpid.dat http://h/gpid.zip\r\n");
        const std::string row = "\tn\tx\t10\t4\tx\t3\t" + Gbk("银行") + "\t8\t9\t6\r\n";
        home_->Write("thsdata/Table_20261216.txt", "SH600000" + row + "SZ000001" + row);
        Open();
        Child<QLineEdit>(u"date"_s)->setText(QString::fromLatin1(kDate));
        auto* result = Child<QPlainTextEdit>("result");

        // Set before the click, since the recorder answers the question while the import waits for
        // it.
        messages_->answer = false;
        CommandButton(AnalysisDialog::kTableImport)->click();
        QTRY_COMPARE(result->toPlainText(), QStringLiteral("data/gpid.dat 未改变"));
        QCOMPARE(messages_->texts,
                 QStringList{"表中只有2只股票, 现在的股票列表(data/gpid.dat)有5只。"
                             u"仍要用它替换股票列表吗? 原文件会保留为 data/gpid.dat.bak。"_s});
        QCOMPARE(home_->Read("data/gpid.dat"), list);
        // A refusal leaves no trace: the list has the same bytes, no copy lies beside it and no
        // reload is called for.
        QVERIFY(!fs::exists(*home_ / "data/gpid.dat.bak"));
        QCOMPARE(reloads_, 0);

        messages_->answer = true;
        CommandButton(AnalysisDialog::kTableImport)->click();
        QTRY_VERIFY(result->toPlainText().startsWith(QStringLiteral("处理完成")));
        QCOMPARE(result->toPlainText(),
                 QStringLiteral("处理完成\n更新列表(data/main.htm)含有 data/gpid.dat: "
                                "下次启动时更新服务器的股票列表将替换导入的列表。"));
        // The question comes again at the second import; the earlier No is not remembered.
        QCOMPARE(messages_->texts.size(), 2);
        QCOMPARE(reloads_, 1);
        // The copy holds the old list unchanged, so the user can go back to it.
        QCOMPARE(home_->Read("data/gpid.dat.bak"), list);
        QVERIFY(home_->Read("data/gpid.dat").starts_with("SH600000\tn\t"));
    }

    void opensDetailWindowsAndMovesThroughTheStocks() {
        home_->Write("gpdata2/股票监测列表_20261216.txt",
                     QuoteLineOf("sh600000", "14:30:00") + "\n" +
                         QuoteLineOf("sh600004", "14:30:00") + "\n" +
                         QuoteLineOf("sz000001", "14:30:00") + "\n");
        Open();
        Child<QLineEdit>(u"date"_s)->setText(QString::fromLatin1(kDate));
        CommandButton(AnalysisDialog::kByChange)->click();
        QListWidget* stocks = Child<QListWidget>("stocks");
        QTRY_COMPARE(stocks->count(), 3);

        CommandButton(AnalysisDialog::kOpenDetail)->click();
        // No wait is needed: the command acts within the click.
        QVERIFY(details_.opened.empty());  // nothing selected
        // Without a selection the wheel gives an empty text and no message; the comparison of the
        // messages further down would show one.
        QCOMPARE(dialog_->MoveInList(-120), std::string());

        stocks->setCurrentRow(1);
        CommandButton(AnalysisDialog::kOpenDetail)->click();
        QCOMPARE(details_.opened.size(), std::size_t{1});
        QCOMPARE(details_.opened[0].first, "sh600004#" + Gbk("浦发银行"));
        // Compared as DetailOpener pointers: the dialog has more than one base, so the address of
        // that part may differ from the address of the dialog.
        QCOMPARE(details_.opened[0].second, static_cast<DetailOpener*>(dialog_.get()));
        QVERIFY(dialog_->AlwaysOpensNewWindow());

        // A negative wheel step goes down the list, here from row 1 to row 2. The title counts
        // rows from 0, so the last of three reads "2/3".
        QCOMPARE(dialog_->MoveInList(-120), "sz000001#" + Gbk("浦发银行"));
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("2/3"));
        // Past the end the text is empty, the user is told once and the selection stays on row 2;
        // the next step up therefore gives row 1 and not row 2 again.
        QCOMPARE(dialog_->MoveInList(-120), std::string());
        QCOMPARE(messages_->texts, QStringList{u"己到最后一个"_s});
        QCOMPARE(dialog_->MoveInList(120), "sh600004#" + Gbk("浦发银行"));
        QCOMPARE(dialog_->MoveInList(120), "sh600000#" + Gbk("浦发银行"));
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("0/3"));
        QCOMPARE(dialog_->MoveInList(120), std::string());
        QCOMPARE(messages_->texts.last(), QStringLiteral("己到第一个"));
        QCOMPARE(stocks->currentRow(), 0);

        // The view opens what was pressed: a click, then the double click.
        const QPoint third = stocks->visualItemRect(stocks->item(2)).center();
        // visualItemRect gives a place in the viewport, so the events go there and not to the list
        // widget itself.
        QTest::mouseClick(stocks->viewport(), Qt::LeftButton, {}, third);
        QTest::mouseDClick(stocks->viewport(), Qt::LeftButton, {}, third);
        // Just one opening more than before: the single click selects and opens nothing, the
        // double click opens the row.
        QCOMPARE(details_.opened.size(), std::size_t{2});
        QCOMPARE(details_.opened[1].first, "sz000001#" + Gbk("浦发银行"));

        // A result picked in the other list shows in the result field.
        Child<QListWidget>("log")->setCurrentRow(0);
        QCOMPARE(Child<QPlainTextEdit>("result")->toPlainText(),
                 QStringLiteral("sh600000#浦发银行"));
        CommandButton(AnalysisDialog::kClearStocks)->click();
        QCOMPARE(stocks->count(), 0);
        // Clearing takes the stocks away and leaves the log with its three entries.
        QCOMPARE(Child<QListWidget>("log")->count(), 3);
    }

private:
    // Looks a control up by its object name and type. A name that does not exist, or belongs to
    // another type, gives null, which the callers use unchecked.
    template <typename Widget>
    Widget* Child(QAnyStringView name) const {
        return dialog_->findChild<Widget*>(name.toString());
    }
    // Each command button is named after the number of its command, so the enum value is enough to
    // find it.
    QPushButton* CommandButton(AnalysisDialog::Command command) const {
        return dialog_->findChild<QPushButton*>(QStringLiteral("command%1").arg(command));
    }

    // Called after a test has written the files that the dialog needs at its start. The reload
    // function given here just counts, and the tests compare the count.
    void Open() {
        dialog_ =
            std::make_unique<AnalysisDialog>(directory_, *today_, details_, [this] { ++reloads_; });
        dialog_->show();
    }

    std::unique_ptr<MessageRecorder> messages_;
    std::unique_ptr<WorkingFolder> home_;
    StockDirectory directory_;
    std::unique_ptr<SharedMinuteLibrary> today_;
    FakeDetailWindows details_;
    // Holds references to directory_, today_ and details_. It is declared after them, so it is
    // destroyed before them even when cleanup has not taken it away.
    std::unique_ptr<AnalysisDialog> dialog_;
    QStringList opened_;
    int reloads_ = 0;
};

QV_WIDGET_TEST_MAIN(AnalysisDialogTest)
#include "analysis_dialog_test.moc"
