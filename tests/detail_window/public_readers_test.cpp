// The readers of the public minute and money-flow services on the answers
// captured from them, on shapes that carry no figures, and the market prefix
// of East Money's addresses. Whole days from the simulator are read in
// public_fetcher_test.cpp.
#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "detail_window/public_flow_reader.h"
#include "detail_window/public_minutes_reader.h"
#include "detail_window/public_services.h"

namespace {

// rows and quote are pasted in as raw JSON elements, so they bring their own quotation marks and
// commas, and an empty rows gives an empty array. The code is the key twice: once for the minutes
// and once inside qt.
std::string TencentAnswer(const std::string& code, const std::string& rows,
                          const std::string& quote) {
    return R"({"code":0,"msg":"","data":{")" + code + R"(":{"data":{"data":[)" + rows +
           R"(],"date":"20260522"},"qt":{")" + code + R"(":[)" + quote + "]}}}}";
}

// six is the code without its market prefix. The reader compares it with the code it was asked
// for, which lets a test pass off another stock's day.
std::string TrendsAnswer(const std::string& six, const std::string& rows) {
    return R"({"rc":0,"rt":10,"data":{"code":")" + six +
           R"(","market":1,"name":"浦发银行","preClose":21.5,"trends":[)" + rows + "]}}";
}

// The result refers into day, so day must outlive it. On a day without slots at() throws, which is
// why callers assert a successful read first.
const StockQuote& Slot(const MinuteSeries& day, const std::string& label) {
    return day.slots.at(static_cast<std::size_t>(day.SlotOf(label)));
}

// An answer captured from East Money for 600000, fields f57 to f149.
const char* const kEastMoneyFlow =
    R"({"rc":0,"rt":4,"data":{"f57":"600000","f58":"浦发银行","f135":129358320.0,)"
    R"("f136":129068671.0,"f137":289649.0,"f138":38749279.0,"f139":51406071.0,)"
    R"("f140":-12656792.0,"f141":90609041.0,"f142":77662600.0,"f143":12946441.0,)"
    R"("f144":99927841.0,"f145":109458394.0,"f146":-9530553.0,"f147":88260797.0,)"
    R"("f148":79019893.0,"f149":9240904.0}})";

}  // namespace

