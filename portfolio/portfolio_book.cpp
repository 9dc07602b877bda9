/*
 * Holds the trades in memory beside the store and keeps the two in step: a change is tried on a
 * copy of the stock's trades, written to the store, and put into the positions only once that
 * write succeeded. A position's figures are worked out anew whenever its trades, its quote or the
 * day change. Open comes first, since it fills the positions and sets the day that the figures
 * use. Quotes are kept apart from the positions, so a price outlasts a stock's last trade and
 * serves its next first one.
 */
#include "portfolio/portfolio_book.h"

#include <algorithm>

#include "base/china_time.h"

StoreState PortfolioBook::Open(const std::string& path, std::time_t now) {
    positions_.clear();
    today_ = ChinaDayText(now);
    const StoreState state = store_.Open(path, now);
    // The trades are taken in the order the store returns them, without a sort; the binary search
    // in Insert later relies on each stock's trades being in time order. The figures wait until
    // the loop is done, so each position is worked out once.
    for (const StoredTrade& stored : store_.LoadTrades()) {
        Position& position = positions_[stored.trade.code];
        position.trades.push_back(stored.trade);
        position.ids.push_back(stored.id);
    }
    for (auto& [code, position] : positions_) Refigure(position);
    return state;
}

const Position* PortfolioBook::PositionOf(const std::string& code) const {
    const auto found = positions_.find(code);
    return found != positions_.end() ? &found->second : nullptr;
}

std::int64_t PortfolioBook::SharesHeld(const std::string& code) const {
    const Position* position = PositionOf(code);
    return position != nullptr ? position->figures.shares : 0;
}

std::vector<Trade> PortfolioBook::AllTrades() const {
    std::vector<Trade> trades;
    for (const auto& [code, position] : positions_)
        trades.insert(trades.end(), position.trades.begin(), position.trades.end());
    // The map hands over the trades grouped by code; a stable sort keeps those of the same moment
    // in code order and, within a code, in entry order.
    std::stable_sort(trades.begin(), trades.end(), TradedBefore);
    return trades;
}

// The pointer goes into a position's vector, so it holds only until that position's trades next
// change.
const Trade* PortfolioBook::Find(std::int64_t id) const {
    for (const auto& [code, position] : positions_) {
        const auto found = std::find(position.ids.begin(), position.ids.end(), id);
        if (found != position.ids.end())
            return &position.trades[static_cast<std::size_t>(found - position.ids.begin())];
    }
    return nullptr;
}

// Compares every field, the fee included. A trade being replaced is left out by its id, so saving
// it unchanged is no duplicate; Add passes 0, taken to be no stored id.
bool PortfolioBook::Recorded(const Trade& trade, std::int64_t exceptId) const {
    const Position* position = PositionOf(trade.code);
    if (position == nullptr) return false;
    for (std::size_t i = 0; i < position->trades.size(); ++i) {
        if (position->ids[i] != exceptId && position->trades[i] == trade) return true;
    }
    return false;
}

// Works on a copy, so a refused change leaves the book as it was. The added trade goes last
// whatever its time, since FindOversell sorts for itself; among trades of the same moment it stays
// last, which is also where Insert puts it.
std::vector<Trade> PortfolioBook::TradesWith(const std::string& code, std::int64_t replacedId,
                                             const Trade* added) const {
    std::vector<Trade> trades;
    if (const Position* position = PositionOf(code)) {
        for (std::size_t i = 0; i < position->trades.size(); ++i) {
            if (position->ids[i] != replacedId) trades.push_back(position->trades[i]);
        }
    }
    if (added != nullptr) trades.push_back(*added);
    return trades;
}

void PortfolioBook::Insert(std::int64_t id, const Trade& trade) {
    const auto [entry, added] = positions_.try_emplace(trade.code);
    Position& position = entry->second;
    // A new position starts at the stock's last price, when one came.
    if (const auto quote = lastQuotes_.find(trade.code); added && quote != lastQuotes_.end()) {
        position.previousClose = quote->second.previousClose;
        position.price = quote->second.price;
        position.priced = true;
    }
    // After every trade of the same moment: entry order breaks ties.
    const auto at =
        std::upper_bound(position.trades.begin(), position.trades.end(), trade, TradedBefore);
    // Taken before the insert, which invalidates the iterator; the same index in both vectors
    // keeps ids[i] the id of trades[i].
    const auto index = at - position.trades.begin();
    position.trades.insert(at, trade);
    position.ids.insert(position.ids.begin() + index, id);
    Refigure(position);
}

void PortfolioBook::Erase(std::int64_t id) {
    for (auto entry = positions_.begin(); entry != positions_.end(); ++entry) {
        Position& position = entry->second;
        const auto found = std::find(position.ids.begin(), position.ids.end(), id);
        if (found == position.ids.end()) continue;
        // The trade goes before its id, because erasing the id would invalidate found, which gives
        // the index.
        position.trades.erase(position.trades.begin() + (found - position.ids.begin()));
        position.ids.erase(found);
        // A stock whose every trade went has no position any more.
        if (position.trades.empty())
            positions_.erase(entry);
        else
            Refigure(position);
        return;
    }
}

