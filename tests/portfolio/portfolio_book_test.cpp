// The book of trades: what it refuses before writing, what an import skips,
// and the figures and totals at the last prices.
#include "portfolio/portfolio_book.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace {

constexpr std::time_t kNow = 1710469230;  // 2024-03-15 10:20:30 China time

Trade Make(const char* code, const char* date, const char* time, TradeSide side, double price,
           std::int64_t quantity, double fee = 5) {
    return {code, date, time, side, price, quantity, fee};
}

// This pair leaves 1000 - 600 = 400 shares. The buy is dated the day before kNow and the sale on
// its day, which is what splits them in the day's profit.
const Trade kBuy = Make("sh600000", "2024-03-14", "10:00:00", TradeSide::Buy, 10, 1000);
const Trade kSell = Make("sh600000", "2024-03-15", "10:00:00", TradeSide::Sell, 11, 600);

// Changes go by id, but the tests know trades by value, so this looks the id up through the
// parallel lists trades and ids. The code must have a position, as the pointer is used unchecked;
// a trade that is not in it gives 0.
std::int64_t IdOf(const PortfolioBook& book, const Trade& trade) {
    const Position& position = *book.PositionOf(trade.code);
    for (std::size_t i = 0; i < position.trades.size(); ++i) {
        if (position.trades[i] == trade) return position.ids[i];
    }
    return 0;
}

}  // namespace

// Each test gets a fresh book in its own folder. The folder is declared first, so the book is
// destroyed before it.
class PortfolioBookTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(book_.Open(Path(), kNow), StoreState::Ready); }
    std::string Path() const { return folder_ / "portfolio.db"; }

    TempFolder folder_;
    PortfolioBook book_;
};

TEST_F(PortfolioBookTest, ChangesThatWouldOversellAreRefusedAndNothingIsWritten) {
    ASSERT_EQ(book_.Add(kBuy).fault, TradeFault::None);
    ASSERT_EQ(book_.Add(kSell).fault, TradeFault::None);
    EXPECT_EQ(book_.SharesHeld("sh600000"), 400);

    Trade more = kSell;
    more.time = "14:00:00";
    // One share more than the 400 left after both trades, the smallest sale that must be refused.
    more.quantity = 401;
    const TradeChange refused = book_.Add(more);
    EXPECT_EQ(refused.fault, TradeFault::Oversold);
    EXPECT_EQ(refused.oversell.held, 400);
    // A second sale of 600 would also exceed the 400 left, so this shows that a repeat is reported
    // as such before the oversell rule is applied.
    EXPECT_EQ(book_.Add(kSell).fault, TradeFault::Duplicate);

    // The buy that the sell needs can neither go nor shrink below it.
    EXPECT_EQ(book_.Remove(IdOf(book_, kBuy)).fault, TradeFault::Oversold);
    Trade smaller = kBuy;
    // The stored sale needs 600 shares: 599 fails by one, while 600 below passes and leaves
    // exactly zero.
    smaller.quantity = 599;
    EXPECT_EQ(book_.Replace(IdOf(book_, kBuy), smaller).fault, TradeFault::Oversold);
    EXPECT_EQ(book_.Remove(12345).fault, TradeFault::NotFound);

    smaller.quantity = 600;
    ASSERT_EQ(book_.Replace(IdOf(book_, kBuy), smaller).fault, TradeFault::None);
    // The sale has to go first, since removing the buy while the sale stands is an oversell. The
    // buy is then looked up by its replaced values.
    ASSERT_EQ(book_.Remove(IdOf(book_, kSell)).fault, TradeFault::None);
    ASSERT_EQ(book_.Remove(IdOf(book_, smaller)).fault, TradeFault::None);
    // A position ends with its last trade; it does not stay behind with zero shares.
    EXPECT_EQ(book_.PositionOf("sh600000"), nullptr);

    ASSERT_EQ(book_.Add(kBuy).fault, TradeFault::None);
    PortfolioBook reopened;
    // A second book on the same path, while the first is still open, sees what was saved: just the
    // last buy, with nothing left of the refused or removed trades.
    reopened.Open(Path(), kNow);
    EXPECT_EQ(reopened.AllTrades(), std::vector<Trade>{kBuy});
}

