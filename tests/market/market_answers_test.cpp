// Each service's answer, checked with the parsers the programs use.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unzip.h>

#include <cmath>
#include <map>

#include "base/field_list.h"
#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "base/section_file.h"
#include "base/text_utils.h"
#include "common/update_list.h"
#include "common/zip_reader.h"
#include "quotes/limit_prices.h"
#include "quotes/stock_quote.h"
#include "quotes/tencent_quote.h"
#include "tests/support/quote_equality.h"
#include "tests/support/temp_folder.h"
#include "tools/market/chart_picture.h"
#include "tools/market/fund_flow_list.h"
#include "tools/market/money_flow.h"
#include "tools/market/quote_lines.h"
#include "tools/market/tencent_lines.h"
#include "tools/market/update_page.h"
#include "tools/market/zip_pack.h"

namespace {

// One market shared by all the tests here, built on the first call and kept until the process
// ends. The universe must be declared before the model, whose constructor takes it. Tests read
// expected values from the same model that the answers are made from, so a difference points to
// the writing or the parsing.
const PriceModel& Model() {
    static const StockUniverse universe(7);
    static const PriceModel model(universe);
    return model;
}

// The text must parse, as value() is taken without a test first. The default falls within the
// morning session, so tests that pass no time see a market with trades in it.
MarketMoment Moment(const char* time = "2026-12-16 10:15:37") {
    return MomentAt(ParseMarketTime(time).value());
}

// Reading stops at the first non-zero result of NextRawLine, so an empty answer gives an empty
// vector, which the minute-history test counts on before the opening.
std::vector<std::string> Lines(const std::string& text) {
    LineReader reader;
    reader.SetText(text);
    std::vector<std::string> lines;
    for (std::string line; reader.NextRawLine(line) == 0;) lines.push_back(line);
    return lines;
}

// The records between the double quotes after "data:[", as the main-force feed reads them.
std::vector<std::string> FundFlowRecords(const std::string& answer) {
    std::vector<std::string> records;
    // The mark itself holds no double quote, so the first quote found from here opens the first
    // record. Without the mark there are no records, and the result is empty rather than an error.
    std::size_t at = answer.find("data:[");
    if (at == std::string::npos) return records;
    for (;;) {
        const std::size_t open = answer.find('"', at);
        // When no opening quote is left, close takes the same npos, so the one test below covers
        // both. Searching from open + 1 then would wrap round to 0 and find a quote at the start
        // of the answer.
        const std::size_t close = open == std::string::npos ? open : answer.find('"', open + 1);
        if (close == std::string::npos) return records;
        records.push_back(answer.substr(open + 1, close - open - 1));
        // Going on after the closing quote makes the next quote found an opening one. Starting at
        // the closing quote itself would return the commas between records as records.
        at = close + 1;
    }
}

// A figure of the money-flow page as the detail window reads it: after
// ="word"> up to the next "</", in units of 10,000 yuan.
double PageFigure(const std::string& page, const char* word) {
    // The leading =" keeps a short word from matching inside a longer one: 大单流入 is also the end of
    // 超大单流入. The word is sought in GBK, so it is not found in a page written in UTF-8.
    const std::string mark = "=\"" + Gbk(word) + "\">";
    const std::size_t at = page.find(mark);
    // NAN fails both EXPECT_NEAR and EXPECT_EQ, so a missing figure cannot pass for a flow of
    // zero.
    if (at == std::string::npos) return NAN;
    const std::size_t end = page.find("</", at + mark.size());
    return ParseDouble(page.substr(at + mark.size(), end - at - mark.size())) * 10000;
}

}  // namespace

