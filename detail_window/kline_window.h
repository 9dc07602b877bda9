#pragma once
// The K-line window of a detail window ("Ｋ"): the drawn chart of the stock
// under a strip of its choices: the periods 日K, 周K, 月K, 60分 and 120分, the
// adjustment, the indicator of the lowest pane, BOLL over the prices, and
// "图片", which asks for the chart pictures instead. The bars come from the
// disk cache at once and then brought up to date by a loader of its own (one
// per period and adjustment); today's bar follows the quotes the detail
// window passes on. When no history service answers and nothing is kept, it
// asks for the pictures by itself. It remembers its size and choices
// (data/kline.ini) and opens on the daily bars.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "kline/kline_live.h"
#include "kline/kline_loader.h"
#include "kline/kline_options.h"

class KlineView;
class OwnerDrawButton;
class QMenu;
class TabStrip;

class KlineWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own above parent (the detail window), for code ("sh600519").
    KlineWindow(const std::string& code, QWidget* parent, KlineLoaderSettings settings = {});
    ~KlineWindow() override;

    // Shows the window at topLeft (screen pixels) in its remembered size, on the daily bars.
    void ShowAt(const QPoint& topLeft);
    // Today's figures of a quote, for today's bar.
    void FollowQuote(const TodayQuote& quote, const std::string& today);
    void SetCaption(const QString& caption);

    void ChoosePeriod(KlinePeriod period);
    void ChooseAdjust(PriceAdjust adjust);
    void ChooseIndicator(KlineIndicator indicator);
    void SetBoll(bool on);

    KlinePeriod Period() const { return request_.period; }
    const KlineOptions& Options() const { return options_; }
    KlineView* View() const { return view_; }
    // Where the bars shown came from: none before any service answered.
    std::optional<KlineSource> Source() const { return source_; }

    // From the loader's bridge, on this window's thread; bars of an earlier
    // request are dropped.
    void ApplyCachedBars(const KlineRequest& request, std::vector<KlineBar> bars);
    void ApplyUpdate(const KlineRequest& request, const KlineUpdate& update);

Q_SIGNALS:
    // "图片", or no service answered and nothing is kept.
    void PicturesWanted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void LayOut();
    void Restart();
    void ShowBars(std::vector<KlineBar> bars);
    void SaveOptions();

    KlineLoaderSettings settings_;
    KlineRequest request_;
    KlineOptions options_;
    LiveBars live_;
    std::optional<KlineSource> source_;
    std::optional<std::pair<TodayQuote, std::string>> lastQuote_;
    KlineView* view_ = nullptr;
    TabStrip* periods_ = nullptr;
    TabStrip* indicators_ = nullptr;
    OwnerDrawButton* adjustButton_ = nullptr;
    OwnerDrawButton* bollButton_ = nullptr;
    OwnerDrawButton* picturesButton_ = nullptr;
    QMenu* adjustMenu_ = nullptr;
    std::unique_ptr<KlineLoaderListener> bridge_;
    std::unique_ptr<KlineLoader> loader_;
};