TEST_F(PortfolioBookTest, AnImportSkipsRepeatsAndOversellsInTimeOrder) {
    ASSERT_EQ(book_.Add(kBuy).fault, TradeFault::None);
    // Lines out of time order: the buy of line 3 makes the sell of line 2 fit.
    const std::string csv =
        "代码,日期,时间,买卖,价格,数量,费用\n"
        "sz000001,2024-03-15,11:00:00,卖出,9,300,5\n"
        "sz000001,2024-03-15,10:00:00,买入,8,300,5\n"
        "sh600000,2024-03-14,10:00:00,买入,10,1000,5\n"
        "sh600000,2024-03-15,10:00:00,卖出,11,1001,5\n"
        "sz000001,2024-03-15,10:00:00,买入,8,300,5\n"
        "oops\n";
    const TradeImport imported = book_.Import(csv);
    EXPECT_TRUE(imported.saved);
    EXPECT_EQ(imported.added, 2);
    std::vector<std::pair<int, std::string>> skipped;
    // The reasons come from different checks, reading and booking, yet the list is expected in
    // order of line number.
    for (const SkippedLine& line : imported.skipped) skipped.emplace_back(line.line, line.why);
    EXPECT_EQ(skipped, (std::vector<std::pair<int, std::string>>{{4, "已有相同的交易"},
                                                                 {5, "卖出数量超过持仓"},
                                                                 {6, "已有相同的交易"},
                                                                 {7, "不足7项"}}));
    EXPECT_EQ(book_.SharesHeld("sz000001"), 0);
    EXPECT_EQ(book_.Import(csv).added, 0);  // the same file again adds nothing
}

TEST_F(PortfolioBookTest, FiguresAndTotalsFollowThePrices) {
    ASSERT_EQ(book_.Add(kBuy).fault, TradeFault::None);
    ASSERT_EQ(book_.Add(kSell).fault, TradeFault::None);
    // A round trip finished before today: 100 * (9 - 8) less two fees of 5 is a profit of 90,
    // which stays in the totals though no shares are left.
    const Trade closedBuy = Make("sz000001", "2024-03-01", "10:00:00", TradeSide::Buy, 8, 100);
    const Trade closedSell = Make("sz000001", "2024-03-05", "10:00:00", TradeSide::Sell, 9, 100);
    ASSERT_EQ(book_.Add(closedBuy).fault, TradeFault::None);
    ASSERT_EQ(book_.Add(closedSell).fault, TradeFault::None);
    ASSERT_EQ(book_.Add(Make("sh600036", "2024-03-15", "10:00:00", TradeSide::Buy, 30, 100)).fault,
              TradeFault::None);

    // No prices yet: only the closed position's realised profit is known.
    EXPECT_EQ(book_.Totals(), (PortfolioTotals{0, 0, 100 - 10, 100 - 10}));
    // The result says whether a position took the price. The quote is kept all the same: the buy
    // added next is valued at 5.5 without another SetQuote, giving 100 * 0.5 - 5 = 45.
    EXPECT_FALSE(book_.SetQuote("sh601398", 5, 5.5));  // no position yet
    ASSERT_EQ(book_.Add(Make("sh601398", "2024-03-15", "10:00:00", TradeSide::Buy, 5, 100)).fault,
              TradeFault::None);
    EXPECT_NEAR(book_.PositionOf("sh601398")->figures.holdingProfit, 50 - 5, 1e-9);
    // Taken out again so that its value does not enter the totals checked below.
    ASSERT_EQ(book_.Remove(IdOf(book_, book_.PositionOf("sh601398")->trades[0])).fault,
              TradeFault::None);
    ASSERT_TRUE(book_.SetQuote("sh600000", 10.5, 10.8));
    // sh600000: 400 shares, money in 10005 - (6600 - 5) = 3410.
    const HoldingFigures& figures = book_.PositionOf("sh600000")->figures;
    EXPECT_EQ(figures.shares, 400);
    EXPECT_NEAR(figures.cost, 3410 / 400.0, 1e-9);
    EXPECT_NEAR(figures.holdingProfit, 4320 - 3410, 1e-9);
    // The 1000 shares held overnight gain 10.8 - 10.5 = 0.3 each, and the 600 sold at 11 add 0.5
    // each over the previous close, less the fee: 300 + 300 - 5 = 595.
    EXPECT_NEAR(figures.todayProfit, 1000 * 0.3 + 600 * 0.5 - 5, 1e-9);
    const PortfolioTotals totals = book_.Totals();
    // The value is 400 * 10.8 alone: sh600036 is held but has no price yet, so it adds nothing to
    // the value or to the profit of 910 + 90.
    EXPECT_NEAR(totals.marketValue, 4320, 1e-9);
    EXPECT_NEAR(totals.totalProfit, 910 + 90, 1e-9);

    // On the next day the sale is no longer today's.
    book_.SetToday("2024-03-16");
    // Changing the day recomputes the figures from the quote already set. The 400 shares left now
    // all count as held from before: 400 * (10.8 - 10.5) = 120.
    EXPECT_NEAR(book_.PositionOf("sh600000")->figures.todayProfit, 400 * 0.3, 1e-9);
}