// The list mixes three known codes, an empty item and two codes the market does not have. The
// empty item gives no line, while each unknown code still gets one with an empty payload, hence
// five lines from six items.
TEST(QuoteLinesTest, ListAnswerParsesLineByLine) {
    const MarketMoment moment = Moment();
    const std::string answer =
        QuoteListAnswer(Model(), moment, "sh600000,sz000001,,sh000001,sh699999,hk00700");
    const auto lines = Lines(answer);
    ASSERT_EQ(lines.size(), 5u);
    FieldList fields;
    StockQuote quote;
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(quote.ParseQuoteLine(lines[i]));
        const StockInfo& stock = *Model().Universe().Find(quote.code);
        // The expected figures come straight from the model, not from the answer, so the text must
        // carry prices and volume through without loss.
        const MarketQuote expected = Model().Quote(stock, moment);
        EXPECT_EQ(quote.name, stock.name);
        EXPECT_EQ(quote.time, "10:15:37");
        EXPECT_NEAR(quote.price, expected.price, 1e-9);
        EXPECT_NEAR(quote.prevClose, expected.prevClose, 1e-9);
        EXPECT_NEAR(quote.volume, expected.volume, 0.5);
        std::string_view code, payload;
        ASSERT_TRUE(SplitQuoteLine(lines[i], code, payload));
        // 33 fields; Shanghai payloads end with a comma as the service's do.
        EXPECT_EQ(fields.Split(payload, ','), 33) << lines[i];
        // The count of 33 holds for both exchanges because Split adds no empty field for the comma
        // that ends a Shanghai payload; field 32 is still "00" there.
        EXPECT_EQ(payload.ends_with(','), code.starts_with("sh"));
        EXPECT_EQ(fields[30], "2026-12-16");
        EXPECT_EQ(fields[32], "00");
        EXPECT_EQ(QuoteLineMinute(lines[i]), "10:15");
    }
    // After the loop quote still holds the third line, sh000001, so this check depends on the
    // order of the codes in the request.
    EXPECT_DOUBLE_EQ(quote.levels[0].price, 0);  // the index has no order book
    EXPECT_EQ(lines[3], "var hq_str_sh699999=\"\";");
    EXPECT_EQ(lines[4], "var hq_str_hk00700=\"\";");
    std::string_view code, payload;
    SplitQuoteLine(lines[2], code, payload);
    fields.Split(payload, ',');
    // The difference counts the point and the digits after it: for "3100.5000" it is 9 - 4 = 5.
    EXPECT_EQ(fields[3].size() - fields[3].find('.'), 5u);  // Shanghai indexes carry four decimals
}

// The bad items are an upper-case prefix, a letter among the digits, a seventh digit and a
// punctuation mark. Valid codes beside them get no line either, unlike a well-formed but unknown
// code, which only empties its own line.
TEST(QuoteLinesTest, OneMalformedCodeRefusesTheWholeList) {
    for (const char* list :
         {"sh600000,SH600000", "sh60000x", "sh6000001,sz000001", "sz000001,sz00000!"})
        EXPECT_EQ(QuoteListAnswer(Model(), Moment(), list), "var hq_str_sys_auth=\"FAILED\";\n")
            << list;
}

