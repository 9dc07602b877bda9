#include "ui_common/display_settings_dialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/support/widget_test_main.h"

using namespace Qt::Literals::StringLiterals;

namespace fs = std::filesystem;

namespace {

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
    void init() {
        previous_ = fs::current_path();
        folder_ = std::make_unique<TempFolder>();
        fs::create_directory(*folder_ / "data");
        fs::current_path(folder_->Path());
    }
    void cleanup() {
        fs::current_path(previous_);
        folder_.reset();
    }

    void opensWithTheFileAndWritesTheChecked() {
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
        QCOMPARE(folder_->Read("data/opt.ini"),
                 std::string("[SHOW]\r\nshow_standar|show_top|\r\n"));
    }

    void aHandEditedFileMayCheckSeveralModes() {
        folder_->Write("data/opt.ini", "[SHOW]\r\nshow_title|show_standar|\r\n");
        DisplaySettingsDialog dialog;
        QVERIFY(dialog.ModeButton(0)->isChecked() && dialog.ModeButton(2)->isChecked());
        QTest::mouseClick(Button(dialog, u"取消"_s), Qt::LeftButton);
        QCOMPARE(folder_->Read("data/opt.ini"),
                 std::string("[SHOW]\r\nshow_title|show_standar|\r\n"));
    }

private:
    fs::path previous_;
    std::unique_ptr<TempFolder> folder_;
};

QV_WIDGET_TEST_MAIN(DisplaySettingsDialogTest)
#include "display_settings_dialog_test.moc"
