/*
 * Checks the reader for the second quote service and the writer that puts quotes into the first
 * service's line form. Recorded answers and hand-built lines go through the reader, which yields a
 * quote and a record of extras such as date and price limits. Volumes and amounts are converted to
 * the first service's units, so quotes of both services can be compared directly. Written lines
 * are parsed again and must give the same quote, which lets files keep one form whatever the
 * source.
 */
#include "quotes/tencent_quote.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "quotes/quote_line_writer.h"
#include "tests/support/quote_equality.h"
#include "tests/support/temp_folder.h"

namespace {

// QV_QUOTE_FIXTURES is a macro that must be defined as the path of the fixture folder when the
// test is built.
std::string Fixture(const char* name) {
    return ReadWholeFile(std::string(QV_QUOTE_FIXTURES) + "/" + name);
}

// The first line of a fixture answer whose text contains key.
std::string FixtureLine(const char* name, const std::string& key) {
    LineReader reader;
    reader.SetText(Fixture(name));
    std::string line;
    // NextRawLine returns 0 as long as it has a line to give.
    while (reader.NextRawLine(line) == 0) {
        if (line.find(key) != std::string::npos) return line;
    }
    // Marks the test as failed but goes on; the empty line returned then fails to parse at the
    // caller.
    ADD_FAILURE() << key << " not in " << name;
    return {};
}

std::map<std::string, std::pair<StockQuote, QuoteExtras>> TencentFixtureQuotes() {
    std::map<std::string, std::pair<StockQuote, QuoteExtras>> quotes;
    ForEachTencentQuote(Fixture("tencent_answer.txt"),
                        [&](const StockQuote& quote, const QuoteExtras& extras) {
                            // The pair stores copies of both records, keyed by code, so the map
                            // lists the quotes in order of code and not in the order of the
                            // answer.
                            quotes[quote.code] = {quote, extras};
                        });
    return quotes;
}

// A whole line of 50 fields with fields[index] replaced, for the cases below.
std::string TencentLine(const std::map<int, std::string>& changes, const char* code = "sh600000") {
    std::string fields[50] = {"1",    Gbk("浦发银行"), "600000", "7.72",  "7.73",
                              "7.72", "250763",        "115226", "135537"};
    // Fields 9 to 28 are the ten levels as price and volume in turn: odd fields get the price
    // 7.70, even ones the volume 100. This order is the reverse of the first service's.
    for (int i = 9; i < 29; ++i) fields[i] = i % 2 ? "7.70" : "100";
    fields[30] = "20261216145958";
    fields[33] = "7.75";
    fields[34] = "7.69";
    fields[35] = "7.72/250763/193394389";
    fields[36] = "250763";
    fields[37] = "19339";
    // Runs after the defaults are set, so a case can replace any field, also with an empty text.
    for (const auto& [index, text] : changes) fields[index] = text;
    std::string line = std::string("v_") + code + "=\"";
    for (int i = 0; i < 50; ++i) line += (i > 0 ? "~" : "") + fields[i];
    return line + "\";";
}

}  // namespace

TEST(TencentQuoteTest, ReadsAStockLineInSharesAndYuanWithItsExtras) {
    QuoteExtras extras;
    StockQuote quote;
    ASSERT_TRUE(
        ParseTencentQuoteLine(FixtureLine("tencent_answer.txt", "v_sh600000"), quote, extras));
    EXPECT_EQ(quote.code, "sh600000");
    EXPECT_EQ(GbkToUtf8(quote.name), "浦发银行");
    EXPECT_EQ(quote.price, 7.72);
    EXPECT_EQ(quote.prevClose, 7.73);
    // The line gives 250763 lots of 100 shares: 25076300. The level volumes are converted in the
    // same way.
    EXPECT_EQ(quote.volume, 25076300) << "lots are shares a hundred";
    EXPECT_EQ(quote.amount, 193394389) << "the exact yuan of field 35, not 19339 x 10,000";
    EXPECT_EQ(quote.levels[0].price, 7.71);
    EXPECT_EQ(quote.levels[0].volume, 327700);
    EXPECT_EQ(quote.levels[9].price, 7.76);
    EXPECT_EQ(quote.levels[9].volume, 199800);
    EXPECT_EQ(quote.time, "14:59:58");
    EXPECT_EQ(quote.updateCount, 1);
    EXPECT_EQ(extras.date, "2026-12-16");
    EXPECT_EQ(extras.limitUp, 8.50);
    EXPECT_EQ(extras.limitDown, 6.96);
    EXPECT_EQ(extras.volumeRatio, 0.82);
    EXPECT_EQ(extras.turnover, 0.09);
}