// The second service's answer at a moment reads as the first's: the poll
// that changes service shows the same market.
TEST(QuoteLinesTest, BothServicesGiveTheSameMarketAtAMoment) {
    // The three moments lie before continuous trading, within the morning session and after the
    // close, so the services must agree with and without a running market.
    for (const char* time : {"2026-12-16 09:20:00", "2026-12-16 10:15:37", "2026-12-16 15:30:00"}) {
        SCOPED_TRACE(time);
        const MarketMoment moment = Moment(time);
        std::string codes;
        // Every 97th entry, starting with the first, gives a sample spread over the universe. Each
        // code is followed by a comma, so the list ends in an empty item, which the services pass
        // over.
        for (std::size_t i = 0; i < Model().Universe().Stocks().size(); i += 97)
            codes += Model().Universe().Stocks()[i].code + ",";
        // Keyed by code, so the second service's quotes are matched by stock and not by their
        // place in the answer.
        std::map<std::string, StockQuote> first;
        for (const std::string& line : Lines(QuoteListAnswer(Model(), moment, codes))) {
            StockQuote quote;
            ASSERT_TRUE(quote.ParseQuoteLine(line));
            first[quote.code] = quote;
        }
        // Counts the callbacks. Without it, an answer from which no quote could be read would
        // pass, since none of the checks in the callback would run.
        std::size_t stocks = 0;
        ForEachTencentQuote(TencentQuoteAnswer(Model(), moment, codes),
                            [&](const StockQuote& second, const QuoteExtras& extras) {
                                SCOPED_TRACE(second.code);
                                ++stocks;
                                const StockQuote& expected = first.at(second.code);
                                const StockInfo& stock = *Model().Universe().Find(second.code);
                                EXPECT_EQ(extras.date, moment.date);
                                // Indexes leave early: they have no price limits, and their points
                                // are rounded more coarsely here than in the first answer.
                                // Rounding to 0.01 moves a value by at most 0.005, which is the
                                // tolerance used.
                                if (stock.index) {
                                    // The second service sends an index's points to the hundredth.
                                    EXPECT_EQ(second.name, expected.name);
                                    EXPECT_NEAR(second.price, expected.price, 0.005);
                                    EXPECT_NEAR(second.high, expected.high, 0.005);
                                    EXPECT_EQ(extras.limitUp, 0);
                                    return;
                                }
                                // Stocks trade whole lots at whole cents: whole yuan, as the second
                                // sends.
                                ExpectSameQuote(second, expected);
                                // The limits are worked out from the first service's previous
                                // close, then compared exactly with those the second service
                                // sends, so both must round to the same cent.
                                const LimitPrices limits =
                                    LimitPricesOf(stock.code, "", expected.prevClose);
                                EXPECT_EQ(extras.limitUp, limits.up);
                                EXPECT_EQ(extras.limitDown, limits.down);
                                EXPECT_LE(second.high, limits.up);
                                // With no shares traded yet, the volume ratio must be exactly 0.
                                // Once there is volume, only a plausible range is asked for, not a
                                // particular figure.
                                if (second.volume > 0) {
                                    EXPECT_GT(extras.volumeRatio, 0.1);
                                    EXPECT_LT(extras.volumeRatio, 10);
                                    EXPECT_GT(extras.turnover, 0);
                                } else {
                                    EXPECT_EQ(extras.volumeRatio, 0);
                                }
                            });
        EXPECT_EQ(stocks, first.size());
    }
    // The second service answers an unknown code with a line that does not name it. Two unknown
    // codes give two such lines, and the empty item between them gives none.
    EXPECT_EQ(TencentQuoteAnswer(Model(), Moment(), "sh699999,,hk00700"),
              "v_pv_none_match=\"1\";\nv_pv_none_match=\"1\";\n");
}

TEST(QuoteLinesTest, MinuteHistoryHoldsEveryMinuteSoFar) {
    const StockInfo& stock = *Model().Universe().Find("sz000001");
    struct Case {
        const char* time;
        std::size_t minutes;
    };
    // Both ends of a session count. From 09:30 to 10:15 there are 46 minutes; the whole morning to
    // 11:30 has 121, so 13:00 is the 122nd; the afternoon to 15:00 adds another 121, making 242.
    // Later moments add no more.
    for (const Case& c : {Case{"2026-12-16 09:29:00", 0}, Case{"2026-12-16 10:15:37", 46},
                          Case{"2026-12-16 13:00:00", 122}, Case{"2026-12-16 16:00:00", 242}}) {
        const MarketMoment moment = Moment(c.time);
        const auto lines = Lines(MinuteHistoryAnswer(Model(), stock, moment));
        ASSERT_EQ(lines.size(), c.minutes) << c.time;
        StockQuote slot;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // Here code holds the minute's label instead of a stock code. Comparing line k with
            // label k shows that no minute is missing, repeated or out of order.
            slot.code = LabelText(static_cast<int>(k));
            ASSERT_TRUE(slot.ParseQuoteLineAt(lines[k], slot.code, true));
            EXPECT_EQ(QuoteLineMinute(lines[k]), slot.code);
            EXPECT_GT(slot.price, 0);
        }
        // Before the opening the loop has not filled slot, so there is no last minute to compare.
        if (lines.empty()) continue;
        // The last minute is the quote of the moment.
        const MarketQuote now = Model().Quote(stock, moment);
        // slot outlives the loop and now holds the last line, whose price, volume and high must be
        // those of the day so far at this moment.
        EXPECT_NEAR(slot.price, now.price, 1e-9) << c.time;
        EXPECT_NEAR(slot.volume, now.volume, 0.5) << c.time;
        EXPECT_NEAR(slot.high, now.high, 1e-9) << c.time;
    }
}

