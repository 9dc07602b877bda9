// The public minute and money-flow services in their JSON shapes, read back
// and held against the quotes and the money flow of the same moment.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/text_utils.h"
#include "tests/market/test_market.h"
#include "tools/market/public_minutes.h"
#include "tools/market/public_money_flow.h"

namespace {

using Json = nlohmann::json;

// Parses the JSON of the Tencent and East Money minute services and of the East Money and Sina
// money-flow services, and checks their figures against quotes from the same shared model.
// Tencent's rows carry running totals and East Money's the trade of one minute, so the latter are
// summed up before the comparison. The flow tests check the sums inside an answer first and then
// its link to the turnover of the quote. An unknown stock has its own form in each service, tested
// as well.
constexpr const char* kMorning = "2026-12-16 10:15:37";
constexpr const char* kAfterClose = "2026-12-16 16:00:00";

// Takes the day of the fixed morning but a label of the caller's choice, so it also gives the
// minutes after 10:15 that the after-close tests need. The code must be in the market, since the
// result of Find() is dereferenced unchecked.
const MarketQuote QuoteAt(const char* code, int label) {
    const StockInfo& stock = *TestModel().Universe().Find(code);
    return TestModel().QuoteAtLabel(stock, TestModel().Day(stock, MomentOf(kMorning).ordinal),
                                    label);
}

}  // namespace

TEST(TencentMinutesTest, CumulativeRowsOfEveryMinuteSoFar) {
    struct Case {
        const char* code;
        const char* time;
        std::size_t rows;
        double sharesPerUnit;  // lots, or shares on STAR
    };
    // At 10:15:37 labels 0 to 45 have been reached, which makes 46 rows. A finished day has 242,
    // and before the opening auction there are none.
    for (const Case& c :
         {Case{"sh600519", kMorning, 46, 100}, Case{"sz300750", kAfterClose, 242, 100},
          Case{"sh688981", kAfterClose, 242, 1}, Case{"sh600000", "2026-12-16 09:20:00", 0, 100}}) {
        SCOPED_TRACE(std::string(c.code) + " " + c.time);
        const Json answer = Json::parse(TencentMinuteAnswer(TestModel(), c.code, MomentOf(c.time)));
        ASSERT_EQ(answer["code"], 0);
        const Json& stock = answer["data"][c.code];
        EXPECT_EQ(stock["data"]["date"], "20261216");
        const MarketQuote first = QuoteAt(c.code, 0);
        // Field 4 of the "qt" list is the previous close, sent as text with cents, hence a
        // tolerance of half a cent.
        EXPECT_NEAR(ParseDouble(stock["qt"][c.code][4].get<std::string>()), first.prevClose, 0.005);
        const Json& rows = stock["data"]["data"];
        ASSERT_EQ(rows.size(), c.rows);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            FieldList f;
            // A row is time, price, volume and amount, parted by blanks. The last two count from
            // the start of the day, so row k is compared directly with the quote at label k.
            ASSERT_EQ(f.Split(rows[k].get<std::string>(), ' '), 4) << rows[k];
            const std::string label = LabelText(static_cast<int>(k));
            // The time has no colon: label 45, "10:15", is written "1015".
            EXPECT_EQ(f[0], label.substr(0, 2) + label.substr(3)) << rows[k];
            const MarketQuote quote = QuoteAt(c.code, static_cast<int>(k));
            EXPECT_NEAR(ParseDouble(f[1]), quote.price, 0.005) << rows[k];
            // Volumes are whole lots, or single shares on STAR, so the product must match exactly.
            EXPECT_EQ(ParseDouble(f[2]) * c.sharesPerUnit, quote.volume) << rows[k];
            EXPECT_NEAR(ParseDouble(f[3]), quote.amount, 0.005) << rows[k];
        }
    }
    EXPECT_NE(Json::parse(TencentMinuteAnswer(TestModel(), "sh699999", MomentOf(kMorning)))["code"],
              0);
}

