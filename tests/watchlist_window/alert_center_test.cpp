// The alert settings in the program: data/alert_rules.ini read at the start
// (a damaged line reported, the rest alerting), each firing's time written
// back, the pause kept across a restart, and "提醒管理" with its dialog.
#include "watchlist_window/alert_center.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <filesystem>
#include <fstream>

#include "base/gbk_text.h"
#include "base/user_options.h"
#include "quotes/alert_setting_book.h"
#include "tests/support/message_recorder.h"
#include "tests/support/widget_test_main.h"
#include "tests/support/working_folder.h"
#include "watchlist_window/alert_rule_dialog.h"
#include "watchlist_window/alert_rules_form.h"
#include "watchlist_window/alert_rules_window.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the firings in order instead of showing them, so the tests can count them.
class Recorder : public AlertOutput {
public:
    void Fire(const AlertFiring& firing) override { firings.push_back(firing); }
    std::vector<AlertFiring> firings;
};

const std::string kCode = "sh600000";
// The watch list entry handed to the engine along with the code. Both its price fields are 0.00,
// and the tests expect firings from the rules in the file alone.
const std::string kEntry = "sh600000#a#0.00#0.00#";

// Finds a button at any depth below parent by its exact caption, and gives null when there is
// none.
QPushButton* ButtonCaptioned(QWidget& parent, const QString& caption) {
    for (auto* button : parent.findChildren<QPushButton*>())
        if (button->text() == caption) return button;
    return nullptr;
}

// Sealed at the limit-up of a 10-yuan close: no one asks.
StockQuote SealedQuote() {
    // The price stands at 11, which is 10 plus 10%, with 500 waiting at that price on the first
    // level. The other levels keep their defaults.
    StockQuote quote;
    quote.time = "10:00:00";
    quote.prevClose = quote.open = 10;
    quote.price = quote.high = quote.low = 11;
    quote.levels[0] = {11, 500};
    return quote;
}

// The path is relative, so a WorkingFolder must exist first. Binary mode keeps the \r\n as given,
// and the temporary stream closes at the end of its statement, so the file is complete when a
// center reads it.
void WriteRules(const std::string& text) {
    std::filesystem::create_directories("data");
    std::ofstream("data/alert_rules.ini", std::ios::binary) << text;
}

}  // namespace

class AlertCenterTest : public QObject {
    Q_OBJECT
private:
    // Each call makes a fresh center over the same data folder, which is how the tests play a
    // restart. All centers share output_, so firings from before and after a restart add up in one
    // list.
    std::unique_ptr<AlertCenter> NewCenter() {
        return std::make_unique<AlertCenter>(
            output_, [](const std::string&) { return Gbk("浦发银行"); },
            [] {
                return std::vector<AlertCenter::Stock>{{kCode, Gbk("浦发银行")}};
            },
            nullptr);
    }

    Recorder output_;

private Q_SLOTS:
    // QtTest calls this before each test function, so no firing is carried over from the one
    // before.
    void init() { output_.firings.clear(); }

    void damagedLineIsReportedTheRestAlertsAndItsFiringIsKept() {
        WorkingFolder folder;
        MessageRecorder messages;
        WriteRules("sh600000#sealed_up####1##\r\nsh600000#bogus#1###1##\r\n");
        auto center = NewCenter();
        // The engine is built on the center and then handed back to it by Attach. Declared after
        // the center, it is destroyed first.
        AlertEngine engine(*center);
        center->Attach(engine);
        QTRY_COMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts[0].contains(u"第2行"_s));
        QCOMPARE(center->Book().All().size(), std::size_t{1});

        engine.Apply(kEntry, kCode, SealedQuote());
        engine.Apply(kEntry, kCode, SealedQuote());  // still sealed: no second alert
        QCOMPARE(output_.firings.size(), std::size_t{1});
        QVERIFY(output_.firings[0].onset);
        QCOMPARE(output_.firings[0].event.kind, AlertKind::kSealedUp);

