// The synthetic market: its stocks, its calendar and the consistency of its prices.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/gbk_text.h"
#include "quotes/stock_directory.h"
#include "tests/support/temp_folder.h"
#include "tools/market/price_model.h"

namespace {

// Checks the synthetic market from the ground up: the stock list made from a seed, the directory
// text written from it, the mapping of a clock time to a trading day and minute, and the quotes
// computed from both. One universe of seed 7 serves the tests, and the price tests each put a
// PriceModel on top of it. Times are written as text and turned into seconds by At(), which
// unwraps the parse result and so takes valid times only. A quote is then a function of a stock
// and the moment MomentAt() derives from those seconds.
LocalSeconds At(const char* text) {
    return ParseMarketTime(text).value();
}

// Built at the first call and kept until the program ends, so references to its stocks stay valid
// across tests and the market of several thousand stocks is made just once.
const StockUniverse& Market() {
    static const StockUniverse universe(7);
    return universe;
}

}  // namespace

// Walks the list once, gathering names and industries on the way, and judges the totals after the
// loop.
TEST(StockUniverseTest, HoldsTheWholeMarketInTheRealCodeRanges) {
    const auto& stocks = Market().Stocks();
    EXPECT_GT(stocks.size(), 5200u);
    EXPECT_LT(stocks.size(), 5600u);
    ASSERT_EQ(stocks[0].code, "sh000001");
    EXPECT_EQ(GbkToUtf8(stocks[0].name), "上证指数");
    EXPECT_EQ(GbkToUtf8(Market().Find("sz399001")->name), "深证成指");
    EXPECT_EQ(GbkToUtf8(Market().Find("sz399006")->name), "创业板指");

    std::set<std::string> names, industries;
    int specialTreatment = 0, trailByteNames = 0;
    for (const StockInfo& stock : stocks) {
        // insert() reports false for a name seen before. This stands before the index check, so an
        // index may not share a name with a stock either.
        EXPECT_TRUE(names.insert(stock.name).second) << stock.code;
        // An index has a code outside the stock ranges, "sh000001" for example, and would fail the
        // checks below.
        if (stock.index) continue;
        industries.insert(stock.industry);
        // Leading zeros vanish in the number: "sz000001" gives 1, which is why the Shenzhen main
        // board is tested as 1 to 3999.
        const int number = std::stoi(stock.code.substr(2));
        const bool shanghai = stock.code.starts_with("sh");
        EXPECT_TRUE(shanghai
                        ? (number >= 600000 && number <= 605999) ||
                              (number >= 688000 && number <= 689999)
                        : (number >= 1 && number <= 3999) || (number >= 300001 && number <= 301999))
            << stock.code;
        // The exchanges' daily limits: ChiNext (30xxxx) and STAR (688xxx) 20 %,
        // the main boards 10 %.
        const std::map<std::string, double> kBoardLimits = {
            {"sh60", 0.1}, {"sh68", 0.2}, {"sz00", 0.1}, {"sz30", 0.2}};
        // The first four characters pick the board: "sz300750" gives "sz30" and so 0.2. at()
        // throws for a prefix that is not in the table, which fails the test.
        EXPECT_DOUBLE_EQ(stock.limit, kBoardLimits.at(stock.code.substr(0, 4))) << stock.code;
        if (GbkFind(stock.name, "ST") != std::string::npos) ++specialTreatment;
        // A byte-wise search finds "S" or "T" inside a double-byte character.
        const bool byteHit =
            stock.name.find('S') != std::string::npos || stock.name.find('T') != std::string::npos;
        // The second byte of a GBK character can equal an ASCII letter. Such a name has the byte
        // of "S" or "T" but neither letter as a character, and the market must hold at least ten
        // of them.
        if (byteHit && !GbkContains(stock.name, "S") && !GbkContains(stock.name, "T"))
            ++trailByteNames;
    }
    EXPECT_GE(specialTreatment, 24);
    EXPECT_LE(specialTreatment, 100);
    EXPECT_GE(trailByteNames, 10);
    // Equal counts mean that the market's own list of industries has no entry without a stock.
    EXPECT_EQ(industries.size(), Market().Industries().size());
    EXPECT_GE(industries.size(), 75u);
    EXPECT_LE(industries.size(), 85u);
    EXPECT_EQ(industries.count(""), 0u);
}

TEST(StockUniverseTest, IsAFunctionOfTheSeed) {
    const StockUniverse again(7), other(8);
    // Has to stop the test on a difference, as the next line reads index 1000 of both lists.
    ASSERT_EQ(again.Stocks().size(), Market().Stocks().size());
    EXPECT_EQ(again.Stocks()[1000].name, Market().Stocks()[1000].name);
    EXPECT_NE(other.Find("sh600000")->name, Market().Find("sh600000")->name);
}