TradeChange PortfolioBook::Add(const Trade& trade) {
    if (Recorded(trade, 0)) return {TradeFault::Duplicate, {}};
    if (const auto oversell = FindOversell(TradesWith(trade.code, 0, &trade)))
        return {TradeFault::Oversold, *oversell};
    const std::optional<std::int64_t> id = store_.Add(trade);
    if (!id) return {TradeFault::NotSaved, {}};
    Insert(*id, trade);
    return {};
}

TradeChange PortfolioBook::Replace(std::int64_t id, const Trade& trade) {
    const Trade* old = Find(id);
    if (old == nullptr) return {TradeFault::NotFound, {}};
    if (Recorded(trade, id)) return {TradeFault::Duplicate, {}};
    // The old trade's stock loses it and the new trade's stock gains it; one
    // stock when the code stays.
    if (old->code != trade.code) {
        // The old stock may have sells that only this trade covered, so it is checked without the
        // trade as well.
        if (const auto oversell = FindOversell(TradesWith(old->code, id, nullptr)))
            return {TradeFault::Oversold, *oversell};
    }
    if (const auto oversell = FindOversell(TradesWith(trade.code, id, &trade)))
        return {TradeFault::Oversold, *oversell};
    if (!store_.Replace(id, trade)) return {TradeFault::NotSaved, {}};
    // The old pointer must not be used from here on. The trade is taken out and put in again
    // rather than overwritten, because a new code, date or time can change its place.
    Erase(id);
    Insert(id, trade);
    return {};
}

TradeChange PortfolioBook::Remove(std::int64_t id) {
    const Trade* old = Find(id);
    if (old == nullptr) return {TradeFault::NotFound, {}};
    // With a buy of 100 and a later sell of 80, removing the buy would leave 0 held at the sell
    // and is refused; removing the sell passes.
    if (const auto oversell = FindOversell(TradesWith(old->code, id, nullptr)))
        return {TradeFault::Oversold, *oversell};
    if (!store_.Remove(id)) return {TradeFault::NotSaved, {}};
    Erase(id);
    return {};
}

TradeImport PortfolioBook::Import(const std::string& csv) {
    TradeImport result;
    TradesCsv read = ReadTradesCsv(csv);
    result.skipped = std::move(read.skipped);
    // In time order, so a file's buys come before its sells whatever its order.
    std::stable_sort(
        read.trades.begin(), read.trades.end(),
        [](const CsvTrade& a, const CsvTrade& b) { return TradedBefore(a.trade, b.trade); });
    std::map<std::string, std::vector<Trade>> working;
    std::vector<Trade> accepted;
    for (const CsvTrade& candidate : read.trades) {
        const Trade& trade = candidate.trade;
        auto [entry, first] = working.try_emplace(trade.code);
        std::vector<Trade>& trades = entry->second;
        // The first line of a code starts from the book's trades; later lines are checked against
        // these plus the lines accepted so far, so a line repeated within the file is skipped too.
        if (first) trades = TradesWith(trade.code, 0, nullptr);
        if (std::find(trades.begin(), trades.end(), trade) != trades.end()) {
            result.skipped.push_back({candidate.line, candidate.text, "已有相同的交易"});
            continue;
        }
        trades.push_back(trade);
        if (FindOversell(trades)) {
            // The refused trade comes off again, or later lines would be checked against shares
            // that are never stored.
            trades.pop_back();
            result.skipped.push_back({candidate.line, candidate.text, "卖出数量超过持仓"});
            continue;
        }
        accepted.push_back(trade);
    }
    std::stable_sort(result.skipped.begin(), result.skipped.end(),
                     [](const SkippedLine& a, const SkippedLine& b) { return a.line < b.line; });
    if (accepted.empty()) return result;
    const std::optional<std::vector<std::int64_t>> ids = store_.AddAll(accepted);
    if (!ids) {
        result.saved = false;
        return result;
    }
    // Ids and trades are paired by index, so AddAll has to return one id for each trade, in the
    // order given.
    for (std::size_t i = 0; i < accepted.size(); ++i) Insert((*ids)[i], accepted[i]);
    result.added = static_cast<int>(accepted.size());
    return result;
}

bool PortfolioBook::SetToday(const std::string& today) {
    if (today == today_) return false;
    today_ = today;
    for (auto& [code, position] : positions_) Refigure(position);
    return true;
}

bool PortfolioBook::SetQuote(const std::string& code, double previousClose, double price) {
    lastQuotes_[code] = {previousClose, price};
    const auto found = positions_.find(code);
    if (found == positions_.end()) return false;
    Position& position = found->second;
    position.previousClose = previousClose;
    position.price = price;
    position.priced = true;
    Refigure(position);
    return true;
}

// Until a quote comes both prices are 0, and only the shares, the cost and a closed position's
// holding profit mean anything.
void PortfolioBook::Refigure(Position& position) const {
    position.figures =
        ComputeHolding(position.trades, today_, position.previousClose, position.price);
}

PortfolioTotals PortfolioBook::Totals() const {
    PortfolioTotals totals;
    for (const auto& [code, position] : positions_) {
        const HoldingFigures& figures = position.figures;
        // Without a price an open position's value is unknown; a closed one's
        // realised profit is not.
        if (position.priced) {
            totals.marketValue += figures.marketValue;
            totals.todayProfit += figures.todayProfit;
        }
        if (position.priced || figures.shares == 0) totals.totalProfit += figures.holdingProfit;
        if (figures.shares == 0) totals.closedProfit += figures.holdingProfit;
    }
    return totals;
}