TEST(PublicMinutesTest, TencentRowsInLotsExceptWhereTheyCountShares) {
    struct Case {
        const char* code;
        const char* rows;
        // Tencent's rows carry running totals, so the second volume includes the first: 2715 lots
        // are 271,500 shares, not 1715 plus 2715 lots.
        double firstVolume, secondVolume;  // shares
    };
    // 11.47 x 1715 lots x 100 = 1,967,105 yuan: lots. 50.00 x 1000 = 50,000: STAR's shares.
    const Case cases[] = {
        {"sh600519", R"("0930 11.47 1715 1967105.00","0931 11.50 2715 3117105.00")", 171500,
         271500},
        {"sh688981", R"("0930 50.00 1000 50000.00","0931 50.10 1500 75050.00")", 1000, 1500},
        // An index's amount over its volume is no price: lots.
        {"sh000001", R"("0930 3300.12 150000 2000000000.00","0931 3301.00 250000 3000000000.00")",
         15000000, 25000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MinuteSeries day;
        // Skipping two characters drops the market prefix. Counted from 0, field 4 is the previous
        // close and field 5 the open.
        const std::string quote =
            R"("1","贵州茅台",")" + std::string(c.code + 2) + R"(","11.50","11.40","11.45","2715")";
        ASSERT_EQ(ReadTencentMinutes(TencentAnswer(c.code, c.rows, quote), c.code, day),
                  ServiceAnswer::Read);
        const StockQuote& first = Slot(day, "09:30");
        const StockQuote& second = Slot(day, "09:31");
        EXPECT_EQ(first.volume, c.firstVolume);
        EXPECT_EQ(second.volume, c.secondVolume);
        // The answer is UTF-8, but quotes hold their names in GBK, so the reader has to convert.
        EXPECT_EQ(first.name, Gbk("贵州茅台"));
        EXPECT_EQ(first.prevClose, 11.40);
        EXPECT_EQ(first.updateCount, 1);
        // An updateCount of 0 marks a slot that no row has filled.
        EXPECT_EQ(Slot(day, "09:32").updateCount, 0);
    }
    MinuteSeries day;
    // The prices run 11.47, 11.50, 11.41, so the last minute sets a new low while the high stays
    // with the minute before it.
    ReadTencentMinutes(TencentAnswer("sh600519",
                                     R"("0930 11.47 1715 1967105.00","0931 11.50 2715 3117105.00",)"
                                     R"("0932 11.41 2800 3214105.00")",
                                     R"("1","贵州茅台","600519","11.50","11.40","11.45")"),
                       "sh600519", day);
    // The open from qt; the day's high and low so far.
    const StockQuote& last = Slot(day, "09:32");
    EXPECT_EQ(last.open, 11.45);
    EXPECT_EQ(last.high, 11.50);
    EXPECT_EQ(last.low, 11.41);
    // The high runs only up to its own minute: 09:30 must not know of the 11.50 that came at
    // 09:31.
    EXPECT_EQ(Slot(day, "09:30").high, 11.47);
    // The amount is a running total as well and is taken over as it stands; adding the rows up
    // would count the earlier trades again.
    EXPECT_EQ(last.amount, 3214105.00);
    EXPECT_EQ(last.price, 11.41);
}

TEST(PublicMinutesTest, EastMoneyMinutesAddUpAndTheBreakTradesNothing) {
    // The captured 09:30 row (21.90 x 99778 lots x 100 = 218,513,820), an
    // opening-auction row that fills no slot, no 13:00 row, and the closing
    // auction's quiet minutes.
    const std::string rows =
        R"("2025-05-13 09:25,21.80,21.80,21.80,21.80,100,218000.00,21.800",)"
        R"("2025-05-13 09:30,21.90,21.90,21.90,21.90,99778,218513820.00,21.900",)"
        R"("2025-05-13 11:30,21.95,22.00,22.05,21.85,1000,2200000.00,21.905",)"
        R"("2025-05-13 13:01,22.00,22.10,22.20,22.00,500,1105000.00,21.910",)"
        R"("2025-05-13 14:58,22.10,22.10,22.10,22.10,0,0.00,21.910",)"
        R"("2025-05-13 14:59,22.10,22.10,22.10,22.10,0,0.00,21.910",)"
        R"("2025-05-13 15:00,22.10,22.12,22.12,22.12,300,663600.00,21.911")";
    // East Money's rows hold single minutes: time, open, close, high, low, lots, amount and
    // average. The reader has to sum them to get the running totals that a slot carries.
    MinuteSeries day;
    ASSERT_EQ(ReadEastMoneyTrends(TrendsAnswer("600000", rows), "sh600000", day),
              ServiceAnswer::Read);
    const StockQuote& open = Slot(day, "09:30");
    // The 09:25 auction has no slot of its own, so its 100 lots go into 09:30: 99,778 lots are
    // 9,977,800 shares, plus 10,000.
    EXPECT_EQ(open.volume, 9977800 + 10000);
    EXPECT_EQ(open.amount, 218513820.00 + 218000.00);
    // The day opens at the auction's price of 21.80, not at the 21.90 of the first minute with a
    // slot.
    EXPECT_EQ(open.open, 21.80);
    EXPECT_EQ(open.prevClose, 21.5);
    EXPECT_EQ(open.name, Gbk("浦发银行"));

    const StockQuote& noon = Slot(day, "11:30");
    const StockQuote& restart = Slot(day, "13:00");
    // The missing 13:00 is filled from 11:30 because a later afternoon row exists. It repeats the
    // totals and the price, so the break adds no trade.
    EXPECT_EQ(restart.updateCount, 1);
    EXPECT_EQ(restart.volume, noon.volume);
    EXPECT_EQ(restart.price, noon.price);
    // The 500 lots of 13:01 are 50,000 shares on top of the total at noon.
    EXPECT_EQ(Slot(day, "13:01").volume, noon.volume + 50000);
    EXPECT_EQ(Slot(day, "13:01").high, 22.20);
    // A minute without trades still carries the day's totals forward; it does not fall back to 0.
    EXPECT_EQ(Slot(day, "14:59").volume, Slot(day, "13:01").volume);
    EXPECT_EQ(Slot(day, "14:59").amount, Slot(day, "13:01").amount);
    EXPECT_EQ(Slot(day, "15:00").volume, Slot(day, "13:01").volume + 30000);
    // The auction's 21.80 is still the day's low at the close, though the minute itself never went
    // below 22.12.
    EXPECT_EQ(Slot(day, "15:00").low, 21.80);
    // Only the midday break is bridged. A gap inside a session stays empty, even with filled slots
    // on both sides.
    EXPECT_EQ(Slot(day, "10:00").updateCount, 0);

    // Without an afternoon, 13:00 stays empty.
    MinuteSeries morning;
    // With 11:30 as the only row, nothing shows that the afternoon has begun, so there is no
    // reason to fill 13:00.
    ReadEastMoneyTrends(
        TrendsAnswer("600000", R"("2025-05-13 11:30,21.95,22.00,22.05,21.85,1000,2200000.00,22")"),
        "sh600000", morning);
    EXPECT_EQ(Slot(morning, "13:00").updateCount, 0);
}

TEST(PublicMinutesTest, AnswersWithoutMinutesLeaveTheDayAsItWas) {
    struct Case {
        const char* what;
        bool tencent;
        std::string answer;
        ServiceAnswer expected;
    };
    const std::string quote = R"("1","x","600519","11.50","11.40")";
    // NoData stands for a well-formed answer that has no usable minutes for the code. Unreadable
    // stands for text that does not parse, JSON of the wrong shape, or another stock's figures.
    // GBK bytes fall in the second group because JSON text has to be valid UTF-8.
    const Case cases[] = {
        {"an error code", true, R"({"code":-1,"msg":"param error"})", ServiceAnswer::NoData},
        {"no entry for the code", true, R"({"code":0,"data":{}})", ServiceAnswer::NoData},
        {"no rows", true, TencentAnswer("sh600519", "", quote), ServiceAnswer::NoData},
        {"rows that are no rows", true,
         TencentAnswer("sh600519", R"("0930 x 1 2","930 1 1 1",7,"0930 -1 1 1")", quote),
         ServiceAnswer::NoData},
        {"rows outside trading time", true,
         TencentAnswer("sh600519", R"("0925 11.4 10 11400")", quote), ServiceAnswer::NoData},
        {"an error page", true, "<html><body>502 Bad Gateway</body></html>",
         ServiceAnswer::Unreadable},
        {"nothing", true, "", ServiceAnswer::Unreadable},
        {"a cut answer", true,
         TencentAnswer("sh600519", R"("0930 11.47 1715 1967105.00")", quote).substr(0, 60),
         ServiceAnswer::Unreadable},
        {"rows of the wrong type", true,
         R"({"code":0,"data":{"sh600519":{"data":{"data":{"0930":1}}}}})",
         ServiceAnswer::Unreadable},
        {"GBK where UTF-8 belongs", true,
         Utf8ToGbk(
             TencentAnswer("sh600519", R"("0930 11.47 1715 1967105.00")", R"("1","贵州茅台")")),
         ServiceAnswer::Unreadable},
        {"an unknown secid", false, R"({"rc":0,"rt":10,"data":null})", ServiceAnswer::NoData},
        {"an error code", false, R"({"rc":102,"data":null})", ServiceAnswer::NoData},
        {"another stock's day", false,
         TrendsAnswer("600001", R"("2025-05-13 09:30,1,1,1,1,1,100,1")"),
         ServiceAnswer::Unreadable},
        {"trends of the wrong type", false, R"({"rc":0,"data":{"trends":"x"}})",
         ServiceAnswer::Unreadable},
        {"an array", false, "[1,2]", ServiceAnswer::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tencent ? "Tencent: " : "East Money: ") + c.what);
        MinuteSeries day;
        // The code asked for is fixed per service, so the case with 600001 in its answer is a
        // mismatch against sh600000.
        const ServiceAnswer answer = c.tencent ? ReadTencentMinutes(c.answer, "sh600519", day)
                                               : ReadEastMoneyTrends(c.answer, "sh600000", day);
        EXPECT_EQ(answer, c.expected);
        // Even the slots must not be laid out before the answer has proved usable.
        EXPECT_TRUE(day.slots.empty());
    }
}