        // A restart: nothing to report, the last firing kept.
        messages.Clear();
        // The first center is still alive here, so the firing's time must already be in the file
        // and cannot depend on its destructor.
        auto again = NewCenter();
        AlertEngine next(*again);
        again->Attach(next);
        // Gives a pending report the chance to appear. Without this the check for no messages
        // would prove nothing.
        QCoreApplication::processEvents();
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(again->Book().All().size(), std::size_t{1});
        QVERIFY(!again->Book().All()[0].lastFired.empty());
    }

    void pauseSilencesEveryAlertAndOutlivesARestart() {
        WorkingFolder folder;
        WriteRules("sh600000#sealed_up####1##\r\n");
        auto center = NewCenter();
        AlertEngine engine(*center);
        center->Attach(engine);
        center->SetPaused(true);
        engine.Apply(kEntry, kCode, SealedQuote());
        QVERIFY(output_.firings.empty());
        // The pause is read back from the stored options, not from the center, so it was saved at
        // once.
        QVERIFY(ReadAlertsPaused());

        auto again = NewCenter();
        AlertEngine next(*again);
        again->Attach(next);
        QVERIFY(again->Paused());
        next.Apply(kEntry, kCode, SealedQuote());
        QVERIFY(output_.firings.empty());
        again->SetPaused(false);
        // At 10.5 the price is off the limit of 11. This quote makes the next one a fresh sealing,
        // whatever the engine kept from the quote it saw during the pause.
        StockQuote opened = SealedQuote();
        opened.price = 10.5;
        next.Apply(kEntry, kCode, opened);
        next.Apply(kEntry, kCode, SealedQuote());
        QCOMPARE(output_.firings.size(), std::size_t{1});
    }

    void managerFiltersSwitchesAndDeletes() {
        WorkingFolder folder;
        MessageRecorder messages;
        WriteRules(
            "sh600000#sealed_up####1##\r\nsh600000#speed_up#2.00#5##1##\r\n"
            "sz000001#volume_ratio#3.00###1##\r\n");
        auto center = NewCenter();
        AlertEngine engine(*center);
        center->Attach(engine);
        // An empty code lists the rules of all stocks, three here. The window for kCode below
        // lists only its two.
        AlertRulesWindow all(*center, "");
        QCOMPARE(all.Table()->model()->rowCount(), 3);
        all.show();
        SaveGrab(all, u"alert_rules"_s);
        AlertRulesWindow one(*center, kCode);
        QCOMPARE(one.Table()->model()->rowCount(), 2);

        auto* kinds = all.findChild<QComboBox*>(u"kinds"_s);
        kinds->setCurrentIndex(kinds->findText(u"涨速"_s));
        // This model holds only the rows left by the filter, so row 0 is the speed rule, which is
        // second in the file.
        QAbstractItemModel* shown = all.Table()->model();
        QCOMPARE(shown->rowCount(), 1);

        // The switch: the file has it at once.
        shown->setData(shown->index(0, kRuleSwitch), Qt::Unchecked, Qt::CheckStateRole);
        // A second book reads the file itself, so the check does not rest on what the center holds
        // in memory.
        AlertSettingBook reread;
        reread.Load();
        QCOMPARE(reread.All().size(), std::size_t{3});
        // Row 0 of the filtered list must reach setting 1 of the book. Switching setting 0 would
        // mean the filter's row was taken for the book's.
        QVERIFY(!reread.All()[1].enabled);

        all.Table()->selectRow(0);
        all.findChild<QPushButton*>(u"delete"_s)->click();
        QCOMPARE(center->Book().All().size(), std::size_t{2});
        QCOMPARE(shown->rowCount(), 0);
        // The other window was not touched, yet it must drop the deleted rule too, from two rows
        // to one.
        QCOMPARE(one.Table()->model()->rowCount(), 1);
    }

    void dialogOffersTheFieldsOfTheKindAndRefusesABadThreshold() {
        MessageRecorder messages;
        // Without a setting to edit, the dialog starts a new rule.
        AlertRuleDialog dialog({{kCode, u"浦发银行"_s}}, std::nullopt);
        auto* kind = dialog.findChild<QComboBox*>(u"kind"_s);
        auto* threshold = dialog.findChild<QLineEdit*>(u"threshold"_s);
        kind->setCurrentIndex(kind->findText(u"涨停封板"_s));
        // The dialog is never shown, so isVisible() would be false for every field. isHidden()
        // tells whether the field itself was hidden.
        QVERIFY(threshold->isHidden());
        kind->setCurrentIndex(kind->findText(u"主力净额≥"_s));
        QVERIFY(!threshold->isHidden());
        threshold->setText(u"abc"_s);
        auto* ok = ButtonCaptioned(dialog, u"确定"_s);
        ok->click();
        QCOMPARE(messages.texts, QStringList{u"请输入主力净额(万元)"_s});
        // A refused entry leaves no result, and the same dialog can be corrected and confirmed
        // again.
        QVERIFY(!dialog.Result());
        threshold->setText(u"-3000"_s);
        ok->click();
        QVERIFY(dialog.Result());
        // The entry is in units of 10,000 yuan: -3000 becomes -30,000,000 yuan.
        QCOMPARE(dialog.Result()->threshold, -3e7);
        QCOMPARE(dialog.Result()->code, kCode);
    }
};

QV_WIDGET_TEST_MAIN(AlertCenterTest)
#include "alert_center_test.moc"