// The fixtures hold one moment of 浦发银行 from both services.
TEST(TencentQuoteTest, BothServicesReadTheSameMomentAlike) {
    StockQuote first;
    ASSERT_TRUE(first.ParseQuoteLine(FixtureLine("sina_answer.txt", "hq_str_sh600000")));
    // The form with one argument returns an optional and drops the extras.
    const auto second = ParseTencentQuoteLine(FixtureLine("tencent_answer.txt", "v_sh600000"));
    ASSERT_TRUE(second);
    // Names, prices and converted units must agree here, or a change of service would make the
    // stored figures jump.
    ExpectSameQuote(*second, first);
}

TEST(TencentQuoteTest, AWholeAnswerGivesEveryStockAndIndexLineAndNothingElse) {
    // The list of codes below is in the map's order and is complete, so an extra line taken for a
    // stock would fail the test as surely as a lost one.
    const auto quotes = TencentFixtureQuotes();
    std::string codes;
    for (const auto& [code, quote] : quotes) codes += code + " ";
    EXPECT_EQ(codes, "sh000001 sh510300 sh600000 sh600733 sh688981 sz000001 sz002952 sz002953 ");

    const auto& [index, indexExtras] = quotes.at("sh000001");
    EXPECT_EQ(index.price, 3125.93);
    EXPECT_EQ(index.high, 3126.29);
    EXPECT_EQ(index.levels[0].volume, 0);
    EXPECT_EQ(indexExtras.limitUp, 0) << "an index has no limits";
    EXPECT_EQ(indexExtras.volumeRatio, 1.09);

    const auto& [suspended, suspendedExtras] = quotes.at("sh600733");
    EXPECT_EQ(suspended.high, 0) << "no trade today reads as no data";
    EXPECT_EQ(suspended.price, 0) << "the service repeats the close; the first gives no price";
    EXPECT_EQ(suspended.prevClose, 6.53);
    EXPECT_EQ(suspended.volume, 0);
    EXPECT_EQ(suspendedExtras.limitUp, 7.18);

    const auto& [fund, fundExtras] = quotes.at("sh510300");
    EXPECT_EQ(fund.price, 3.812);
    EXPECT_EQ(fund.volume, 589703200);
    EXPECT_EQ(fundExtras.limitUp, 4.202);
    EXPECT_EQ(fundExtras.limitDown, 3.438);
    EXPECT_EQ(fundExtras.volumeRatio, 0.91);

    EXPECT_EQ(GbkToUtf8(quotes.at("sz002952").first.name), "䴉世光电")
        << "four GB18030 bytes stay whole";
    // In GBK the second byte of a character may be 0x7E, which is also the tilde that parts the
    // fields. Splitting therefore has to go by characters and not by single bytes.
    const StockQuote& tilde = quotes.at("sz002953").first;
    EXPECT_EQ(GbkToUtf8(tilde.name), "亊科技") << "a trail byte 0x7E is no field end";
    EXPECT_EQ(tilde.price, 11.30);
    EXPECT_EQ(quotes.at("sh688981").first.levels[0].volume, 1200);
}

