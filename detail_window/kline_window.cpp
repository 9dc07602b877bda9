/*
 * Puts the period tabs, the adjustment menu, the indicator tabs and two buttons above a KlineView
 * and feeds it with bars. A new period or adjustment changes request_ and calls Restart, which
 * replaces the loader. Its reports come back through LoaderBridge as posted calls carrying their
 * request, and those that no longer match request_ are dropped. Bars pass through live_, where the
 * latest quote is worked in, before they reach the view. Indicator and BOLL choices only change
 * the display and need no loading.
 */
#include "detail_window/kline_window.h"

#include <QAction>
#include <QHideEvent>
#include <QMenu>

#include "detail_window/kline_view.h"
#include "ui_common/owner_draw_button.h"
#include "ui_common/post_to_gui.h"
#include "ui_common/shared_resources.h"
#include "ui_common/tab_strip.h"

namespace {

constexpr int kStripHeight = 28;
constexpr int kTabWidth = 50;
constexpr int kIndicatorWidth = 46;
constexpr int kControlHeight = 22;

struct PeriodTab {
    const char* caption;
    KlinePeriod period;
};
// The position in this table is the tab's item number, both when a click is looked up and when
// Restart selects the tab.
constexpr PeriodTab kPeriodTabs[] = {{"日K", KlinePeriod::Day},
                                     {"周K", KlinePeriod::Week},
                                     {"月K", KlinePeriod::Month},
                                     {"60分", KlinePeriod::Minutes60},
                                     {"120分", KlinePeriod::Minutes120}};
// In the order of KlineIndicator's values, since item numbers and the enum are cast into each
// other. A change to one order needs the same change in the other.
constexpr const char* kIndicatorCaptions[] = {"MACD", "KDJ", "RSI"};

struct AdjustEntry {
    const char* caption;
    PriceAdjust adjust;
};
constexpr AdjustEntry kAdjustEntries[] = {{"前复权", PriceAdjust::Forward},
                                          {"不复权", PriceAdjust::None},
                                          {"后复权", PriceAdjust::Backward}};

QString AdjustCaption(PriceAdjust adjust) {
    for (const AdjustEntry& entry : kAdjustEntries) {
        if (entry.adjust == adjust) return QString::fromUtf8(entry.caption);
    }
    return {};
}

// The loader's reports, posted to the window; dropped once it is gone.
class LoaderBridge : public KlineLoaderListener {
public:
    explicit LoaderBridge(KlineWindow* window) : window_(window) {}
    void CachedBarsRead(const KlineRequest& request, const std::vector<KlineBar>& bars) override {
        // Request and bars are copied because the call runs later. The window pointer is copied as
        // well, instead of capturing this, since Restart may have replaced the bridge by then.
        PostToGui(window_,
                  [window = window_, request, bars] { window->ApplyCachedBars(request, bars); });
    }
    void BarsUpdated(const KlineRequest& request, const KlineUpdate& update) override {
        PostToGui(window_,
                  [window = window_, request, update] { window->ApplyUpdate(request, update); });
    }

private:
    KlineWindow* window_;
};

}  // namespace

KlineWindow::KlineWindow(const std::string& code, QWidget* parent, KlineLoaderSettings settings)
    : QWidget(parent, Qt::Window), settings_(std::move(settings)), options_(ReadKlineOptions()) {
    setObjectName(QStringLiteral("klineWindow"));
    UseDialogBackground(this);
    setMinimumSize(KlineOptions::kMinWidth, KlineOptions::kMinHeight);
    request_.code = code;
    request_.adjust = options_.adjust;
    // LayOut and the resize handler use the controls, so they have to exist first. A hidden widget
    // gets its resize event only when shown, hence the direct call to LayOut.
    CreateControls();
    resize(options_.width, options_.height);
    LayOut();
}

KlineWindow::~KlineWindow() {
    // The loader was given a reference to the bridge, so it ends while the bridge and the other
    // members still exist.
    loader_.reset();
}

