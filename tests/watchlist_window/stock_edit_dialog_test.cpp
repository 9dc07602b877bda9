// The add/modify dialog as typed into: the live name, the code message at
// once and again at OK, and the modify mode's exact entry.
#include "watchlist_window/stock_edit_dialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "base/gbk_text.h"
#include "quotes/shown_names.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"
#include "tests/support/widget_test_main.h"
#include "ui_common/message_box.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Clicks each button whose caption matches exactly. A caption that matches none does nothing here,
// so it shows up only in the checks that follow.
void Click(QDialog& dialog, const QString& caption) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == caption) button->click();
    }
}

// Finds a line edit by its object name. The result is null when the dialog has no such field and
// the tests use it unchecked, so renaming a field in the dialog means renaming it here.
QLineEdit* Field(QDialog& dialog, QAnyStringView name) {
    return dialog.findChild<QLineEdit*>(name.toString());
}

}  // namespace

class StockEditDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The directory knows a single stock, so sh600000 is the one code these tests can resolve
        // to a name.
        directory_.Load(folder_.Write(
            "gpid.dat", "sh600000\t" + Gbk("浦发银行") + "\t" + Gbk("银行") + "\r\n"));
        // Keeps the text of each message for the tests to count. The hook captures this object,
        // which is why cleanupTestCase takes it away again.
        SetMessageHook([this](const QString&, const QString& text) { messages_ << text; });
    }
    void cleanupTestCase() { SetMessageHook({}); }
    void init() { messages_.clear(); }

    void typingShowsTheNameAndRefusesLetters() {
        StockEditDialog dialog(StockEditMode::kAdd, "", directory_);
        QCOMPARE(dialog.windowTitle(), QString(u"增加股票"_s));
        QCOMPARE(Field(dialog, u"lower"_s)->text(), QString(u"0"_s));
        SaveGrab(dialog, u"stock_edit_dialog"_s);
        // Five digits leave the name empty; the sixth completes 600000 and brings the name without
        // any further action.
        QTest::keyClicks(Field(dialog, u"code"_s), u"60000"_s);
        QCOMPARE(Field(dialog, "name")->text(), QString());
        QTest::keyClick(Field(dialog, "code"), Qt::Key_0);
        QCOMPARE(Field(dialog, u"name"_s)->text(), QString(u"浦发银行"_s));
        // Backspace leaves 60000, still without a message, and the letter then makes 60000a: one
        // message, and the name is emptied.
        QTest::keyClick(Field(dialog, "code"), Qt::Key_Backspace);
        QTest::keyClick(Field(dialog, "code"), Qt::Key_A);
        QCOMPARE(messages_, QStringList{u"请输入6位数字的股票代码"_s});
        QCOMPARE(Field(dialog, "name")->text(), QString());
        Click(dialog, u"确定"_s);
        // OK with the bad code adds the second message and builds no entry. A QDialog's result is
        // Rejected from the start, so the check below shows that OK did not accept the dialog.
        QCOMPARE(messages_.size(), 2);
        QVERIFY(dialog.Result().empty());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void addModePrefillsSixDigits() {
        StockEditDialog dialog(StockEditMode::kAdd, "sh600000", directory_);
        QCOMPARE(Field(dialog, u"code"_s)->text(), QString(u"600000"_s));
        QCOMPARE(Field(dialog, u"name"_s)->text(), QString(u"浦发银行"_s));
    }

    void modifyingNothingGivesTheEntryBack() {
        // The name differs from the directory's, to show that modify mode keeps the entry's own.
        // The code box keeps the market letters here, while add mode strips them. The limits come
        // back with two decimals: 9.5 as 9.50 and 11 as 11.00.
        const std::string entry = Gbk("sh600000#改过的名#9.5#11#");
        StockEditDialog dialog(StockEditMode::kModify, entry, directory_);
        QCOMPARE(dialog.windowTitle(), QString(u"修改参数"_s));
        QCOMPARE(Field(dialog, u"code"_s)->text(), QString(u"sh600000"_s));
        QCOMPARE(Field(dialog, u"name"_s)->text(), QString(u"改过的名"_s));
        Click(dialog, u"确定"_s);
        QCOMPARE(dialog.Result(), Gbk("sh600000#改过的名#9.50#11.00#"));
        QVERIFY(messages_.isEmpty());
    }

    // The alias is kept for the stock at OK and offered again next time.
    void theAliasIsKeptBesideTheWatchlist() {
        // The aliases are shared by the whole program, so the test points them at its own folder
        // and puts an empty set back at the end.
        ProgramAliases() = StockAliases(folder_ / "gplist_alias.ini");
        {
            StockEditDialog dialog(StockEditMode::kAdd, "sh600000", directory_);
            QCOMPARE(Field(dialog, "alias")->text(), QString());
            Field(dialog, "alias")->setText(u" 老浦 "_s);
            Click(dialog, u"确定"_s);
        }
        // The spaces around the typed alias are gone, and the file holds one GBK line for the
        // stock.
        QCOMPARE(folder_.Read("gplist_alias.ini"), Gbk("sh600000#老浦#\r\n"));
        StockEditDialog dialog(StockEditMode::kModify, Gbk("sh600000#浦发银行#0#0#"), directory_);
        QCOMPARE(Field(dialog, "alias")->text(), u"老浦"_s);
        // OK with an emptied alias removes the stock's line, which was the only one, so the file
        // reads back empty.
        Field(dialog, "alias")->clear();
        Click(dialog, u"确定"_s);
        QCOMPARE(folder_.Read("gplist_alias.ini"), std::string());
        ProgramAliases() = StockAliases();
    }

private:
    TempFolder folder_;
    StockDirectory directory_;
    QStringList messages_;
};

QV_WIDGET_TEST_MAIN(StockEditDialogTest)
#include "stock_edit_dialog_test.moc"