TEST(TencentQuoteTest, LinesThatAreNotWholeNeverShowAFigure) {
    std::string cut = TencentLine({});
    // Ends the line before field 35 and closes the quote again, so the line looks well formed but
    // has 35 fields in place of 50.
    cut = cut.substr(0, cut.find("~7.72/")) + "\";";
    struct Case {
        std::string what, line;
        bool quote;  // a record comes back
        std::string name;
    };
    // Three kinds of line still give a record: one cut short, one whose field 2 contradicts the
    // code in front, and one with an empty payload. Their figures stay zero. The rest are no stock
    // lines at all and give none.
    const Case cases[] = {
        {"cut before the amount", cut, true, "浦发银行"},
        {"another stock's fields", TencentLine({{2, "600001"}}), true, "浦发银行"},
        {"an empty payload", "v_sh600000=\"\";", true, ""},
        {"no closing quote", TencentLine({}).substr(0, 60), false, ""},
        {"none_match", "v_pv_none_match=\"1\";", false, ""},
        {"a short form", "v_s_sh600000=\"1~x~600000~7.72~-0.01\";", false, ""},
        {"another market", "v_hk00700=\"100~x~00700~312.000\";", false, ""},
        {"no quotes", "garbage", false, ""},
        {"nothing", "", false, ""},
        {"a bare payload", "\"1~x~600000~7.72\"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StockQuote quote;
        QuoteExtras extras;
        // Fills both records from a whole line first, so the zeros below prove that the next call
        // cleared them.
        ASSERT_TRUE(ParseTencentQuoteLine(TencentLine({}), quote, extras));
        ASSERT_GT(quote.price, 0);
        EXPECT_EQ(ParseTencentQuoteLine(c.line, quote, extras), c.quote);
        EXPECT_EQ(ParseTencentQuoteLine(c.line).has_value(), c.quote);
        EXPECT_EQ(quote.price, 0) << "cleared, even when the line is no quote";
        EXPECT_EQ(quote.prevClose, 0);
        EXPECT_EQ(quote.volume, 0);
        EXPECT_EQ(quote.levels[3].price, 0);
        EXPECT_EQ(extras.limitUp, 0);
        EXPECT_EQ(extras.date, "");
        if (c.quote) {
            // The code comes from the text before the equals sign, so it is known even when the
            // payload can't be used.
            EXPECT_EQ(quote.code, "sh600000");
            EXPECT_EQ(GbkToUtf8(quote.name), c.name);
            EXPECT_EQ(quote.time, "");
        }
    }
}

TEST(TencentQuoteTest, OddFieldsReadAsTheFirstServicesDo) {
    struct Case {
        std::string what, line;
        double volume, amount;
        std::string time;
    };
    // In the first case 193394389 / 25076300 is about 7.71, close to the price, so the volume is
    // already in shares. With the usual 250763 the quotient is about 771, a hundred times the
    // price, which means lots. Without field 35 the amount falls back on field 37: 19339 x 10,000
    // = 193390000.
    const Case cases[] = {
        // The minute service counts STAR volumes in shares; if this one ever
        // does, the amount per unit (about the price) tells.
        {"shares, not lots", TencentLine({{6, "25076300"}, {35, "7.72/25076300/193394389"}}),
         25076300, 193394389, "14:59:58"},
        {"only the rounded amount", TencentLine({{35, ""}}), 25076300, 193390000, "14:59:58"},
        {"a stamp of another form", TencentLine({{30, "2026/12/16 14:59:58"}}), 25076300, 193394389,
         ""},
        {"blank numbers", TencentLine({{3, ""}, {6, "abc"}}), 0, 193394389, "14:59:58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto quote = ParseTencentQuoteLine(c.line);
        ASSERT_TRUE(quote);
        EXPECT_EQ(quote->volume, c.volume);
        EXPECT_EQ(quote->amount, c.amount);
        EXPECT_EQ(quote->time, c.time);
        // Field 33 is the same in all cases, so this shows that one odd field does not cost the
        // line its other figures.
        EXPECT_EQ(quote->high, 7.75);
        // Read after a whole line into the same records, as a whole answer is:
        // nothing of the line before stays.
        StockQuote reused;
        QuoteExtras extras;
        ASSERT_TRUE(ParseTencentQuoteLine(TencentLine({}), reused, extras));
        ASSERT_TRUE(ParseTencentQuoteLine(c.line, reused, extras));
        EXPECT_EQ(reused.volume, c.volume);
        EXPECT_EQ(reused.time, c.time);
        // Date and time are cut from the same stamp in field 30, so a stamp of another form leaves
        // both empty.
        EXPECT_EQ(extras.date.empty(), c.time.empty());
    }
}

TEST(TencentQuoteTest, RequestsCarryAtMostSixtyCodes) {
    // No codes give no request at all, unlike QuoteListRequest, which returns an address for an
    // empty list too.
    EXPECT_TRUE(TencentQuoteRequests("http://qt.gtimg.cn", {}).empty());
    EXPECT_EQ(TencentQuoteRequests("http://h", {"sh600000", "sz000001"}),
              std::vector<std::string>{"http://h/q=sh600000,sz000001"});
    std::vector<std::string> codes;
    // 121 codes are one more than two full requests hold: 60, 60 and 1. A full request has 59
    // commas, and the last code is 600000 + 120.
    for (int i = 0; i < 121; ++i) codes.push_back("sh" + std::to_string(600000 + i));
    const auto urls = TencentQuoteRequests("http://h", codes);
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0].substr(0, 21), "http://h/q=sh600000,s");
    EXPECT_EQ(std::count(urls[0].begin(), urls[0].end(), ','), 59);
    EXPECT_EQ(urls[2], "http://h/q=sh600120");
}

