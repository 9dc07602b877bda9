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

namespace {

// The stock the newcomer adds, with an upper limit far below its price: the
// first quote crosses it.
const QString kCode = QStringLiteral("600000");
const QString kStockCode = QStringLiteral("sh600000");
const QString kUpperLimit = QStringLiteral("1");
// The detail window's average-price line: an empty chart has none, one filled
// with the day's minutes up to the afternoon spreads it over hundreds of
// pixel columns.
constexpr QRgb kAverageLine = qRgb(207, 5, 250);
constexpr int kFilledChartColumns = 100;
// Centres of the main window's tabs on its tab strip.
constexpr QPoint kHallTab{128, 11};
constexpr QPoint kSettingsTab{211, 11};
constexpr QPoint kAlertLogTab{397, 11};
constexpr QPoint kHoldingsTab{470, 11};
// The hall lists the whole market (about 5,400 stocks) once its pass is done.
constexpr int kWholeMarketRows = 5000;

QWidget* MainWindow() {
    return VisibleWindow("MainWindow");
}

QAbstractItemView* Watchlist() {
    QWidget* window = MainWindow();
    return window != nullptr ? window->findChild<QAbstractItemView*>("watchlist") : nullptr;
}

QWidget* DetailWindow() {
    return VisibleWindow("StockDetailWindow", "(" + kStockCode + ")");
}

// A K-line window that draws its bars: its chart describes the latest one.
QWidget* KlineChart() {
    QWidget* window = VisibleWindow("KlineWindow");
    if (window == nullptr) return nullptr;
    const auto* view = window->findChild<QWidget*>(QStringLiteral("klineView"));
    return view != nullptr && !view->accessibleDescription().isEmpty() ? window : nullptr;
}

// A picture window that shows its picture.
QWidget* ChartPicture() {
    QWidget* window = VisibleWindow("ChartImageWindow");
    if (window == nullptr) return nullptr;
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->property("picture").value<QPixmap>().isNull()) return window;
    }
    return nullptr;
}

// A modal dialog of the class: its picture, then it closes.
DriverStep DialogStep(const QString& name, const char* className, std::function<void()> open) {
    return {name, std::move(open), [className] { return VisibleWindow(className) != nullptr; },
            [name, className] {
                auto* dialog = qobject_cast<QDialog*>(VisibleWindow(className));
                Grab(dialog, name);
                const QString title = dialog->windowTitle();
                dialog->reject();
                return title;
            }};
}