TEST(PublicMoneyFlowTest, EastMoneysFiguresKeepItsInvariants) {
    MoneyFlow flow{};
    ASSERT_EQ(ReadEastMoneyFlow(kEastMoneyFlow, "sh600000", flow), ServiceAnswer::Read);
    // Whole yuan of this size are exact in a double, so plain equality is enough here and below.
    EXPECT_EQ(flow.amounts[MoneyFlow::kSuperLargeIn], 38749279.0);
    EXPECT_EQ(flow.amounts[MoneyFlow::kSmallOut], 79019893.0);
    // net = in - out per size (f140, f143, f146, f149), main = super-large +
    // large (f137), and the nets of main, medium and small add up to zero.
    const double nets[] = {-12656792.0, 12946441.0, -9530553.0, 9240904.0};
    // Sizes count from 0 as super-large, large, medium and small. Size 0 gives 38,749,279 -
    // 51,406,071 = -12,656,792.
    for (int size = 0; size < 4; ++size) EXPECT_EQ(SizeNet(flow, size), nets[size]) << size;
    // -12,656,792 + 12,946,441 = 289,649.
    EXPECT_EQ(MainNet(flow), 289649.0);
    // 289,649 - 9,530,553 + 9,240,904 = 0, so every yuan bought in one group was sold by another.
    EXPECT_EQ(MainNet(flow) + SizeNet(flow, 2) + SizeNet(flow, 3), 0);
}