// Files keep the first service's form whatever the source.
TEST(QuoteLineWriterTest, QuotesOfEitherServiceRoundTripThroughTheFirstServicesForm) {
    LineReader reader;
    reader.SetText(Fixture("sina_answer.txt"));
    std::string line;
    int stocks = 0;
    while (reader.NextRawLine(line) == 0) {
        StockQuote quote;
        ASSERT_TRUE(quote.ParseQuoteLine(line));
        // Lines of other markets and forms (rt_hk..., s_sh...) are no stock's.
        if (line.find("hq_str_" + quote.code + "=") == std::string::npos) continue;
        SCOPED_TRACE(line);
        const std::string written = QuoteLineOf(quote, "2026-12-16");
        StockQuote again;
        ASSERT_TRUE(again.ParseQuoteLine(written));
        ExpectSameQuote(again, quote);
        ++stocks;
    }
    // The exact count makes sure the filter above has not skipped the lines the test is meant for.
    EXPECT_EQ(stocks, 9);
    const std::string first = FixtureLine("sina_answer.txt", "hq_str_sh600000");
    StockQuote quote;
    quote.ParseQuoteLine(first);
    // Here the text itself must be equal, including the number of decimals and the end of the
    // line, not just the parsed quote.
    EXPECT_EQ(QuoteLineOf(quote, "2026-12-16"), first)
        << "a line of the service comes out as it came";

    for (const auto& [code, read] : TencentFixtureQuotes()) {
        SCOPED_TRACE(code);
        const auto& [second, extras] = read;
        StockQuote again;
        // The quote record has no date of its own, so the one from the extras is passed along to
        // the writer.
        ASSERT_TRUE(again.ParseQuoteLine(QuoteLineOf(second, extras.date)));
        ExpectSameQuote(again, second);
    }
}

TEST(QuoteLineWriterTest, WritesTheServicesShapeAndNoStrayDelimiter) {
    StockQuote quote;
    quote.code = "sz000001";
    // A comma would shift the fields after the name and a quote mark would end the payload, so
    // both are written as spaces.
    quote.name = "a,b\"c";
    quote.price = 10.5;
    quote.time = "10:15:00";
    const std::string line = QuoteLineOf(quote, "2026-12-16");
    // The 40 characters end with the first digit of the price. Open and previous close were not
    // set and are written as 0.000, so the price keeps its place as field 3.
    EXPECT_EQ(line.substr(0, 40), "var hq_str_sz000001=\"a b c,0.000,0.000,1");
    EXPECT_TRUE(line.ends_with(",2026-12-16,10:15:00,00\";")) << line;
    StockQuote again;
    ASSERT_TRUE(again.ParseQuoteLine(line));
    EXPECT_EQ(again.price, 10.5);
    EXPECT_EQ(again.time, "10:15:00");
    quote.code = "sh000001";
    // An index price with four decimals must be written in full; three decimals would change the
    // value on reading it back.
    quote.price = 3125.9265;
    EXPECT_NE(QuoteLineOf(quote, "2026-12-16").find(",3125.9265,"), std::string::npos);
    // The Shanghai line has a comma before the closing quote, while the Shenzhen line above has
    // none.
    EXPECT_TRUE(QuoteLineOf(quote, "2026-12-16").ends_with(",00,\";"));
}