std::vector<DriverStep> MainProgramSteps() {
    return {
        {"main-window",
         {},
         [] { return MainWindow() != nullptr; },
         [] { return MainWindow()->windowTitle(); }},
        // The first answer of the simulator marks the window.
        {"simulated-mark",
         {},
         [] { return MainWindow()->windowTitle().contains(QStringLiteral("模拟行情")); },
         [] { return MainWindow()->windowTitle(); }},
        {"add-stock", [] { ClickLater(ButtonWithText(MainWindow(), QStringLiteral("加入自选"))); },
         [] { return VisibleWindow("StockEditDialog") != nullptr; },
         [] {
             QWidget* dialog = VisibleWindow("StockEditDialog");
             TypeInto(dialog, "code", kCode);
             TypeInto(dialog, "upper", kUpperLimit);
             Grab(dialog, "stock_edit_dialog");
             ClickLater(ButtonWithText(dialog, QStringLiteral("确定")));
             return dialog->findChild<QLineEdit*>("name")->text();
         }},
        {"prices",
         {},
         [] {
             const int row = RowWith(Watchlist(), QStringLiteral("代码"), kStockCode);
             bool number = false;
             const double price =
                 CellText(Watchlist(), row, QStringLiteral("现价")).toDouble(&number);
             return number && price > 0;
         },
         [] {
             Grab(MainWindow(), "main_window");
             const int row = RowWith(Watchlist(), QStringLiteral("代码"), kStockCode);
             return kStockCode + " " + CellText(Watchlist(), row, QStringLiteral("名称")) + " " +
                    CellText(Watchlist(), row, QStringLiteral("现价"));
         }},
        {"alert",
         {},
         [] { return VisibleWindow("AlertPopup") != nullptr; },
         [] {
             QWidget* popup = VisibleWindow("AlertPopup");
             Grab(popup, "alert_popup");
             ClickLater(popup->findChild<QAbstractButton*>("openChart"));
             return popup->windowTitle();
         }},
        {"detail-window",
         {},
         [] {
             QWidget* window = DetailWindow();
             return window != nullptr && !window->windowTitle().endsWith('*') &&
                    ColumnsWithColour(window, kAverageLine) >= kFilledChartColumns;
         },
         [] {
             return DetailWindow()->windowTitle() + " " +
                    QString::number(ColumnsWithColour(DetailWindow(), kAverageLine));
         }},
        {"kline-chart", [] { ClickLater(ButtonWithText(DetailWindow(), QStringLiteral("Ｋ"))); },
         [] { return KlineChart() != nullptr; },
         [] {
             Grab(KlineChart(), "kline_chart");
             return KlineChart()
                 ->findChild<QWidget*>(QStringLiteral("klineView"))
                 ->accessibleDescription();
         }},
        {"chart-picture",
         [] { ClickLater(ButtonWithText(VisibleWindow("KlineWindow"), QStringLiteral("图片"))); },
         [] { return ChartPicture() != nullptr; },
         [] {
             // The detail window's picture too: by now its money flow has come.
             Grab(DetailWindow(), "detail_window");
             Grab(ChartPicture(), "chart_picture");
             return QStringLiteral("%1x%2")
                 .arg(ChartPicture()->width())
                 .arg(ChartPicture()->height());
         }},
        DialogStep("display_settings", "DisplaySettingsDialog",
                   [] { ClickAt(ChildOfClass(MainWindow(), "TabStrip"), kSettingsTab); }),
        DialogStep("analysis_dialog", "AnalysisDialog",
                   [] { ClickLater(MainWindow()->findChild<QAbstractButton*>("analysisButton")); }),
        {"stock-hall", [] { ClickAt(ChildOfClass(MainWindow(), "TabStrip"), kHallTab); },
         [] {
             QWidget* hall = ChildOfClass(MainWindow(), "StockHallWindow");
             const auto* list =
                 hall != nullptr ? hall->findChild<QAbstractItemView*>("hallList") : nullptr;
             return list != nullptr && list->model()->rowCount() >= kWholeMarketRows;
         },
         [] {
             Grab(MainWindow(), "stock_hall");
             const QWidget* hall = ChildOfClass(MainWindow(), "StockHallWindow");
             return QString::number(
                 hall->findChild<QAbstractItemView*>("hallList")->model()->rowCount());
         }},
        {"alert-log", [] { ClickAt(ChildOfClass(MainWindow(), "TabStrip"), kAlertLogTab); },
         [] {
             QWidget* log = VisibleWindow("AlertLogWindow");
             return log != nullptr && log->findChild<QAbstractItemView*>()->model()->rowCount() > 0;
         },
         [] {
             QWidget* log = VisibleWindow("AlertLogWindow");
             Grab(log, "alert_log");
             return QString::number(log->findChild<QAbstractItemView*>()->model()->rowCount());
         }},
        // A trade from the watchlist's menu, then the holdings tab shows it.
        {"trade-menu",
         [] {
             QAbstractItemView* list = Watchlist();
             const int row = RowWith(list, QStringLiteral("代码"), kStockCode);
             const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
             QMetaObject::invokeMethod(
                 list, [list, at] { Q_EMIT list->customContextMenuRequested(at); },
                 Qt::QueuedConnection);
         },
         [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
         [] {
             // Chosen as a user does, so the menu goes before its entry acts.
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             QAction* record = menu->actions().value(0);
             menu->setActiveAction(record);
             QCoreApplication::postEvent(
                 menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
             return record->text();
         }},
        {"trade-dialog",
         {},
         [] { return VisibleWindow("TradeDialog") != nullptr; },
         [] {
             QWidget* dialog = VisibleWindow("TradeDialog");
             TypeInto(dialog, "price", QStringLiteral("10"));
             TypeInto(dialog, "quantity", QStringLiteral("1000"));
             dialog->findChild<QAbstractButton*>("computeFee")->click();
             Grab(dialog, "trade_dialog");
             ClickLater(ButtonWithText(dialog, QStringLiteral("确定")));
             return dialog->findChild<QLineEdit*>("fee")->text();
         }},
        {"holdings", [] { ClickAt(ChildOfClass(MainWindow(), "TabStrip"), kHoldingsTab); },
         [] {
             QWidget* tab = ChildOfClass(MainWindow(), "HoldingsTab");
             const auto* positions =
                 tab != nullptr ? tab->findChild<QAbstractItemView*>("positions") : nullptr;
             return positions != nullptr && tab->isVisible() && positions->model()->rowCount() == 1;
         },
         [] {
             Grab(MainWindow(), "holdings");
             auto* positions = ChildOfClass(MainWindow(), "HoldingsTab")
                                   ->findChild<QAbstractItemView*>("positions");
             return CellText(positions, 0, QStringLiteral("代码")) + " " +
                    CellText(positions, 0, QStringLiteral("持仓"));
         }},
    };
}

}  // namespace

DriverScenario ScenarioOf(const QString& program) {
    if (program == QStringLiteral("qvmain")) return {MainProgramSteps(), true};
    if (program == QStringLiteral("qvstart"))
        return {{{"launcher",
                  {},
                  [] { return VisibleWindow("LauncherWindow") != nullptr; },
                  [] {
                      Grab(VisibleWindow("LauncherWindow"), "launcher");
                      return VisibleWindow("LauncherWindow")->windowTitle();
                  }}},
                false};
    return {};
}