TEST(EastMoneyTrendsTest, ADayIs241MinuteRowsWithTheClosingAuctionAtTheEnd) {
    const Json answer =
        Json::parse(EastMoneyTrendsAnswer(TestModel(), "1.600519", MomentOf(kAfterClose)));
    const Json& data = answer["data"];
    const MarketQuote close = QuoteAt("sh600519", kMinuteCount - 1);
    EXPECT_EQ(data["code"], "600519");
    EXPECT_EQ(data["market"], 1);
    EXPECT_EQ(data["name"], GbkToUtf8(close.stock->name));
    EXPECT_NEAR(data["preClose"].get<double>(), close.prevClose, 1e-9);
    const Json& rows = data["trends"];
    // One row fewer than the 242 labels, because 13:00 has no row: rows[120] is 11:30 and
    // rows[121] is 13:01.
    ASSERT_EQ(rows.size(), 241u);
    // The price starts at the day's open and then carries each row's last price, since a row has
    // to open where the one before it ended.
    double volume = 0, amount = 0, price = close.open;
    for (const Json& row : rows) {
        FieldList f;
        ASSERT_EQ(f.Split(row.get<std::string>(), ','), 8) << row;
        const std::string time = f[0].substr(11);
        ASSERT_TRUE(f[0].starts_with("2026-12-16 ")) << row;
        EXPECT_NE(time, "13:00");
        const double open = ParseDouble(f[1]), last = ParseDouble(f[2]);
        EXPECT_NEAR(open, price, 0.005) << row;
        // Field 4 is the low and field 3 the high of the minute. Both must enclose its opening and
        // last price.
        EXPECT_LE(ParseDouble(f[4]), std::min(open, last)) << row;
        EXPECT_GE(ParseDouble(f[3]), std::max(open, last)) << row;
        // Orders are only collected in these minutes and matched at 15:00, so exactly these two
        // rows have no volume.
        const bool closingAuction = time == "14:58" || time == "14:59";
        EXPECT_EQ(ParseDouble(f[5]) == 0, closingAuction) << row;
        // Unlike Tencent's, this is the volume of one minute in lots. The sums must come before
        // the check of field 7, which is the day's average price up to and including this row.
        volume += ParseDouble(f[5]) * 100;
        amount += ParseDouble(f[6]);
        EXPECT_NEAR(ParseDouble(f[7]), amount / volume, 0.0005) << row;
        price = last;
    }
    EXPECT_EQ(rows[0].get<std::string>().substr(11, 5), "09:30");
    EXPECT_EQ(rows[121].get<std::string>().substr(11, 5), "13:01");
    EXPECT_EQ(rows[240].get<std::string>().substr(11, 5), "15:00");
    EXPECT_EQ(volume, close.volume);
    // The amounts of 241 rows are each rounded, and the small errors add up. The volumes are whole
    // numbers and need no tolerance.
    EXPECT_NEAR(amount, close.amount, 1);
    EXPECT_NEAR(price, close.price, 0.005);

    // During the day the rows end with the quote of the moment.
    const Json morning = Json::parse(
        EastMoneyTrendsAnswer(TestModel(), "1.600519", MomentOf(kMorning)))["data"]["trends"];
    // The row left out at 13:00 lies still ahead, so the count equals the 46 labels reached.
    ASSERT_EQ(morning.size(), 46u);
    FieldList f;
    f.Split(morning.back().get<std::string>(), ',');
    EXPECT_EQ(f[0], "2026-12-16 10:15");
    EXPECT_NEAR(ParseDouble(f[2]), QuoteAt("sh600519", 45).price, 0.005);
}

TEST(EastMoneyTrendsTest, TheSecidNamesTheMarketAndAnUnknownOneHasNoData) {
    // The same six digits name the Shanghai index under market 1 and a Shenzhen stock under market
    // 0.
    EXPECT_EQ(Json::parse(EastMoneyTrendsAnswer(TestModel(), "1.000001",
                                                MomentOf(kMorning)))["data"]["name"],
              "上证指数");
    EXPECT_EQ(Json::parse(EastMoneyTrendsAnswer(TestModel(), "0.000001",
                                                MomentOf(kMorning)))["data"]["market"],
              0);
    // Refused are a code the market lacks, a Shanghai code under Shenzhen's number, a trailing
    // character, an unknown market number, a missing one and an empty text. The "data" key must
    // still be there, holding null.
    for (const char* secid : {"1.699999", "0.600000", "1.000001x", "2.600000", "600000", ""}) {
        const Json answer =
            Json::parse(EastMoneyTrendsAnswer(TestModel(), secid, MomentOf(kMorning)));
        EXPECT_TRUE(answer.contains("data") && answer["data"].is_null()) << secid;
    }
}

