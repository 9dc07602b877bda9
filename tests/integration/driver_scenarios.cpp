// The scenarios the window driver plays: in qvstart it looks at the splash; in
// qvmain it does what a newcomer does in the demo. A new window is one more
// step in MainProgramSteps.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>

#include "tests/integration/driver_widgets.h"
#include "tests/integration/window_driver.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The stock the newcomer adds, with an upper limit far below its price: the
// first quote crosses it.
const QString kCode = QStringLiteral("600000");
// The watchlist and the detail window's title are searched for this prefixed form, although the
// dialog is given kCode without the "sh".
const QString kStockCode = QStringLiteral("sh600000");
const QString kUpperLimit = QStringLiteral("1");
// The detail window's average-price line: an empty chart has none, one filled
// with the day's minutes up to the afternoon spreads it over hundreds of
// pixel columns.
constexpr QRgb kAverageLine = qRgb(207, 5, 250);
constexpr int kFilledChartColumns = 100;
// Centres of the main window's tabs on its tab strip.
constexpr QPoint kHallTab{128, 11};
// These points are in the tab strip's own coordinates, and ClickAt maps them to the screen. A
// change in the width or order of the tabs makes a click land on another tab.
constexpr QPoint kSettingsTab{211, 11};
constexpr QPoint kAlertLogTab{397, 11};
constexpr QPoint kHoldingsTab{470, 11};
constexpr QPoint kAlertRulesTab{543, 11};
// The hall lists the whole market (about 5,400 stocks) once its pass is done.
constexpr int kWholeMarketRows = 5000;

// Looked up again on each call, so no step keeps a pointer to a window that may have gone. Null
// until the window is visible.
QWidget* MainWindow() {
    return VisibleWindow("MainWindow");
}

// Null while the main window or its list is missing. RowWith and CellText accept that, so a step
// can poll through this before the list exists.
QAbstractItemView* Watchlist() {
    QWidget* window = MainWindow();
    return window != nullptr ? window->findChild<QAbstractItemView*>(u"watchlist"_s) : nullptr;
}

QWidget* DetailWindow() {
    // The parentheses are part of the match, so a detail window of another stock is not taken for
    // this one.
    return VisibleWindow("StockDetailWindow", u"("_s + kStockCode + u")"_s);
}

// A K-line window that draws its bars: its chart describes the latest one.
QWidget* KlineChart() {
    QWidget* window = VisibleWindow("KlineWindow");
    if (window == nullptr) return nullptr;
    const auto* view = window->findChild<QWidget*>(QStringLiteral("klineView"));
    // The result is the window and not the view, so callers find klineView in it again. An empty
    // description counts as no chart yet, which keeps the step waiting while the window has no
    // bars.
    return view != nullptr && !view->accessibleDescription().isEmpty() ? window : nullptr;
}

// A picture window that shows its picture.
QWidget* ChartPicture() {
    QWidget* window = VisibleWindow("ChartImageWindow");
    if (window == nullptr) return nullptr;
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        // A child without a "picture" property gives an invalid variant, which converts to a null
        // pixmap and is passed over like a picture that has not arrived.
        if (!child->property("picture").value<QPixmap>().isNull()) return window;
    }
    return nullptr;
}

// A modal dialog of the class: its picture, then it closes.
DriverStep DialogStep(const QString& name, const char* className, std::function<void()> open) {
    // className is captured as a bare pointer and must outlive the step, so callers pass string
    // literals. The last function uses the dialog without testing it for null and relies on the
    // condition before it having held.
    return {name, std::move(open), [className] { return VisibleWindow(className) != nullptr; },
            [name, className] {
                auto* dialog = qobject_cast<QDialog*>(VisibleWindow(className));
                Grab(dialog, name);
                // Picture and title are taken first: reject() hides the dialog, and its opener may
                // then destroy it.
                const QString title = dialog->windowTitle();
                dialog->reject();
                return title;
            }};
}

