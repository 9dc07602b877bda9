// The owner-drawn button and the tab strip, driven by the pointer and read
// back from their pixels.
#include <QCursor>
#include <QImage>

#include "tests/support/widget_test_main.h"
#include "ui_common/button_skins.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/tab_strip.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed format without alpha makes grabbed pixels comparable with opaque colours and with skins
// converted the same way.
QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Needs one exact match, so a caption's colour is found if at least one of its pixels is drawn
// without blending. The area must lie within the image; its right and bottom edges are included.
bool HasColour(const QImage& image, const QRect& area, QColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour) return true;
        }
    }
    return false;
}

void MovePointerFarAway() {
    // Desktop coordinates, far from where the small test windows are expected, so that a hover
    // left by an earlier step can end.
    QCursor::setPos(5000, 5000);
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An 80 x 30 button shows skin columns 0-39 and 260-299, 4 pixels down;
    // disabled wins over the lit state.
    void buttonDrawsBothEndsOfItsSkin_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<int>("skin");
        QTest::newRow("normal") << true << false << int(ButtonSkin::Normal);
        QTest::newRow("lit") << true << true << int(ButtonSkin::Lit);
        // Pressed as well as disabled, so the row proves which of the two states wins.
        QTest::newRow("disabled") << false << true << int(ButtonSkin::Disabled);
    }
    void buttonDrawsBothEndsOfItsSkin() {
        QFETCH(bool, enabled);
        QFETCH(bool, pressed);
        QFETCH(int, skin);
        // A pointer left over the button by an earlier test could light it and spoil the "normal"
        // row.
        MovePointerFarAway();
        OwnerDrawButton button;
        button.resize(80, 30);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        if (pressed) QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 15));
        // Comes after the press, so the "disabled" row turns off a button that is already held
        // down.
        button.setEnabled(enabled);
        const QImage image = Grab(button);
        // The caption is there for the saved picture alone. The image compared below was grabbed
        // before it was set, since text would cover the skin's pixels.
        button.setText(QStringLiteral("查看分时图"));
        SaveGrab(button, QStringLiteral("button_") + QString::fromUtf8(QTest::currentDataTag()));
        button.setText({});
        const QImage expected =
            SkinPixmap(ButtonSkin(skin)).toImage().convertToFormat(QImage::Format_RGB32);
        // The 22 skin rows are centred in the 30-pixel height: (30 - 22) / 2 = 4 rows stay free
        // above. The left 40 columns come from the skin's start, the right 40 from its columns 260
        // to 299.
        QCOMPARE(image.copy(0, 4, 40, 22), expected.copy(0, 0, 40, 22));
        QCOMPARE(image.copy(40, 4, 40, 22), expected.copy(260, 0, 40, 22));
        // Row 2 lies in the free strip above the skin and shows the plain background.
        QCOMPARE(image.pixelColor(10, 2), QColor(240, 240, 240));
        if (pressed) QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(40, 15));
    }

    void captionColourFollowsTheState() {
        OwnerDrawButton button(QStringLiteral("加入自选"));
        button.resize(70, 22);
        // The button is never shown; grab() renders it all the same.
        QVERIFY(HasColour(Grab(button), button.rect(), QColor(16, 16, 16)));
        button.setEnabled(false);
        QVERIFY(HasColour(Grab(button), button.rect(), QColor(165, 165, 165)));
        // Finding the grey is not enough: the dark colour must be gone too, or the caption could
        // have been drawn in both.
        QVERIFY(!HasColour(Grab(button), button.rect(), QColor(16, 16, 16)));
    }

    void pointerLightsTheButtonUntilItIsSeenOutside() {
        OwnerDrawButton button(QStringLiteral("上移"));
        button.resize(70, 22);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseMove(&button, QPoint(35, 11));
        // The state follows the pointer through events, so the check is retried while they are
        // processed.
        QTRY_COMPARE(button.CurrentState(), OwnerDrawButton::State::kLit);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(35, 11));
        QCOMPARE(button.CurrentState(), OwnerDrawButton::State::kLit);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(35, 11));
        // Releasing puts the light out although the pointer is still inside; the next move, to a
        // slightly different point, lights the button again.
        QCOMPARE(button.CurrentState(), OwnerDrawButton::State::kNormal);
        QTest::mouseMove(&button, QPoint(30, 10));
        QTRY_COMPARE(button.CurrentState(), OwnerDrawButton::State::kLit);
        MovePointerFarAway();
        QTRY_COMPARE(button.CurrentState(), OwnerDrawButton::State::kNormal);
    }

    void indexTickerLook_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("figures");
        // The first figure is compared with the second: 3100.50 is above 3080.25 and expects red,
        // while 9000 is below 9100 and expects green.
        QTest::newRow("rise") << "沪指:\t3100.50\t3080.25\t" << QColor(255, 0, 0);
        QTest::newRow("fall") << "深指:\t9000\t9100\t" << QColor(0, 128, 0);
        // A first figure of 0 counts as no value. The invalid colour marks that neither red nor
        // green may appear.
        QTest::newRow("no value") << "创指:\t0\t2000\t" << QColor();
    }
    void indexTickerLook() {
        QFETCH(QString, text);
        QFETCH(QColor, figures);
        OwnerDrawButton ticker(text);
        ticker.SetTag(QStringLiteral("股票指数"));
        ticker.resize(220, 22);
        const QImage image = Grab(ticker);
        SaveGrab(ticker, QStringLiteral("ticker_") + QString::fromUtf8(QTest::currentDataTag()));
        QCOMPARE(image.pixelColor(2, 2), QColor(224, 224, 224));
        if (figures.isValid()) QVERIFY(HasColour(image, ticker.rect(), figures));
        // Checks that the opposite colour is absent; with the invalid colour both differ from it,
        // so both are checked.
        for (const QColor other : {QColor(255, 0, 0), QColor(0, 128, 0)}) {
            if (other != figures) QVERIFY(!HasColour(image, ticker.rect(), other));
        }
    }

    void tabStripHoldsTenItems() {
        TabStrip strip;
        for (int i = 0; i < TabStrip::kCapacity; ++i)
            QCOMPARE(strip.AddItem(i * 30, 0, i * 30 + 28, 22, u"t"_s), i);
        // A full strip refuses the item with -1 and its count stays as it was.
        QCOMPARE(strip.AddItem(0, 0, 10, 10, u"eleventh"_s), -1);
        QCOMPARE(strip.Count(), TabStrip::kCapacity);
    }

    void tabStripColoursSelectionAndHover() {
        TabStrip strip;
        AddFourItems(strip);
        strip.SelectItem(2);
        QCOMPARE(strip.GetSelected(), 2);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QImage image = Grab(strip);
        // x = 175 lies 4 pixels inside the selected item, which starts at 171. The other three
        // positions lie just inside items 0, 1 and 3, near their left edges and clear of the
        // captions.
        QCOMPARE(image.pixelColor(175, 4), QColor(30, 84, 134));
        for (const int x : {8, 91, 258}) QCOMPARE(image.pixelColor(x, 4), QColor(179, 179, 179));
        // x = 400 is right of the last item, which ends at 354: background at the top, and at row
        // 23, below the items, a line in the selected item's colour.
        QCOMPARE(image.pixelColor(400, 2), QColor(240, 240, 240));
        QCOMPARE(image.pixelColor(400, 23), QColor(30, 84, 134));
        QVERIFY(HasColour(image, QRect(171, 0, 80, 22), QColor(255, 255, 255)));

        QTest::mouseMove(&strip, QPoint(200, 11));
        QTRY_VERIFY(strip.Item(2).hover);
        SaveGrab(strip, QStringLiteral("tab_strip"));
        // Hovering turns the selected item's caption from white to yellow.
        QVERIFY(HasColour(Grab(strip), QRect(171, 0, 80, 22), QColor(255, 255, 0)));
        QTest::mouseMove(&strip, QPoint(40, 11));
        QTRY_VERIFY(strip.Item(0).hover);
        QVERIFY(!strip.Item(2).hover);
        // An unselected item shows hover in its background, 195 instead of 179.
        QCOMPARE(Grab(strip).pixelColor(8, 4), QColor(195, 195, 195));

        // The 参数设置 kind of item: selecting another index leaves none lit.
        strip.SelectItem(7);
        // Only four items exist, yet the index is kept as given.
        QCOMPARE(strip.GetSelected(), 7);
        for (int i = 0; i < strip.Count(); ++i) QVERIFY(!strip.Item(i).selected);
    }

    void tabStripFindsTheItemUnderThePointer() {
        TabStrip strip;
        AddFourItems(strip);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        struct Case {
            QPoint at;
            int item;
        };
        // x = 86 falls in the gap between items 0 and 1, and x = 360 lies past the last item. Row
        // 21 still hits while row 22 does not, so an item's bottom edge is exclusive.
        for (const Case c : {Case{{10, 5}, 0}, Case{{86, 5}, -1}, Case{{100, 21}, 1},
                             Case{{300, 5}, 3}, Case{{360, 5}, -1}, Case{{100, 22}, -1}}) {
            QTest::mouseMove(&strip, c.at);
            QCOMPARE(strip.ItemAtPointer(), c.item);
            QCOMPARE(strip.PointerOverItems(), c.item < 0 ? 0 : 1);
        }
        QTest::mouseMove(&strip, QPoint(100, 5));
        QTRY_VERIFY(strip.Item(1).hover);
        // Leaving the whole strip must clear the hover too, not just moving on to another item.
        MovePointerFarAway();
        QTRY_VERIFY(!strip.Item(1).hover);
    }

private:
    // Edges are left, top, right, bottom, with gaps of 3 pixels between items. The strip's 420 x
    // 25 leaves free space to the right and below, which the colour and hit tests rely on;
    // changing these numbers means changing theirs.
    static void AddFourItems(TabStrip& strip) {
        strip.resize(420, 25);
        strip.AddItem(5, 0, 85, 22, QStringLiteral("自选股票"));
        strip.AddItem(88, 0, 168, 22, QStringLiteral("选股大厅"));
        strip.AddItem(171, 0, 251, 22, QStringLiteral("参数设置"));
        strip.AddItem(254, 0, 354, 22, QStringLiteral("提建议"));
    }
};

QV_WIDGET_TEST_MAIN(ControlsTest)
#include "controls_test.moc"
