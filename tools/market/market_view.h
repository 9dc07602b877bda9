#pragma once
// The market the services answer from at one moment: the simulator's model at
// a moment of its clock (ModelView), or a recorded day replayed (ReplayView).
// The answers of the quote, minute and money-flow services read a view, so a
// replayed day is served in every shape the model is.
#include <string>
#include <string_view>
#include <vector>

#include "tools/market/price_model.h"

class MarketView {
public:
    virtual ~MarketView() = default;

    virtual const StockInfo* Find(std::string_view code) const = 0;
    // East Money's "1.600000" (Shanghai, indexes too) or "0.000001" (Shenzhen).
    virtual const StockInfo* FindBySecid(std::string_view secid) const = 0;
    // The stock's quote now.
    virtual MarketQuote Quote(const StockInfo& stock) const = 0;
    // The quote service's line of the stock now, LF-ended.
    virtual void AppendQuoteLine(const StockInfo& stock, std::string& text) const = 0;
    // The day so far: a quote per minute label from 09:30, each as it stood at
    // its minute; none before the open.
    virtual std::vector<MarketQuote> Minutes(const StockInfo& stock) const = 0;
    // The minute history in the quote-line form: the lines of the day so far.
    virtual std::string MinuteLines(const StockInfo& stock) const = 0;
    // 量比 of the stock with the day's volume so far; 0 when it cannot be
    // worked out.
    virtual double VolumeRatio(const StockInfo& stock, double volume) const = 0;
    // The day, YYYY-MM-DD, and its trading day number.
    virtual std::string Date() const = 0;
    virtual int Ordinal() const = 0;
};

class ModelView : public MarketView {
public:
    ModelView(const PriceModel& model, MarketMoment moment)
        : model_(model), moment_(std::move(moment)) {}

    const StockInfo* Find(std::string_view code) const override;
    const StockInfo* FindBySecid(std::string_view secid) const override;
    MarketQuote Quote(const StockInfo& stock) const override;
    void AppendQuoteLine(const StockInfo& stock, std::string& text) const override;
    std::vector<MarketQuote> Minutes(const StockInfo& stock) const override;
    std::string MinuteLines(const StockInfo& stock) const override;
    double VolumeRatio(const StockInfo& stock, double volume) const override {
        return model_.VolumeRatio(stock, moment_, volume);
    }
    std::string Date() const override { return moment_.date; }
    int Ordinal() const override { return moment_.ordinal; }

private:
    const PriceModel& model_;
    const MarketMoment moment_;
};