// Writes the market as directory text, loads it with the program's StockDirectory and compares the
// entries with the universe they came from.
TEST(StockUniverseTest, DirectoryFileLoadsIntoTheStockDirectory) {
    const TempFolder folder;
    const std::string text = DirectoryText(Market());
    // "SH000001" and the tab are nine bytes, so the tenth is the first byte of the name: half of a
    // double-byte character, compared as a raw byte.
    EXPECT_EQ(text.substr(0, 10), "SH000001\t" + Market().Stocks()[0].name.substr(0, 1));
    EXPECT_TRUE(text.ends_with("\t\r\n"));
    StockDirectory directory;
    ASSERT_EQ(directory.Load(folder.Write("gpid.dat", text)),
              static_cast<int>(Market().Stocks().size()));
    // The lookup takes the bare six digits, and the entry found carries the prefix.
    const DirectoryEntry* bank = directory.Find("600000");
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->code, "sh600000");
    EXPECT_EQ(bank->name, Market().Find("sh600000")->name);
    EXPECT_EQ(bank->industry, Market().Find("sh600000")->industry);
    EXPECT_EQ(directory.Industries().count, static_cast<int>(Market().Industries().size()));
    // The digits 000001 belong to both the Shanghai index and a Shenzhen stock. The record must
    // reach the stock alone, hence a result of 1 and the lookup with "sz".
    EXPECT_EQ(directory.ApplyMainForceRecord("000001", "1"), 1);
    EXPECT_EQ(directory.MainForceNet(*directory.Find("sz000001")), "1");
}

TEST(MarketTimeTest, ReadsOnlyWholeValidTimes) {
    EXPECT_TRUE(ParseMarketTime("2026-12-16 10:15:37"));
    // The refused texts are an empty one, a date without time, a day February lacks, hour 24, a
    // trailing character and another date order.
    for (const char* bad : {"", "2026-12-16", "2026-02-30 10:00:00", "2026-12-16 24:00:00",
                            "2026-12-16 10:15:37x", "16.12.2026 10:15:37"})
        EXPECT_FALSE(ParseMarketTime(bad)) << bad;
    EXPECT_EQ(FormatDateTime(At("2026-12-16 10:15:37")), "2026-12-16 10:15:37");
}

TEST(MarketTimeTest, PlacesAMomentInTheTradingDay) {
    // lastLabel is the index of the latest minute reached, or one of two special values around the
    // opening auction. quoteTime is the time a quote shows, which stands still while there is no
    // trade.
    struct Case {
        const char* time;
        int lastLabel;
        const char* quoteTime;
        const char* date;
    };
    // Label 0 is 09:30, so 10:15 is 45 and 11:30 is 120. The afternoon goes on with 121 at 13:00
    // and ends with 121 + 120 = 241 at 15:00. At 12:10 the quote still shows 11:30:00.
    const Case cases[] = {
        {"2026-12-16 09:24:59", MarketMoment::kBeforeAuction, "09:24:59", "2026-12-16"},
        {"2026-12-16 09:25:00", MarketMoment::kAfterAuction, "09:25:00", "2026-12-16"},
        {"2026-12-16 09:30:00", 0, "09:30:00", "2026-12-16"},
        {"2026-12-16 10:15:37", 45, "10:15:37", "2026-12-16"},
        {"2026-12-16 11:30:00", 120, "11:30:00", "2026-12-16"},
        {"2026-12-16 12:10:00", 120, "11:30:00", "2026-12-16"},
        {"2026-12-16 13:00:05", 121, "13:00:05", "2026-12-16"},
        {"2026-12-16 15:00:00", 241, "15:00:00", "2026-12-16"},
        {"2026-12-16 22:02:11", 241, "15:00:00", "2026-12-16"},
        {"2026-12-19 10:00:00", 241, "15:00:00", "2026-12-18"},  // Saturday: Friday's close
        {"2026-12-20 08:00:00", 241, "15:00:00", "2026-12-18"},
    };
    for (const Case& c : cases) {
        const MarketMoment moment = MomentAt(At(c.time));
        EXPECT_EQ(moment.lastLabel, c.lastLabel) << c.time;
        EXPECT_EQ(moment.timeText, c.quoteTime) << c.time;
        EXPECT_EQ(moment.date, c.date) << c.time;
    }
    EXPECT_EQ(LabelText(0), "09:30");
    EXPECT_EQ(LabelText(120), "11:30");
    EXPECT_EQ(LabelText(121), "13:00");
    EXPECT_EQ(LabelText(kMinuteCount - 1), "15:00");
    // Monday follows Friday directly.
    EXPECT_EQ(MomentAt(At("2026-12-21 10:00:00")).ordinal,
              MomentAt(At("2026-12-18 10:00:00")).ordinal + 1);
}

