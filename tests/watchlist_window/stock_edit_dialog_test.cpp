// The add/modify dialog as typed into: the live name, the code message at
// once and again at OK, and the modify mode's exact entry.
#include "watchlist_window/stock_edit_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "base/gbk_text.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_test_main.h"
#include "ui_common/message_box.h"

namespace {

void Click(QDialog& dialog, const QString& caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == caption) button->click();
    }
}

QLineEdit* Field(QDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(name);
}

}  // namespace

class StockEditDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        directory_.Load(folder_.Write(
            "gpid.dat", "sh600000\t" + Gbk("浦发银行") + "\t" + Gbk("银行") + "\r\n"));
        SetMessageHook([this](const QString&, const QString& text) { messages_ << text; });
    }
    void cleanupTestCase() { SetMessageHook({}); }
    void init() { messages_.clear(); }

    void typingShowsTheNameAndRefusesLetters() {
        StockEditDialog dialog(StockEditMode::kAdd, "", directory_);
        QCOMPARE(dialog.windowTitle(), QString("增加股票"));
        QCOMPARE(Field(dialog, "lower")->text(), QString("0"));
        SaveGrab(dialog, "stock_edit_dialog");
        QTest::keyClicks(Field(dialog, "code"), "60000");
        QCOMPARE(Field(dialog, "name")->text(), QString());
        QTest::keyClick(Field(dialog, "code"), Qt::Key_0);
        QCOMPARE(Field(dialog, "name")->text(), QString("浦发银行"));
        QTest::keyClick(Field(dialog, "code"), Qt::Key_Backspace);
        QTest::keyClick(Field(dialog, "code"), Qt::Key_A);
        QCOMPARE(messages_, QStringList{"请输入6位数字的股票代码"});
        QCOMPARE(Field(dialog, "name")->text(), QString());
        Click(dialog, "确定");
        QCOMPARE(messages_.size(), 2);
        QVERIFY(dialog.Result().empty());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void addModePrefillsSixDigits() {
        StockEditDialog dialog(StockEditMode::kAdd, "sh600000", directory_);
        QCOMPARE(Field(dialog, "code")->text(), QString("600000"));
        QCOMPARE(Field(dialog, "name")->text(), QString("浦发银行"));
    }

    void modifyingNothingGivesTheEntryBack() {
        const std::string entry = Gbk("sh600000#改过的名#9.5#11#");
        StockEditDialog dialog(StockEditMode::kModify, entry, directory_);
        QCOMPARE(dialog.windowTitle(), QString("修改参数"));
        QCOMPARE(Field(dialog, "code")->text(), QString("sh600000"));
        QCOMPARE(Field(dialog, "name")->text(), QString("改过的名"));
        Click(dialog, "确定");
        QCOMPARE(dialog.Result(), Gbk("sh600000#改过的名#9.50#11.00#"));
        QVERIFY(messages_.isEmpty());
    }

private:
    TempFolder folder_;
    StockDirectory directory_;
    QStringList messages_;
};

QV_WIDGET_TEST_MAIN(StockEditDialogTest)
#include "stock_edit_dialog_test.moc"
