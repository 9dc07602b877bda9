#pragma once
// The quote listener of the windows: the QuoteManager calls it on the poll
// thread with its lock held; it copies the stored quote and the status text
// and hands them to the GUI thread, where they come out as signals. Attached
// while it lives; once destroyed, nothing of it is called or emitted.
#include <QObject>
#include <QString>
#include <string>

#include "quotes/quote_manager.h"
#include "quotes/stock_quote.h"

class QuoteSignals : public QObject, private QuoteListener {
    Q_OBJECT
public:
    explicit QuoteSignals(QuoteManager& quotes, QObject* parent = nullptr);
    ~QuoteSignals() override;

Q_SIGNALS:
    // A quote for code was stored (the series' current slot).
    void QuoteStored(const std::string& code, const StockQuote& quote);
    // The poll's status text, once per cycle.
    void PollStatus(const QString& text);
    // After each answer of the quote service: are its prices simulated?
    void PriceSourceChanged(const PriceSource& source);
    // The end of each poll cycle.
    void PollCycleEnded(const PollCycle& cycle);

private:
    void OnQuoteStored(const std::string& code, const MinuteSeries& series) override;
    void OnPollStatus(const std::string& text) override;
    void OnPriceSource(const PriceSource& source) override;
    void OnPollCycle(const PollCycle& cycle) override;

    QuoteManager& quotes_;
};