TEST(MarketClockTest, FixedRunningAndLocal) {
    EXPECT_EQ(MarketClock::Fixed(At("2026-12-16 10:15:37")).Now(), At("2026-12-16 10:15:37"));
    const MarketClock running = MarketClock::Running(At("2026-12-16 10:15:37"), 60);
    // A running clock moves on between its creation and this reading, so only a lower bound holds.
    EXPECT_GE(running.Now(), At("2026-12-16 10:15:37"));
    // The two readings may fall on either side of a full second.
    EXPECT_LE(std::llabs(MarketClock().Now() - LocalNow()), 1);
}

TEST(PriceModelTest, QuotesAreConsistentThroughTheDay) {
    const PriceModel model(Market());
    // The times must ascend, because the volume of each is compared with the one before.
    const char* times[] = {"2026-12-16 09:27:00", "2026-12-16 09:30:00", "2026-12-16 10:15:37",
                           "2026-12-16 12:10:00", "2026-12-16 14:59:00", "2026-12-16 15:30:00"};
    // Every 37th stock, about 140 to 150 of them, keeps the run short while still crossing the
    // boards.
    for (std::size_t i = 0; i < Market().Stocks().size(); i += 37) {
        const StockInfo& stock = Market().Stocks()[i];
        double lastVolume = 0;
        for (const char* time : times) {
            const MarketQuote q = model.Quote(stock, MomentAt(At(time)));
            SCOPED_TRACE(stock.code + " " + time);
            ASSERT_GT(q.prevClose, 0);
            EXPECT_LE(q.low, q.price);
            EXPECT_LE(q.price, q.high);
            EXPECT_LE(q.low, q.open);
            EXPECT_LE(q.open, q.high);
            EXPECT_GE(q.volume, lastVolume);
            lastVolume = q.volume;
            if (stock.index) continue;
            // The limit price is rounded to a cent: 10.05 with 10 % gives 11.055, which may be
            // quoted as 11.06, half a cent above the exact product.
            EXPECT_LE(q.high, q.prevClose * (1 + stock.limit) + 0.0051);
            EXPECT_GE(q.low, q.prevClose * (1 - stock.limit) - 0.0051);
            // Shares bought at prices between low and high must average between them. This needs a
            // volume above zero, which the first time, after the opening auction, has to provide.
            const double average = q.amount / q.volume;
            EXPECT_GE(average, q.low - 1e-9);
            EXPECT_LE(average, q.high + 1e-9);
            for (std::size_t level = 0; level < 5; ++level) {
                const double bid = q.bids[level].price, ask = q.asks[level].price;
                // A price of 0 marks an empty level, which has no order to keep.
                EXPECT_TRUE(bid == 0 || bid <= q.price + 1e-9) << level;
                // Sellers queue at limit-down.
                EXPECT_TRUE(ask == 0 || ask > q.price || q.price == q.limitDown) << level;
                // Bids fall and asks rise away from the price. The test for level 0 comes first,
                // so that level - 1 is never computed for it.
                EXPECT_TRUE(level == 0 || bid == 0 || bid < q.bids[level - 1].price) << level;
                EXPECT_TRUE(level == 0 || ask == 0 || ask > q.asks[level - 1].price) << level;
                EXPECT_EQ(q.bids[level].volume % 100, 0);
            }
        }
    }
}

TEST(PriceModelTest, BeforeTheAuctionOnlyThePreviousCloseIsKnown) {
    const PriceModel model(Market());
    // At 09:00 no order has been matched, so the day's figures are zero rather than copies of the
    // previous close.
    const MarketQuote q =
        model.Quote(*Market().Find("sh600000"), MomentAt(At("2026-12-16 09:00:00")));
    EXPECT_GT(q.prevClose, 0);
    EXPECT_EQ(q.price, 0);
    EXPECT_EQ(q.open, 0);
    EXPECT_EQ(q.high, 0);
    EXPECT_EQ(q.volume, 0);
    EXPECT_EQ(q.bids[0].price, 0);
}

TEST(PriceModelTest, EachDayClosesWhereTheNextOneStarts) {
    const PriceModel model(Market());
    for (const char* code : {"sh600000", "sz300750", "sh688981", "sh000001"}) {
        const StockInfo& stock = *Market().Find(code);
        // Across a weekend, across the anchor day of the walk, and far before it.
        for (const auto& [day, next] :
             {std::pair{"2026-12-18", "2026-12-21"}, std::pair{"2025-01-01", "2025-01-02"},
              std::pair{"2025-01-02", "2025-01-03"}, std::pair{"2021-03-04", "2021-03-05"}}) {
            // The joined text is a temporary that lives until the end of this statement, long
            // enough for At() to read it through c_str().
            const MarketQuote close =
                model.Quote(stock, MomentAt(At((std::string(day) + " 15:00:00").c_str())));
            const MarketQuote open =
                model.Quote(stock, MomentAt(At((std::string(next) + " 09:31:00").c_str())));
            // The previous close must be the very price the day before ended with, not one
            // computed again and rounded differently, so there is no tolerance in cents.
            EXPECT_DOUBLE_EQ(close.price, open.prevClose) << code << " " << day;
        }
    }
}