void KlineWindow::CreateControls() {
    view_ = new KlineView(this);
    view_->SetIndicator(options_.indicator);
    view_->SetBoll(options_.boll);

    periods_ = new TabStrip(this);
    periods_->setObjectName(QStringLiteral("klinePeriods"));
    for (std::size_t i = 0; i < std::size(kPeriodTabs); ++i) {
        const int left = static_cast<int>(i) * kTabWidth;
        // Tabs start 50 pixels apart and are 48 wide, which leaves a gap of 2: 0 to 48, 50 to 98
        // and so on.
        periods_->AddItem(left, 0, left + kTabWidth - 2, kControlHeight,
                          QString::fromUtf8(kPeriodTabs[i].caption));
    }
    connect(periods_, &TabStrip::Clicked, this, [this] {
        const int item = periods_->ItemAtPointer();
        // A click that hits no tab gives a negative item, which must not index the table.
        if (item >= 0) ChoosePeriod(kPeriodTabs[item].period);
    });

    adjustButton_ = new OwnerDrawButton(AdjustCaption(options_.adjust), this);
    adjustButton_->setObjectName(QStringLiteral("klineAdjust"));
    adjustMenu_ = new QMenu(this);
    for (const AdjustEntry& entry : kAdjustEntries) {
        QAction* action =
            adjustMenu_->addAction(QString::fromUtf8(entry.caption), this,
                                   [this, adjust = entry.adjust] { ChooseAdjust(adjust); });
        action->setCheckable(true);
        action->setData(static_cast<int>(entry.adjust));
    }
    connect(adjustMenu_, &QMenu::aboutToShow, this, [this] {
        // A checkable action flips its own tick when clicked, so the ticks are set from request_
        // each time the menu opens and exactly the current adjustment is marked.
        for (QAction* action : adjustMenu_->actions())
            action->setChecked(action->data().toInt() == static_cast<int>(request_.adjust));
    });
    connect(adjustButton_, &QPushButton::clicked, this, [this] {
        adjustMenu_->popup(adjustButton_->mapToGlobal(QPoint(0, adjustButton_->height())));
    });

    indicators_ = new TabStrip(this);
    indicators_->setObjectName(QStringLiteral("klineIndicators"));
    for (std::size_t i = 0; i < std::size(kIndicatorCaptions); ++i) {
        const int left = static_cast<int>(i) * kIndicatorWidth;
        indicators_->AddItem(left, 0, left + kIndicatorWidth - 2, kControlHeight,
                             QString::fromLatin1(kIndicatorCaptions[i]));
    }
    indicators_->SelectItem(static_cast<int>(options_.indicator));
    connect(indicators_, &TabStrip::Clicked, this, [this] {
        const int item = indicators_->ItemAtPointer();
        if (item >= 0) ChooseIndicator(static_cast<KlineIndicator>(item));
    });

    bollButton_ = new OwnerDrawButton(QString(), this);
    bollButton_->setObjectName(QStringLiteral("klineBoll"));
    bollButton_->SetTooltip(QStringLiteral("在价格上叠加布林线"));
    connect(bollButton_, &QPushButton::clicked, this, [this] { SetBoll(!options_.boll); });
    bollButton_->setText(options_.boll ? QStringLiteral("BOLL√") : QStringLiteral("BOLL"));

    picturesButton_ = new OwnerDrawButton(QStringLiteral("图片"), this);
    picturesButton_->setObjectName(QStringLiteral("klinePictures"));
    picturesButton_->SetTooltip(QStringLiteral("查看K线图片"));
    connect(picturesButton_, &QPushButton::clicked, this, &KlineWindow::PicturesWanted);
}

void KlineWindow::LayOut() {
    // The controls run from the left, each start following from the one before: the periods at 4,
    // the adjustment at 262, the indicators at 330 and BOLL at 476. The picture button is placed
    // from the right edge instead, and the view takes everything below the strip.
    const int top = (kStripHeight - kControlHeight) / 2;
    int x = 4;
    periods_->setGeometry(x, top, static_cast<int>(std::size(kPeriodTabs)) * kTabWidth,
                          kControlHeight);
    x += periods_->width() + 8;
    adjustButton_->setGeometry(x, top, 60, kControlHeight);
    x += 68;
    indicators_->setGeometry(
        x, top, static_cast<int>(std::size(kIndicatorCaptions)) * kIndicatorWidth, kControlHeight);
    x += indicators_->width() + 8;
    bollButton_->setGeometry(x, top, 56, kControlHeight);
    picturesButton_->setGeometry(width() - 4 - 50, top, 50, kControlHeight);
    view_->setGeometry(0, kStripHeight, width(), height() - kStripHeight);
}

void KlineWindow::ShowAt(const QPoint& topLeft) {
    // Loading begins with the first showing, not in the constructor. Later showings go back to
    // daily bars, but a window already on them keeps its loader and its bars.
    if (!loader_ || request_.period != KlinePeriod::Day) {
        request_.period = KlinePeriod::Day;
        Restart();
    }
    resize(options_.width, options_.height);
    move(topLeft);
    show();
    raise();
    view_->setFocus();
}

