/*
 * Drives the display settings dialog through its widgets and checks what it reads from and writes
 * to the option files. Those files are found relative to the current folder, so each test runs
 * inside a fresh temporary one and starts without saved options. A test typically writes a file or
 * relies on the defaults, opens a dialog, clicks a button by its caption, then reads the result
 * back from the file, the option functions or a second dialog.
 */
#include "ui_common/display_settings_dialog.h"

#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <filesystem>

#include "base/user_options.h"
#include "quotes/figure_colour.h"
#include "ui_common/options_signals.h"

#include "tests/support/temp_folder.h"
#include "tests/support/widget_test_main.h"

using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

namespace {

// Gives the first button with exactly this caption, or nullptr; the tests pass the result straight
// to mouseClick.
QPushButton* Button(QDialog& dialog, const QString& caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == caption) return button;
    }
    return nullptr;
}

}  // namespace

class DisplaySettingsDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and cleanup after it, also when the test fails.
    void init() {
        previous_ = fs::current_path();
        folder_ = std::make_unique<TempFolder>();
        // Tests that write no file first still need the data folder for what the dialog saves.
        fs::create_directory(*folder_ / "data");
        fs::current_path(folder_->Path());
    }
    void cleanup() {
        // The process must leave the folder before folder_.reset() deletes it, and the next init
        // would otherwise record a deleted folder as the previous one.
        fs::current_path(previous_);
        folder_.reset();
    }

    void opensWithTheFileAndWritesTheChecked() {
        // show_min stands for mode button 1 and show_top for the on-top box, as the checks below
        // show.
        folder_->Write("data/opt.ini", "[SHOW]\r\nshow_min|show_top|\r\n");
        DisplaySettingsDialog dialog;
        QVERIFY(dialog.ModeButton(1)->isChecked());
        QVERIFY(!dialog.ModeButton(0)->isChecked() && !dialog.ModeButton(2)->isChecked());
        QVERIFY(dialog.OnTopBox()->isChecked());
        QVERIFY(!dialog.ChartPictureBox()->isChecked());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        SaveGrab(dialog, u"display_settings"_s);
        dialog.ModeButton(2)->click();
        QVERIFY(!dialog.ModeButton(1)->isChecked());
        QTest::mouseClick(Button(dialog, u"确定"_s), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Read is binary, so this also pins the line ends and the closing "|".
        QCOMPARE(folder_->Read("data/opt.ini"),
                 std::string("[SHOW]\r\nshow_standar|show_top|\r\n"));
    }

    void aHandEditedFileMayCheckSeveralModes() {
        folder_->Write("data/opt.ini", "[SHOW]\r\nshow_title|show_standar|\r\n");
        DisplaySettingsDialog dialog;
        // Loading does not enforce a single mode, while a click does, as the test above shows.
        QVERIFY(dialog.ModeButton(0)->isChecked() && dialog.ModeButton(2)->isChecked());
        QTest::mouseClick(Button(dialog, u"取消"_s), Qt::LeftButton);
        QCOMPARE(folder_->Read("data/opt.ini"),
                 std::string("[SHOW]\r\nshow_title|show_standar|\r\n"));
    }

    // The boss key and the discreet look: read, written, and told to every
    // window; a cleared key switches the boss key off.
    void theAtWorkOptionsAreWrittenAndTold() {
        folder_->Write("data/quovix.ini", "[BOSS_KEY]\r\nCtrl+Alt+Q\r\n[DISCREET]\r\n1\r\n");
        // The signal comes from a shared object, so the spy must exist before the first dialog
        // that saves.
        QSignalSpy saved(&OptionsSignals::Instance(), &OptionsSignals::Saved);
        {
            DisplaySettingsDialog dialog;
            QCOMPARE(dialog.findChild<QKeySequenceEdit*>(u"bossKey"_s)->keySequence(),
                     QKeySequence(u"Ctrl+Alt+Q"_s));
            QVERIFY(dialog.findChild<QCheckBox*>(u"discreet"_s)->isChecked());
        }
        // The second case reverses both settings of the first, so neither check can pass on a
        // value left over from it. An empty key sequence is stored as kNoBossKey, not as an empty
        // text.
        const struct {
            QKeySequence key;
            bool discreet;
            std::string written;
        } cases[] = {{QKeySequence(u"Ctrl+Shift+F2"_s), false, "Ctrl+Shift+F2"},
                     {QKeySequence(), true, UserOptions::kNoBossKey}};
        for (const auto& c : cases) {
            DisplaySettingsDialog dialog;
            auto* key = dialog.findChild<QKeySequenceEdit*>(u"bossKey"_s);
            auto* discreet = dialog.findChild<QCheckBox*>(u"discreet"_s);
            key->setKeySequence(c.key);
            discreet->setChecked(c.discreet);
            QTest::mouseClick(Button(dialog, u"确定"_s), Qt::LeftButton);
            QCOMPARE(ReadUserOptions().bossKey, c.written);
            QCOMPARE(ReadUserOptions().discreet, c.discreet);
        }
        // One signal for each confirmed dialog; the first one was closed without confirming and
        // must not add to the count.
        QCOMPARE(saved.count(), 2);
        DisplaySettingsDialog dialog;
        QVERIFY(dialog.findChild<QKeySequenceEdit*>(u"bossKey"_s)->keySequence().isEmpty());
        QVERIFY(dialog.findChild<QCheckBox*>(u"discreet"_s)->isChecked());
        // The saved look is the program's at once.
        QVERIFY(DiscreetLook());
        // The look belongs to the whole process, so later tests would inherit it if it were left
        // on.
        SetDiscreetLook(false);
    }

    void recordingTheMarketIsOffUntilChecked() {
        // The fresh folder holds no options file, so this dialog shows the default.
        DisplaySettingsDialog dialog;
        auto* record = dialog.findChild<QCheckBox*>(u"recordMarket"_s);
        QVERIFY(record != nullptr && !record->isChecked());
        QCOMPARE(record->text(), QStringLiteral("录制全市场分钟数据"));
        record->click();
        QTest::mouseClick(Button(dialog, u"确定"_s), Qt::LeftButton);
        QVERIFY(ReadUserOptions().recordMarket);
        DisplaySettingsDialog again;
        QVERIFY(again.findChild<QCheckBox*>(u"recordMarket"_s)->isChecked());
    }

    void theQuoteTakeOverIsOnUntilTurnedOff() {
        // The first pass finds the default, on, and saves off; the second pass must then open with
        // off, and saves on again.
        for (const bool on : {true, false}) {
            DisplaySettingsDialog dialog;
            auto* takeOver = dialog.findChild<QCheckBox*>(QStringLiteral("quoteTakeOver"));
            QVERIFY(takeOver != nullptr);
            QCOMPARE(takeOver->isChecked(), on);
            takeOver->setChecked(!on);
            QTest::mouseClick(Button(dialog, QStringLiteral("确定")), Qt::LeftButton);
            QCOMPARE(ReadQuoteTakeOver(), !on);
        }
    }

private:
    // The current folder from before init, which cleanup returns to.
    fs::path previous_;
    std::unique_ptr<TempFolder> folder_;
};

QV_WIDGET_TEST_MAIN(DisplaySettingsDialogTest)
#include "display_settings_dialog_test.moc"