TEST(FundFlowTest, PagesCoverEveryStockOnceSortedByMainForce) {
    FundFlowList list(Model());
    // The list is three entries shorter than the universe; the page counts below start from this
    // number.
    const std::size_t stocks = Model().Universe().Stocks().size() - 3;
    FundFlowRequest request;
    request.pageSize = 500;
    std::vector<std::string> all;
    std::string first;
    // The loop runs on past the last page on purpose: such pages must come back without records,
    // or the total below would be too high.
    for (request.page = 1; request.page <= 20; ++request.page) {
        const std::string answer = list.Answer(Moment(), request);
        if (request.page == 1) first = answer;
        const auto records = FundFlowRecords(answer);
        all.insert(all.end(), records.begin(), records.end());
    }
    // Whole-number division rounded up, so that a part-filled last page counts: 1000 stocks make
    // 1499 / 500 = 2 pages, and 1001 make 1500 / 500 = 3.
    const std::string pages = std::to_string((stocks + 499) / 500);
    EXPECT_TRUE(first.starts_with("var eymKlJPK={pages:" + pages +
                                  ",date:\"2026-12-16 10:15:37\",data:[\""));
    EXPECT_TRUE(first.ends_with("\"]}"));
    ASSERT_EQ(all.size(), stocks);
    FieldList f;
    // Infinity lets the first record pass whatever its figure. After that each main-force figure
    // may equal the one before it but not exceed it, across page boundaries too.
    double previous = INFINITY;
    for (const std::string& record : all) {
        ASSERT_EQ(f.Split(record, ','), 14) << record;
        EXPECT_EQ(f[0].size(), 6u);
        const double main = ParseDouble(f[4]);
        EXPECT_LE(main, previous);
        previous = main;
        // The main-force figure is the sum of fields 6 and 8, and with fields 10 and 12 the total
        // is zero, as what one group buys another sells. The comparison is exact, so the figures
        // must still add up as printed, after any rounding.
        EXPECT_EQ(main, ParseDouble(f[6]) + ParseDouble(f[8])) << record;
        EXPECT_EQ(main + ParseDouble(f[10]) + ParseDouble(f[12]), 0) << record;
    }
    // Thirteen pages of 500 would need more than 6000 stocks, so this one lies past the end and
    // must hold no records.
    request.page = 13;
    EXPECT_TRUE(FundFlowRecords(list.Answer(Moment(), request)).empty());
}

TEST(FundFlowTest, FillsTheScriptTemplateOfTheRequest) {
    FundFlowList list(Model());
    FundFlowRequest request;
    request.pageSize = 2;
    request.descending = false;
    // The answer is the request's own script with its marks filled in: (pc) becomes the page
    // count, (ud) the time and (x) the quoted records. The page size of 2 makes the expected count
    // (stocks + 1) / 2, rounded up.
    request.script = "var x={n:(pc),d:\"(ud)\",r:[(x)]};";
    const std::string answer = list.Answer(Moment("2026-12-16 09:00:00"), request);
    EXPECT_TRUE(answer.starts_with(
        "var x={n:" + std::to_string((Model().Universe().Stocks().size() - 3 + 1) / 2) +
        ",d:\"2026-12-16 09:00:00\",r:[\""))
        << answer;
    EXPECT_EQ(FundFlowRecords(answer).size(), 0u);  // "data:[" is not in this template
    const std::string target =
        "/EM_DataCenter/"
        "JS.aspx?type=FF&sty=HFF&st=4&sr=true&p=1&ps=500&js=var%20eymKlJPK={pages:(pc),date:%22(ud)"
        "%22,"
        "data:[(x)]}&mkt=1&stat=1&rt=29412345";
    // Escapes are decoded, %20 to a space and %22 to a quote. Only the first equals sign parts
    // name from value, since the script has one of its own.
    EXPECT_EQ(RawQueryValue(target, "js"), "var eymKlJPK={pages:(pc),date:\"(ud)\",data:[(x)]}");
    // The name must match as a whole: p=1 stands earlier in the target and must not answer for ps.
    // A name that is absent gives an empty string.
    EXPECT_EQ(RawQueryValue(target, "ps"), "500");
    EXPECT_EQ(RawQueryValue(target, "x"), "");
}