// The order of the steps carries state. The row from add-stock feeds the prices, the alert and the
// trade menu; the detail window leads to the K-line window, and that one to the picture; the trade
// gives the holdings their row. A step with an empty first function only waits for what an earlier
// step or the program itself brings about.
std::vector<DriverStep> MainProgramSteps() {
    return {
        {u"main-window"_s,
         {},
         [] { return MainWindow() != nullptr; },
         [] { return MainWindow()->windowTitle(); }},
        // The first answer of the simulator marks the window.
        {u"simulated-mark"_s,
         {},
         [] { return MainWindow()->windowTitle().contains(QStringLiteral("模拟行情")); },
         [] { return MainWindow()->windowTitle(); }},
        {u"add-stock"_s,
         [] { ClickLater(ButtonWithText(MainWindow(), QStringLiteral("加入自选"))); },
         [] { return VisibleWindow("StockEditDialog") != nullptr; },
         [] {
             QWidget* dialog = VisibleWindow("StockEditDialog");
             TypeInto(dialog, u"code"_s, kCode);
             TypeInto(dialog, u"upper"_s, kUpperLimit);
             Grab(dialog, u"stock_edit_dialog"_s);
             ClickLater(ButtonWithText(dialog, QStringLiteral("确定")));
             // The click on the confirm button is only queued, so the dialog is still open here.
             // The driver typed no name, so this text is what the dialog itself filled in.
             return dialog->findChild<QLineEdit*>(u"name"_s)->text();
         }},
        {u"prices"_s,
         {},
         [] {
             const int row = RowWith(Watchlist(), QStringLiteral("代码"), kStockCode);
             bool number = false;
             const double price =
                 CellText(Watchlist(), row, QStringLiteral("现价")).toDouble(&number);
             return number && price > 0;
         },
         []() -> QString {
             Grab(MainWindow(), u"main_window"_s);
             const int row = RowWith(Watchlist(), QStringLiteral("代码"), kStockCode);
             // The end-to-end test matches the code and name as a prefix and parses the rest as
             // the price, so the order and the single spaces must stay.
             return kStockCode + u" "_s + CellText(Watchlist(), row, QStringLiteral("名称")) +
                    u" "_s + CellText(Watchlist(), row, QStringLiteral("现价"));
         }},
        {u"alert"_s,
         {},
         [] { return VisibleWindow("AlertPopup") != nullptr; },
         [] {
             QWidget* popup = VisibleWindow("AlertPopup");
             Grab(popup, u"alert_popup"_s);
             // The next step has no action of its own and waits for the detail window that this
             // click brings. Being queued, the click leaves the popup in place while its title is
             // read.
             ClickLater(popup->findChild<QAbstractButton*>(u"openChart"_s));
             return popup->windowTitle();
         }},
        {u"detail-window"_s,
         {},
         [] {
             QWidget* window = DetailWindow();
             // A title that still ends in '*' does not count as ready. It is tested before the
             // colour count, which has to render the whole window and look through its pixels.
             return window != nullptr && !window->windowTitle().endsWith(u'*') &&
                    ColumnsWithColour(window, kAverageLine) >= kFilledChartColumns;
         },
         []() -> QString {
             return DetailWindow()->windowTitle() + u" "_s +
                    QString::number(ColumnsWithColour(DetailWindow(), kAverageLine));
         }},
        {u"kline-chart"_s, [] { ClickLater(ButtonWithText(DetailWindow(), QStringLiteral("Ｋ"))); },
         [] { return KlineChart() != nullptr; },
         [] {
             Grab(KlineChart(), u"kline_chart"_s);
             return KlineChart()
                 ->findChild<QWidget*>(QStringLiteral("klineView"))
                 ->accessibleDescription();
         }},
        {u"chart-picture"_s,
         [] { ClickLater(ButtonWithText(VisibleWindow("KlineWindow"), QStringLiteral("图片"))); },
         [] { return ChartPicture() != nullptr; },
         [] {
             // The detail window's picture too: by now its money flow has come.
             Grab(DetailWindow(), u"detail_window"_s);
             Grab(ChartPicture(), u"chart_picture"_s);
             // ChartPicture returns the window, so a size such as 640x480 is that of the window
             // and not of the pixmap inside it.
             return QStringLiteral("%1x%2")
                 .arg(ChartPicture()->width())
                 .arg(ChartPicture()->height());
         }},
        DialogStep(u"display_settings"_s, "DisplaySettingsDialog",
                   [] { ClickAt(ChildOfClass(MainWindow(), "TabStrip"), kSettingsTab); }),
        DialogStep(
            u"analysis_dialog"_s, "AnalysisDialog",
            [] { ClickLater(MainWindow()->findChild<QAbstractButton*>(u"analysisButton"_s)); }),
        {u"stock-hall"_s, [] { ClickAt(ChildOfClass(MainWindow(), "TabStrip"), kHallTab); },
         [] {
             QWidget* hall = ChildOfClass(MainWindow(), "StockHallWindow");
             const auto* list =
                 hall != nullptr ? hall->findChild<QAbstractItemView*>(u"hallList"_s) : nullptr;
             // The list grows while the hall makes its pass, so the mere presence of the list is
             // not enough. A limit of 5000 leaves room below the roughly 5,400 stocks, and the
             // end-to-end test asks for the same number.
             return list != nullptr && list->model()->rowCount() >= kWholeMarketRows;
         },
         [] {
             Grab(MainWindow(), u"stock_hall"_s);
             const QWidget* hall = ChildOfClass(MainWindow(), "StockHallWindow");
             return QString::number(
                 hall->findChild<QAbstractItemView*>(u"hallList"_s)->model()->rowCount());
         }},
        {u"alert-log"_s, [] { ClickAt(ChildOfClass(MainWindow(), "TabStrip"), kAlertLogTab); },
         [] {
             // Unlike the hall and the holdings, which are sought inside the main window, the
             // alert log is sought among the top-level windows. Its row comes from the limit
             // crossed earlier.
             QWidget* log = VisibleWindow("AlertLogWindow");
             return log != nullptr && log->findChild<QAbstractItemView*>()->model()->rowCount() > 0;
         },
         [] {
             QWidget* log = VisibleWindow("AlertLogWindow");
             Grab(log, u"alert_log"_s);
             return QString::number(log->findChild<QAbstractItemView*>()->model()->rowCount());
         }},
        // A trade from the watchlist's menu, then the holdings tab shows it.
        {u"trade-menu"_s,
         [] {
             QAbstractItemView* list = Watchlist();
             const int row = RowWith(list, QStringLiteral("代码"), kStockCode);
             // visualRect answers in viewport coordinates, which is also what
             // customContextMenuRequested carries for a scroll area. The signal is queued so that
             // a menu run by its slot does not block inside the driver's tick.
             const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
             QMetaObject::invokeMethod(
                 list, [list, at] { Q_EMIT list->customContextMenuRequested(at); },
                 Qt::QueuedConnection);
         },
         [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
         [] {
             // Chosen as a user does, so the menu goes before its entry acts.
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             // The entry is taken by its position, so a new action placed above it would be chosen
             // instead and the next step would wait for a TradeDialog in vain.
             QAction* record = menu->actions().value(0);
             menu->setActiveAction(record);
             // postEvent takes ownership of the event, hence the new. Return triggers the active
             // action when the event loop delivers it, after this function has handed back the
             // text.
             QCoreApplication::postEvent(
                 menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
             return record->text();
         }},
        {u"trade-dialog"_s,
         {},
         [] { return VisibleWindow("TradeDialog") != nullptr; },
         [] {
             QWidget* dialog = VisibleWindow("TradeDialog");
             // 1000 shares at 10 make 10,000 yuan, for which the end-to-end test expects a fee of
             // 5.10.
             TypeInto(dialog, u"price"_s, QStringLiteral("10"));
             TypeInto(dialog, u"quantity"_s, QStringLiteral("1000"));
             // Clicked directly and not through ClickLater: the fee has to be in its field before
             // the picture is taken and the text returned.
             dialog->findChild<QAbstractButton*>(u"computeFee"_s)->click();
             Grab(dialog, u"trade_dialog"_s);
             ClickLater(ButtonWithText(dialog, QStringLiteral("确定")));
             return dialog->findChild<QLineEdit*>(u"fee"_s)->text();
         }},
        {u"holdings"_s, [] { ClickAt(ChildOfClass(MainWindow(), "TabStrip"), kHoldingsTab); },
         [] {
             QWidget* tab = ChildOfClass(MainWindow(), "HoldingsTab");
             const auto* positions =
                 tab != nullptr ? tab->findChild<QAbstractItemView*>(u"positions"_s) : nullptr;
             // ChildOfClass also finds hidden widgets, so visibility is tested here. Exactly one
             // row is expected, the trade just entered; a program folder that already had other
             // holdings would not pass.
             return positions != nullptr && tab->isVisible() && positions->model()->rowCount() == 1;
         },
         []() -> QString {
             Grab(MainWindow(), u"holdings"_s);
             auto* positions = ChildOfClass(MainWindow(), "HoldingsTab")
                                   ->findChild<QAbstractItemView*>(u"positions"_s);
             return CellText(positions, 0, QStringLiteral("代码")) + u" "_s +
                    CellText(positions, 0, QStringLiteral("持仓"));
         }},
        DialogStep(QStringLiteral("alert_rules"), "AlertRulesWindow",
                   [] { ClickAt(ChildOfClass(MainWindow(), "TabStrip"), kAlertRulesTab); }),
    };
}

}  // namespace

// The name must match exactly, and any other program gets the default scenario from the last line.
DriverScenario ScenarioOf(const QString& program) {
    if (program == QStringLiteral("qvmain")) return {MainProgramSteps(), true};
    if (program == QStringLiteral("qvstart"))
        return {{{u"launcher"_s,
                  {},
                  [] { return VisibleWindow("LauncherWindow") != nullptr; },
                  [] {
                      Grab(VisibleWindow("LauncherWindow"), u"launcher"_s);
                      return VisibleWindow("LauncherWindow")->windowTitle();
                  }}},
                false};
    return {};
}
