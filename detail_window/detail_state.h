#pragma once
// What a detail window shows, without the window: its key and code, the 250
// minute slots, the newest slot, the money flow and the window text; and the
// rules by which quotes, the minute history and the money flow change them.
// Used on the GUI thread only: the threads that produce the data hand over
// copies (SeriesUpdate, a parsed history, a MoneyFlow).
#include <string>
#include <vector>

#include "detail_window/minute_slot.h"
#include "detail_window/money_flow.h"
#include "detail_window/public_services.h"
#include "quotes/minute_series.h"

// What UpdateFromSeries needs of a series, copied under the quote manager's
// lock: flag 1 (just attached) copies slots 0 ... current, flag 0 the current
// slot alone.
struct SeriesUpdate {
    int current = -1;
    int flag = 0;
    std::vector<StockQuote> quotes;  // from slot 0 (flag 1), or the current slot
    std::string date;                // the series' trading day, "" when unknown
};
SeriesUpdate CopySeriesUpdate(const MinuteSeries& series, int flag);

class DetailState {
public:
    DetailState();

    // Clears the slots' quotes (labels and rectangles stay) and the money
    // flow, makes slot 0 the newest, and takes the code from key; the window
    // text becomes "(" + code + ")".
    void Reload(const std::string& key);

    // The newest slot becomes series.current; with flag 1 every earlier slot
    // is copied; the current slot is copied only when its price is above 0,
    // and then names the window.
    void ApplySeriesUpdate(const SeriesUpdate& update);
    // The slots the history filled are copied; then the last slot with a
    // price above 0 becomes the newest and names the window. A public
    // service's minutes fill only slots without data: a quote from the quote
    // service has the order book, which those minutes lack.
    void ApplyHistory(const MinuteSeries& history, DataSource source = DataSource::SettingsPage);
    void SetMoneyFlow(const MoneyFlow& flow, DataSource source = DataSource::SettingsPage);
    // No public service gave figures this cycle; the figures shown stay.
    void SetMoneyFlowUnavailable() { flowUnavailable_ = true; }
    // "资金流数据暂不可用" after a cycle without figures, "资金流:新浪口径" while
    // the figures are Sina's (its order sizes differ), else empty. GBK.
    std::string MoneyFlowNote() const;

    const std::string& Key() const { return key_; }
    const std::string& Code() const { return code_; }
    bool IsIndex() const { return index_; }
    // Name + "(" + code + ")" once a quote named it.
    const std::string& WindowText() const { return windowText_; }
    // The window text with the name as the look shows it (shown_names.h).
    std::string ShownWindowText() const;
    // The shown window text once a quote named the window; else the key note
    // + "(" + code + ")*", until the first quote with a name.
    std::string CaptionText() const;

    // -1 before the first Reload.
    int LatestIndex() const { return latest_; }
    // The quote of the newest slot (all zeros when there is none).
    const StockQuote& Latest() const;
    MinuteSlots& Slots() { return slots_; }
    const MinuteSlots& Slots() const { return slots_; }
    const MoneyFlow& Flow() const { return flow_; }
    // YYYY-MM-DD of the quotes, "" until a quote carried one.
    const std::string& QuoteDate() const { return quoteDate_; }

private:
    void NameWindow(const StockQuote& quote);

    std::string key_;
    std::string code_;
    bool index_ = false;
    MinuteSlots slots_;
    int latest_ = -1;
    std::string quoteDate_;
    MoneyFlow flow_{};
    DataSource flowSource_ = DataSource::SettingsPage;
    bool flowUnavailable_ = false;
    std::string windowText_;
    std::string name_;  // of the window text
};