TEST(MoneyFlowTest, PageFiguresAgreeWithTheFundFlowList) {
    const MarketMoment moment = Moment();
    const StockInfo& stock = *Model().Universe().Find("sh600000");
    const MarketQuote quote = Model().Quote(stock, moment);
    const MarketMoneyFlow flow = FlowOf(quote, moment.ordinal);
    const std::string page = MoneyFlowPage(quote, flow, false);
    EXPECT_EQ(page.find("utf-8"), std::string::npos);
    const char* inflows[] = {"超大单流入", "大单流入", "中单流入", "小单流入"};
    const char* outflows[] = {"超大单流出", "大单流出", "中单流出", "小单流出"};
    for (std::size_t size = 0; size < 4; ++size) {
        // The page counts in units of 10,000 yuan, so 50 yuan is 0.005 of a unit, the most that
        // rounding to two decimals can move a figure.
        EXPECT_NEAR(PageFigure(page, inflows[size]), flow.inflow[size], 50);
        EXPECT_NEAR(PageFigure(page, outflows[size]), flow.outflow[size], 50);
        EXPECT_GE(flow.inflow[size], 0);
        EXPECT_GE(flow.outflow[size], 0);
    }
    const double pageMain = PageFigure(page, "超大单流入") + PageFigure(page, "大单流入") -
                            PageFigure(page, "超大单流出") - PageFigure(page, "大单流出");
    FieldList record;
    record.Split(FundFlowRecord(quote, flow), ',');
    // Four rounded figures go into pageMain, each up to 50 yuan off, hence 200.
    EXPECT_NEAR(pageMain, ParseDouble(record[4]), 200);
    // Rules out an agreement that holds only because both sides are zero.
    EXPECT_NE(ParseDouble(record[4]), 0);

    // The UTF-8 page says so, and reads the same once converted.
    const std::string utf8 = MoneyFlowPage(quote, flow, true);
    EXPECT_NE(utf8.find("utf-8"), std::string::npos);
    // The GBK bytes of the word do not occur in the UTF-8 page, so the lookup gives NAN until the
    // page is converted.
    EXPECT_TRUE(std::isnan(PageFigure(utf8, "大单流入")));
    EXPECT_EQ(PageFigure(Utf8ToAnsi(utf8), "大单流入"), PageFigure(page, "大单流入"));
}

// Two ways to have no flow: a stock before any trade, and an index in the middle of the session.
TEST(MoneyFlowTest, NothingFlowsBeforeTheFirstTradeOrForAnIndex) {
    const MarketMoment early = Moment("2026-12-16 09:00:00");
    const MarketMoneyFlow before =
        FlowOf(Model().Quote(*Model().Universe().Find("sh600000"), early), early.ordinal);
    const MarketMoneyFlow index =
        FlowOf(Model().Quote(*Model().Universe().Find("sh000001"), Moment()), 0);
    for (const MarketMoneyFlow& flow : {before, index}) {
        EXPECT_EQ(flow.MainNet(), 0);
        EXPECT_EQ(flow.inflow[0] + flow.outflow[3], 0);
    }
}