TEST(EastMoneyFlowTest, FiguresKeepTheInvariantsAndMatchTheFundFlowRecord) {
    const MarketMoment moment = MomentOf(kMorning);
    for (const char* code : {"sh600000", "sz000001", "sz300750", "sh688981"}) {
        SCOPED_TRACE(code);
        // The second letter tells "sh" from "sz", and code + 2 skips the prefix.
        const std::string secid = (code[1] == 'h' ? "1." : "0.") + std::string(code + 2);
        const Json data = Json::parse(EastMoneyFlowAnswer(TestModel(), secid, "", moment))["data"];
        auto f = [&data](int n) { return data["f" + std::to_string(n)].get<double>(); };
        EXPECT_EQ(data["f57"], code + 2);
        // The fields come in threes of inflow, outflow and net: f135, f136, f137 and so on up to
        // f147, f148, f149.
        for (int group = 135; group <= 147; group += 3)
            EXPECT_EQ(f(group) - f(group + 1), f(group + 2));
        // The first group is the sum of the next two, so main inflow f135 is f138 plus f141.
        EXPECT_EQ(f(135), f(138) + f(141));
        EXPECT_EQ(f(136), f(139) + f(142));
        // What one group buys on balance the others sell, so the net figures cancel out.
        EXPECT_EQ(f(137) + f(146) + f(149), 0);
        const MarketQuote quote = TestModel().Quote(*TestModel().Universe().Find(code), moment);
        const MarketMoneyFlow flow = FlowOf(quote, moment.ordinal);
        // With nothing but zeros the sums above would hold as well, so a real net flow is
        // required.
        EXPECT_NE(f(137), 0);
        EXPECT_EQ(f(137), flow.MainNet());
        // In and out of the main group and the two remaining ones make up the turnover. f138 to
        // f142 are left out because f135 and f136 already contain them. Rounding of the six
        // figures explains the tolerance.
        EXPECT_NEAR(f(135) + f(136) + f(144) + f(145) + f(147) + f(148), quote.amount, 4);
    }
    const Json some = Json::parse(
        EastMoneyFlowAnswer(TestModel(), "1.600000", "f57,f58,f137,f999", moment))["data"];
    // Four fields were asked for, and the unknown f999 is dropped without failing the rest.
    EXPECT_EQ(some.size(), 3u);
    EXPECT_EQ(some["f58"], GbkToUtf8(TestModel().Universe().Find("sh600000")->name));
    EXPECT_TRUE(
        Json::parse(EastMoneyFlowAnswer(TestModel(), "1.699999", "", moment))["data"].is_null());
}

TEST(SinaFlowTest, QuotedFiguresOfOtherOrderSizesThatAddUp) {
    const MarketMoment moment = MomentOf(kMorning);
    const Json answer = Json::parse(SinaFlowAnswer(TestModel(), "sh600519", moment));
    // Sina sends its numbers as quoted strings, so the type is checked before the text is turned
    // into a number.
    auto figure = [&answer](const std::string& key) {
        EXPECT_TRUE(answer[key].is_string()) << key;
        return ParseDouble(answer[key].get<std::string>());
    };
    const MarketQuote quote = TestModel().Quote(*TestModel().Universe().Find("sh600519"), moment);
    double net = 0, turnover = 0;
    for (int size = 0; size < 4; ++size) {
        const std::string r = "r" + std::to_string(size);
        net += figure(r + "_in") - figure(r + "_out");
        turnover += figure(r);
        // Each class also holds trade that counts as neither inflow nor outflow, so its total
        // exceeds the two together.
        EXPECT_GT(figure(r), figure(r + "_in") + figure(r + "_out")) << r;
    }
    // Inflow less outflow over the four classes must give the stated net exactly.
    EXPECT_EQ(figure("netamount"), net);
    EXPECT_NE(net, 0);
    EXPECT_NEAR(turnover, quote.amount, 10);
    EXPECT_NEAR(figure("trade"), quote.price, 1e-4);
    // Sina's limits put other figures in each class than East Money's.
    const Json east = Json::parse(EastMoneyFlowAnswer(TestModel(), "1.600519", "", moment))["data"];
    EXPECT_NE(figure("r0_in"), east["f138"].get<double>());
    // For an unknown stock the whole body is the bare word null, not an object with empty data as
    // at East Money.
    EXPECT_EQ(SinaFlowAnswer(TestModel(), "sh699999", moment), "null");
}