void KlineWindow::SetCaption(const QString& caption) {
    setWindowTitle(caption + QStringLiteral(" K线"));
}

void KlineWindow::ChoosePeriod(KlinePeriod period) {
    // The same period is ignored only once a loader exists; before that the choice still has to
    // start one.
    if (period == request_.period && loader_) return;
    request_.period = period;
    Restart();
}

void KlineWindow::ChooseAdjust(PriceAdjust adjust) {
    adjustButton_->setText(AdjustCaption(adjust));
    options_.adjust = adjust;
    SaveOptions();
    // The choice is saved by now; the same adjustment would only load the same bars again.
    if (adjust == request_.adjust) return;
    request_.adjust = adjust;
    Restart();
}

void KlineWindow::ChooseIndicator(KlineIndicator indicator) {
    options_.indicator = indicator;
    indicators_->SelectItem(static_cast<int>(indicator));
    // The series already holds the lines of all three indicators, so switching needs no new bars.
    view_->SetIndicator(indicator);
    SaveOptions();
}

void KlineWindow::SetBoll(bool on) {
    options_.boll = on;
    bollButton_->setText(on ? QStringLiteral("BOLL√") : QStringLiteral("BOLL"));
    view_->SetBoll(on);
    SaveOptions();
}

void KlineWindow::Restart() {
    // The old loader goes first, because it refers to the bridge that is replaced below. Callers
    // set request_ before this, so reports already posted for the old request fail the comparison
    // when they arrive.
    loader_.reset();
    for (std::size_t i = 0; i < std::size(kPeriodTabs); ++i) {
        if (kPeriodTabs[i].period == request_.period) periods_->SelectItem(static_cast<int>(i));
    }
    source_.reset();
    // Clearing live_ and the view keeps bars of the old period or adjustment from standing under
    // the new tab. It also makes the notice visible, as the view shows it only while it has no
    // bars.
    live_.Reset({}, request_.period, request_.adjust);
    view_->SetBars({}, request_.period);
    view_->SetNotice(QStringLiteral("正在读取K线数据…"));
    bridge_ = std::make_unique<LoaderBridge>(this);
    loader_ = std::make_unique<KlineLoader>(*bridge_, settings_);
    loader_->Start(request_);
}

void KlineWindow::ApplyCachedBars(const KlineRequest& request, std::vector<KlineBar> bars) {
    if (request != request_) return;
    ShowBars(std::move(bars));
}

void KlineWindow::ApplyUpdate(const KlineRequest& request, const KlineUpdate& update) {
    if (request != request_) return;
    // An update without a source leaves the one already known in place.
    if (update.source) source_ = update.source;
    if (!update.bars.empty()) {
        ShowBars(update.bars);
        return;
    }
    // Bars shown from the cache stay, since an empty update does not touch them and the notice is
    // then not painted. NoSource and NoData also ask for the pictures; other outcomes leave it at
    // the notice.
    view_->SetNotice(QStringLiteral("暂无K线数据"));
    if (update.outcome == KlineOutcome::NoSource || update.outcome == KlineOutcome::NoData)
        Q_EMIT PicturesWanted();
}

void KlineWindow::ShowBars(std::vector<KlineBar> bars) {
    live_.Reset(std::move(bars), request_.period, request_.adjust);
    // Reset replaces whatever quotes had added to the old bars, so the last quote is applied again
    // before the view gets them. This also covers a quote that came before any bars.
    if (lastQuote_) live_.Follow(lastQuote_->first, lastQuote_->second);
    view_->SetBars(live_.Bars(), request_.period);
}

void KlineWindow::FollowQuote(const TodayQuote& quote, const std::string& today) {
    // Kept even if Follow returns false, because ShowBars needs it for bars that arrive later. The
    // series is recomputed only when Follow returns true.
    lastQuote_ = {quote, today};
    if (live_.Follow(quote, today)) view_->SetBars(live_.Bars(), request_.period);
}

void KlineWindow::SaveOptions() {
    WriteKlineOptions(options_);
}

void KlineWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The size is only noted here, as a drag of the border sends many of these events; it is
    // written when the window hides or another option is saved.
    options_.width = width();
    options_.height = height();
    LayOut();
}

void KlineWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    SaveOptions();
}