TEST(ChartPictureTest, EveryKindIsAGifOfTheAgreedSize) {
    const StockInfo& stock = *Model().Universe().Find("sz300750");
    for (const char* name : {"min", "daily", "weekly", "monthly"}) {
        // One moment is before the opening, when the day has no trades to draw, and one is during
        // trading. Both must give a complete picture.
        for (const char* time : {"2026-12-16 09:00:00", "2026-12-16 10:15:37"}) {
            const std::string gif =
                DrawChart(Model(), stock, Moment(time), *ChartKindNamed(name)).EncodeGif();
            ASSERT_TRUE(gif.starts_with("GIF8")) << name;
            // The GIF library reads through a plain function pointer, so the lambda can capture
            // nothing; the bytes and the read position travel through UserData instead.
            struct Reader {
                const std::string* bytes;
                std::size_t at;
            } reader{&gif, 0};
            int error = 0;
            GifFileType* file = DGifOpen(
                &reader,
                [](GifFileType* f, GifByteType* out, int length) {
                    auto* r = static_cast<Reader*>(f->UserData);
                    // Never hands out more than is left. At the end of the data it returns 0,
                    // which the library takes as a failed read, so a truncated picture shows up as
                    // an error instead of a read past the string.
                    const int n = std::min<int>(length, static_cast<int>(r->bytes->size() - r->at));
                    std::copy_n(r->bytes->data() + r->at, n, out);
                    r->at += static_cast<std::size_t>(n);
                    return n;
                },
                &error);
            ASSERT_NE(file, nullptr);
            // Opening reads only the header and screen description; DGifSlurp decodes the image
            // data, and ImageCount is complete only after it.
            EXPECT_EQ(DGifSlurp(file), GIF_OK) << name;
            EXPECT_EQ(file->SWidth, kChartWidth);
            EXPECT_EQ(file->SHeight, kChartHeight);
            EXPECT_EQ(file->ImageCount, 1);
            DGifCloseFile(file, &error);
        }
    }
    EXPECT_FALSE(ChartKindNamed("hourly"));
}

TEST(ChartPictureTest, BarsEndWithTheQuoteOfTheMoment) {
    const StockInfo& stock = *Model().Universe().Find("sh600519");
    const MarketMoment moment = Moment();
    const MarketQuote quote = Model().Quote(stock, moment);
    const auto daily = ChartBars(Model(), stock, moment, ChartKind::kDaily, 80);
    const auto weekly = ChartBars(Model(), stock, moment, ChartKind::kWeekly, 80);
    const auto monthly = ChartBars(Model(), stock, moment, ChartKind::kMonthly, 60);
    ASSERT_EQ(daily.size(), 80u);
    ASSERT_EQ(weekly.size(), 80u);
    ASSERT_EQ(monthly.size(), 60u);
    for (const auto* bars : {&daily, &weekly, &monthly}) {
        EXPECT_DOUBLE_EQ(bars->back().close, quote.price);
        // Not an equality, because a weekly or monthly bar may hold a higher price from an earlier
        // day.
        EXPECT_GE(bars->back().high, quote.high);
        for (const ChartBar& bar : *bars) {
            EXPECT_LE(bar.low, std::min(bar.open, bar.close));
            EXPECT_GE(bar.high, std::max(bar.open, bar.close));
        }
    }
    EXPECT_DOUBLE_EQ(daily.back().open, quote.open);
    EXPECT_DOUBLE_EQ(daily.back().volume, quote.volume);
    // 2026-12-16 is a Wednesday: this week's bar holds Monday to today.
    EXPECT_DOUBLE_EQ(weekly.back().volume, daily[77].volume + daily[78].volume + daily[79].volume);
    // The daily bars run from oldest to newest, so 77, 78 and 79 are Monday the 14th to Wednesday
    // the 16th, and the week opens at Monday's open.
    EXPECT_DOUBLE_EQ(weekly.back().open, daily[77].open);
}