TEST(PublicMoneyFlowTest, SinasFiguresAreQuotedTextsInYuan) {
    const std::string answer =
        R"({"name":"招商银行","r0_in":"5000000.00","r0_out":"3000000.00","r0":"8500000.00",)"
        R"("r1_in":"2000000.00","r1_out":"6000000.00","r2_in":"1500000.50",)"
        R"("r2_out":"1000000.00","r3_in":"700000.00","r3_out":"900000.25",)"
        R"("netamount":"-1699999.75"})";
    MoneyFlow flow{};
    ASSERT_EQ(ReadSinaFlow(answer, flow), ServiceAnswer::Read);
    // r0 brings 5,000,000 - 3,000,000 and r1 brings 2,000,000 - 6,000,000, together -2,000,000.
    EXPECT_EQ(MainNet(flow), -2000000);
    EXPECT_EQ(flow.amounts[MoneyFlow::kMediumIn], 1500000.50);
    // Medium adds 500,000.50 and small takes 200,000.25 away, which leads from -2,000,000 to the
    // stated netamount.
    EXPECT_DOUBLE_EQ(SizeNet(flow, 0) + SizeNet(flow, 1) + SizeNet(flow, 2) + SizeNet(flow, 3),
                     -1699999.75);
}

TEST(PublicMoneyFlowTest, AnswersWithoutFiguresLeaveTheFlowAsItWas) {
    struct Case {
        const char* what;
        bool sina;
        std::string answer;
        ServiceAnswer expected;
    };
    std::string untraded = kEastMoneyFlow;
    // The ten characters of the super-large inflow give way to a quoted dash. One figure that is
    // no number is enough to make the whole answer NoData.
    untraded.replace(untraded.find("38749279.0"), 10, R"("-")");
    std::string other = kEastMoneyFlow;
    // The first match is the code in f57, which the reader checks against the code it asked for.
    other.replace(other.find("600000"), 6, "600036");
    // The exponent in 1e5 is refused though many number parsers accept it, and the seven good
    // figures beside it do not save the answer. Sina's bare null is valid JSON and so counts as
    // NoData, not as Unreadable.
    const Case cases[] = {
        {"an unknown secid", false, R"({"rc":0,"data":null})", ServiceAnswer::NoData},
        {"an error code", false, R"({"rc":100,"data":{}})", ServiceAnswer::NoData},
        {"a stock without trades", false, untraded, ServiceAnswer::NoData},
        {"another stock", false, other, ServiceAnswer::Unreadable},
        {"an error page", false, "<html>403 Forbidden</html>", ServiceAnswer::Unreadable},
        {"data of the wrong type", false, R"({"rc":0,"data":[1]})", ServiceAnswer::Unreadable},
        {"an unknown code", true, "null", ServiceAnswer::NoData},
        {"a figure that is no number", true,
         R"({"r0_in":"1","r0_out":"1","r1_in":"1","r1_out":"1e5","r2_in":"1","r2_out":"1",)"
         R"("r3_in":"1","r3_out":"1"})",
         ServiceAnswer::NoData},
        {"an error page", true, "Kinsoku jikou desu!", ServiceAnswer::Unreadable},
        {"a cut answer", true, R"({"r0_in":"50)", ServiceAnswer::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sina ? "Sina: " : "East Money: ") + c.what);
        MoneyFlow flow{};
        // A value that no case contains tells an untouched flow from one that was cleared to 0 or
        // half filled.
        flow.amounts.fill(7);
        const ServiceAnswer answer =
            c.sina ? ReadSinaFlow(c.answer, flow) : ReadEastMoneyFlow(c.answer, "sh600000", flow);
        EXPECT_EQ(answer, c.expected);
        for (const double amount : flow.amounts) EXPECT_EQ(amount, 7);
    }
}

TEST(PublicServicesTest, EastMoneysMarketComesFromThePrefix) {
    // sh gives market 1, sz and bj give 0. The digits alone do not decide it: 000001 is an index
    // under sh and a stock under sz. Five digits, a missing prefix or a letter among the digits
    // gives an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"sh600519", "1.600519"}, {"sh000001", "1.000001"}, {"sz000001", "0.000001"},
        {"sz399006", "0.399006"}, {"sh688981", "1.688981"}, {"bj830799", "0.830799"},
        {"sh60051", ""},          {"600519", ""},           {"sh60051x", ""},
    };
    for (const auto& [code, secid] : cases) EXPECT_EQ(EastMoneySecid(code), secid) << code;
    // A code without a secid gives no address at all, instead of one that asks for nothing
    // sensible.
    EXPECT_EQ(EastMoneyFlowAddress("http://h", "sz00000x"), "");
}