TEST(ZipPackTest, OneDeflatedEntryThatUnzips) {
    const TempFolder folder;
    const std::string content = DirectoryText(Model().Universe());
    const std::string path = folder.Write("gpid.zip", ZipOneEntry("gpid.dat", content));
    unzFile zip = unzOpen(path.c_str());
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(unzGoToFirstFile(zip), UNZ_OK);
    char name[64];
    unz_file_info info;
    ASSERT_EQ(unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_STREQ(name, "gpid.dat");
    EXPECT_EQ(info.compression_method, static_cast<uLong>(Z_DEFLATED));
    // The directory text is repetitive enough to shrink to less than half, which shows that the
    // entry is really compressed and not just marked so.
    EXPECT_LT(info.compressed_size, content.size() / 2);
    // The buffer takes its size from the entry's own header, so the read below gives the full
    // length only if that header is right.
    std::string unpacked(info.uncompressed_size, '\0');
    ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
    EXPECT_EQ(unzReadCurrentFile(zip, unpacked.data(), static_cast<unsigned>(unpacked.size())),
              static_cast<int>(content.size()));
    unzCloseCurrentFile(zip);
    // Reaching the end of the list straight after the first entry shows that the archive holds
    // just one.
    EXPECT_EQ(unzGoToNextFile(zip), UNZ_END_OF_LIST_OF_FILE);
    unzClose(zip);
    EXPECT_EQ(unpacked, content);
    // The launcher's reader takes it too.
    ASSERT_EQ(ExtractFirstEntryTo(path, folder / "out.dat"), 0);
    EXPECT_EQ(folder.Read("out.dat"), content);
}

TEST(UpdatePageTest, SettingsPageReadsWithTheSettingsReaders) {
    const TempFolder folder;
    const std::string base = "http://127.0.0.1:8123";
    const std::string page = SettingsPage(
        base, {{"0123456789abcdef0123456789abcdef", "data/gpid.dat", base + "/update/gpid.zip"},
               {"fedcba9876543210fedcba9876543210", "qvmain", base + "/update/file/0"}});
    EXPECT_GT(page.find("[HTML_END]"), 0u);
    SectionFile settings;
    settings.Load(folder.Write("main.htm", page));
    // The ***ID*** marks must come through untouched, as they are places to fill in and not part
    // of the address.
    EXPECT_EQ(settings.GetValue("[GP_DATA]"), base + "/hq/minute/***ID***");
    EXPECT_EQ(settings.GetValue("[GP_MONEY_DATA]"),
              base + "/moneyflow/***S_ID***.html?code=***ID***&tm=***TM***");
    std::vector<std::string> items(10);
    // There is room for ten items but the page lists two, so the result is the number found, not
    // the capacity.
    ASSERT_EQ(settings.GetList(kListBeginKey, kListEndLine, items, 10), 2);
    UpdateEntry entry;
    ASSERT_TRUE(ParseUpdateEntry(items[0], entry));
    EXPECT_EQ(entry.path, "data/gpid.dat");
    EXPECT_TRUE(IsArchiveAddress(entry.address));
    EXPECT_TRUE(IsAcceptedPage(page));
}

TEST(UpdatePageTest, PublishedFilesNameASafeTarget) {
    struct Case {
        const char* argument;
        const char* target;  // nullptr: refused
    };
    // Without an equals sign the target is the last part of the path; with one it is the text
    // before the sign. Refused are parent folders at the start or further in, an absolute path, a
    // space and an empty target.
    const Case cases[] = {
        {"/tmp/build/qvmain", "qvmain"},
        {"data/opt.ini=/tmp/opt.ini", "data/opt.ini"},
        {"../evil=/tmp/x", nullptr},
        {"data/../../evil=/tmp/x", nullptr},
        {"/etc/passwd=/tmp/x", nullptr},
        {"my file=/tmp/x", nullptr},
        {"=/tmp/x", nullptr},
    };
    for (const Case& c : cases) {
        const auto file = ParsePublishedFile(c.argument);
        // Checks acceptance first, and stops the test on a mismatch, so target is compared only
        // for an argument that was expected to be accepted.
        ASSERT_EQ(file.has_value(), c.target != nullptr) << c.argument;
        if (file) {
            EXPECT_EQ(file->target, c.target);
        }
    }
}
