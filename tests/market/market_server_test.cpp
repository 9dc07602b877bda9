// qvmarket as a program: each service over loopback, the request log, the
// faults and a clean stop.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "base/field_list.h"
#include "base/section_file.h"
#include "common/md5.h"
#include "common/update_list.h"
#include "common/zip_reader.h"
#include "tests/support/market_process.h"
#include "tests/support/temp_folder.h"
#include "tools/market/chart_picture.h"
#include "tools/market/fund_flow_list.h"
#include "tools/market/market_server.h"
#include "tools/market/money_flow.h"
#include "tools/market/public_minutes.h"
#include "tools/market/public_money_flow.h"
#include "tools/market/quote_lines.h"
#include "tools/market/tencent_lines.h"
#include "tools/market/update_page.h"

namespace {

// Given to the server as --time and used by Moment(), so served answers and those computed here
// describe the same second.
constexpr const char* kTime = "2026-12-16 10:15:37";
const char* const kReferer = "https://finance.sina.com.cn/";

// Seed 7 must equal the --seed given to the server; otherwise every comparison of a body with the
// library's answer fails.
const PriceModel& Model() {
    static const StockUniverse universe(7);
    static const PriceModel model(universe);
    return model;
}

MarketMoment Moment() {
    return MomentAt(ParseMarketTime(kTime).value());
}

// The first entry of an archive, read by the launcher's ZIP reader.
std::string Unzip(const TempFolder& folder, const std::string& archive) {
    // The reader works on files, so the archive is stored first. A failure returns "?", which then
    // shows up as a failed comparison in the caller. The unpacked got.dat stays in the folder,
    // where the update test takes its digest.
    if (ExtractFirstEntryTo(folder.Write("got.zip", archive), folder / "got.dat") != 0) return "?";
    return folder.Read("got.dat");
}

// GoogleTest builds a new fixture for each test, so each has its own server process, and a fault
// set or a stop made in one test cannot reach another.
class MarketServerTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the folder first, then the published
    // file in it, then the server that is given both paths, and last the client, which needs the
    // port of the running server.
    MarketServerTest()
        : published_(folder_.Write("notes.txt", "published content\r\n")),
          market_({"--seed", "7", "--time", kTime, "--require-referer", "--log",
                   folder_ / "requests.log", "--publish", "data/notes.txt=" + published_}),
          client_("127.0.0.1", market_.Port()) {
        // Leaves room for answers that arrive slowly, such as the dripped one in the fault test.
        client_.set_read_timeout(std::chrono::seconds(20));
    }

    // The server runs with --require-referer, so the header is sent by default; passing false
    // tests a refusal, or a service that does not ask for it.
    httplib::Result Get(const std::string& path, bool withReferer = true) {
        httplib::Headers headers;
        if (withReferer) headers.emplace("Referer", kReferer);
        return client_.Get(path.c_str(), headers);
    }
    // A failed ASSERT leaves only this helper, so the calling test carries on after it, with the
    // failure recorded.
    void SetFault(const std::string& query) {
        ASSERT_EQ(Get("/_control/fault?" + query)->status, 200) << query;
    }

    // The order of these four members matters at both ends of a test: destruction runs backwards,
    // so the server object goes before the folder that holds its log.
    TempFolder folder_;
    std::string published_;
    MarketProcess market_;
    httplib::Client client_;
};

}  // namespace

TEST_F(MarketServerTest, EveryServiceAnswersLikeTheLibrary) {
    // Checked in the test because an ASSERT cannot be used in the fixture's constructor.
    ASSERT_TRUE(market_.Started());
    const MarketMoment moment = Moment();
    const std::string codes = "sh600000,sz000001,sh000001,sh699999";

    auto quotes = Get("/list=" + codes);
    ASSERT_TRUE(quotes);
    EXPECT_EQ(quotes->status, 200);
    EXPECT_EQ(quotes->get_header_value("Content-Type"), "application/javascript; charset=GB18030");
    // The expected body comes from the same library functions, called with the same seed and
    // moment, so this checks the routes and headers and not the figures themselves.
    EXPECT_EQ(quotes->body, QuoteListAnswer(Model(), moment, codes));

    auto second = Get("/q=" + codes, false);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->get_header_value("Content-Type"), "text/html; charset=GBK");
    EXPECT_EQ(second->body, TencentQuoteAnswer(Model(), moment, codes)) << "no Referer needed";

    // The same request as the first one without its Referer, so the header alone decides between
    // 200 and 403.
    auto refused = Get("/list=" + codes, false);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(refused->body, "Kinsoku jikou desu!");

    const std::string flowPath =
        "/EM_DataCenter/"
        "JS.aspx?type=FF&sty=HFF&st=4&sr=true&p=2&ps=500&js=var%20eymKlJPK={pages:(pc),date:%22(ud)"
        "%22,"
        "data:[(x)]}&mkt=1&stat=1&rt=29412345";
    FundFlowList list(Model());
    // Page and page size repeat p=2 and ps=500 of the path above; they have to change together.
    FundFlowRequest request;
    request.page = 2;
    request.pageSize = 500;
    EXPECT_EQ(Get(flowPath)->body, list.Answer(moment, request));

    const StockInfo& stock = *Model().Universe().Find("sz000001");
    EXPECT_EQ(Get("/hq/minute/sz000001")->body, MinuteHistoryAnswer(Model(), stock, moment));
    const MarketQuote quote = Model().Quote(stock, moment);
    auto page = Get("/moneyflow/000001.html?code=sz000001&tm=29412345");
    // The last argument is false for the GBK page, in line with the charset checked next; the
    // --utf8-money-flow test passes true.
    EXPECT_EQ(page->body, MoneyFlowPage(quote, FlowOf(quote, moment.ordinal), false));
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=gbk");

    auto chart = Get("/newchart/daily/n/sz000001.gif");
    EXPECT_EQ(chart->get_header_value("Content-Type"), "image/gif");
    EXPECT_EQ(chart->body, DrawChart(Model(), stock, moment, ChartKind::kDaily).EncodeGif());
    // An unknown stock in a known route is refused just like an unknown route.
    EXPECT_EQ(Get("/newchart/daily/n/sh699999.gif")->status, 404);
    EXPECT_EQ(Get("/no/such/service")->status, 404);
}

TEST_F(MarketServerTest, PublicMinuteAndMoneyFlowServicesAnswerLikeTheLibrary) {
    const MarketMoment moment = Moment();
    struct Case {
        std::string path, expected;
    };
    // The field list of the money-flow case stands both in the path and in the call, and the two
    // must agree. The last case asks for the unknown code 699999, which still gets status 200 and
    // a JSON body, unlike the chart service's 404.
    const Case cases[] = {
        {"/appstock/app/minute/query?code=sh688981",
         TencentMinuteAnswer(Model(), "sh688981", moment)},
        {"/api/qt/stock/trends2/get?fields1=f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f11,f12,f13&fields2=f51,"
         "f52,f53,f54,f55,f56,f57,f58&ndays=1&iscr=0&iscca=0&secid=1.000001",
         EastMoneyTrendsAnswer(Model(), "1.000001", moment)},
        {"/api/qt/stock/get?invt=2&fltt=2&fields=f57,f58,f135,f136,f137,f138,f139,f140,f141,f142,"
         "f143,f144,f145,f146,f147,f148,f149&secid=0.300750",
         EastMoneyFlowAnswer(Model(), "0.300750",
                             "f57,f58,f135,f136,f137,f138,f139,f140,f141,f142,f143,f144,f145,f146,"
                             "f147,f148,f149",
                             moment)},
        {"/quotes_service/api/json_v2.php/MoneyFlow.ssi_ssfx_flzjtj?daima=sh600519&gettime=1",
         SinaFlowAnswer(Model(), "sh600519", moment)},
        {"/api/qt/stock/trends2/get?secid=1.699999",
         EastMoneyTrendsAnswer(Model(), "1.699999", moment)},
    };
    for (const Case& c : cases) {
        // Sent without a Referer although the server demands one for /list: these services do not
        // check it.
        auto answer = Get(c.path, false);
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->status, 200) << c.path;
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(answer->body, c.expected) << c.path;
    }
    // Like every route, they play the faults.
    SetFault("kind=500&path=/api/&count=1");
    // The fault's path /api/ covers the longer path of this request, which starts with it.
    EXPECT_EQ(Get(cases[1].path)->status, 500);
}

TEST_F(MarketServerTest, EveryAnswerCarriesTheSimulatorsMark) {
    // Set without a count and only for charts, so the loop also meets an answer spoiled by a
    // fault, next to refused, unknown and control requests.
    SetFault("kind=garbage&path=/newchart/");
    for (const char* path : {"/list=sh600000", "/list=sh600000", "/no/such/service",
                             "/newchart/daily/n/sh600000.gif", "/api/qt/stock/get?secid=1.600000",
                             "/qvstart/main.asp?Ver=201", "/_control/fault?kind=none"}) {
        // The std::string makes this a comparison of text; two plain character pointers would
        // compare addresses. The /list requests go without a Referer and so are refused, yet must
        // carry the mark.
        auto answer = Get(path, path != std::string("/list=sh600000"));
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->get_header_value(kSimulatorHeader), "1") << path;
    }
}

TEST_F(MarketServerTest, UpdateListDeliversFilesWithTheirDigests) {
    const std::string page = Get("/qvstart/main.asp?Ver=201")->body;
    ASSERT_TRUE(IsAcceptedPage(page));
    SectionFile settings;
    // SectionFile loads from disk, so the page is stored first, as a client would keep it.
    settings.Load(folder_.Write("main.htm", page));
    // The address must lead back to this very server, whose port differs from run to run, hence
    // the comparison with Base().
    EXPECT_EQ(settings.GetValue("[GP_DATA]"), market_.Base() + "/hq/minute/***ID***");
    std::vector<std::string> lines(10);
    // Two entries are expected: the stock directory, which the server makes itself, and the one
    // file given with --publish. The 10 matches the size of the vector above.
    ASSERT_EQ(settings.GetList(kListBeginKey, kListEndLine, lines, 10), 2);

    UpdateEntry directory, notes;
    ASSERT_TRUE(ParseUpdateEntry(lines[0], directory));
    ASSERT_TRUE(ParseUpdateEntry(lines[1], notes));
    EXPECT_EQ(directory.path, "data/gpid.dat");
    EXPECT_TRUE(IsArchiveAddress(directory.address));
    // Get takes only a path, so the server's base is cut off the address below. This check makes
    // sure that what is cut really is the base.
    ASSERT_TRUE(directory.address.starts_with(market_.Base()));
    const std::string unpacked =
        Unzip(folder_, Get(directory.address.substr(market_.Base().size()))->body);
    EXPECT_EQ(unpacked, DirectoryText(Model().Universe()));
    std::string digest;
    // The digest is that of the unpacked file left by Unzip, not of the archive that was
    // transferred.
    ASSERT_EQ(DigestFile(folder_ / "got.dat", digest), 0);
    EXPECT_EQ(directory.digest, digest);

    EXPECT_EQ(notes.path, "data/notes.txt");
    EXPECT_FALSE(IsArchiveAddress(notes.address));
    EXPECT_EQ(Get(notes.address.substr(market_.Base().size()))->body, "published content\r\n");
    // Emptied so that the directory's digest cannot pass for that of the notes.
    digest.clear();
    ASSERT_EQ(DigestFile(published_, digest), 0);
    EXPECT_EQ(notes.digest, digest);
}

TEST_F(MarketServerTest, LogsEveryRequestWithItsReferer) {
    Get("/list=sh600000");
    Get("/hq/minute/sh600000", false);
    // The server is stopped before the log is read, so no line is still being written.
    market_.Stop();
    const std::string log = folder_.Read("requests.log");
    EXPECT_NE(log.find("\t/list=sh600000\t" + std::string(kReferer) + "\n"), std::string::npos)
        << log;
    // Fields are separated by tabs with the Referer last; without one the field is empty, and the
    // tab stands directly before the line break.
    EXPECT_NE(log.find("\t/hq/minute/sh600000\t\n"), std::string::npos) << log;
    // Each line opens with the date, so the log starts with the first two digits of the year.
    EXPECT_EQ(log.substr(0, 2), "20");
}

TEST_F(MarketServerTest, PlaysFaultsOnRequest) {
    // Taken before any fault is set, as the reference for every later comparison.
    const std::string normal = Get("/list=sh600000,sz000001")->body;
    struct Case {
        const char* query;
        int status;  // 0: the transfer fails
        bool fullBody;
    };
    // With count=1 each fault spends itself on one request, so the second request in the loop
    // shows that the server has recovered. Dripping only slows the transfer: the body arrives
    // whole.
    const Case cases[] = {
        {"kind=404&count=1", 404, false},
        {"kind=500&count=1", 500, false},
        {"kind=empty&count=1", 200, false},
        {"kind=garbage&count=1", 200, false},
        {"kind=drip&bytes=16&interval=1&count=1", 200, true},
        {"kind=cut&count=1", 0, false},
    };
    for (const Case& c : cases) {
        SetFault(c.query);
        auto result = Get("/list=sh600000,sz000001");
        if (c.status == 0) {
            // A cut transfer may show as an error or as a shortened body, and both are accepted;
            // only the complete answer would be wrong.
            EXPECT_FALSE(result && result->body == normal) << c.query;
        } else {
            ASSERT_TRUE(result) << c.query;
            EXPECT_EQ(result->status, c.status) << c.query;
            EXPECT_EQ(result->body == normal, c.fullBody) << c.query;
        }
        EXPECT_EQ(Get("/list=sh600000,sz000001")->body, normal) << "after " << c.query;
    }
    // This fault has no count and stays, but it is limited to /hq/, so /list answers normally
    // while the minute history comes back empty.
    SetFault("kind=empty&path=/hq/");
    EXPECT_EQ(Get("/list=sh600000,sz000001")->body, normal);
    EXPECT_EQ(Get("/hq/minute/sh600000")->body, "");
}

// Either quote service can be taken down alone, the other answering on.
TEST_F(MarketServerTest, AFaultTakesOneQuoteServiceDownAlone) {
    const std::string first = Get("/list=sh600000")->body;
    const std::string second = Get("/q=sh600000")->body;
    ASSERT_NE(second.find("v_sh600000="), std::string::npos);
    SetFault("kind=500&path=/list=");
    EXPECT_EQ(Get("/list=sh600000")->status, 500);
    EXPECT_EQ(Get("/q=sh600000")->body, second);
    // A new fault replaces the one before, which is why /list= answers again below without having
    // been reset.
    SetFault("kind=500&path=/q=");
    EXPECT_EQ(Get("/q=sh600000")->status, 500);
    EXPECT_EQ(Get("/list=sh600000")->body, first);
}

TEST(MarketProgramTest, FaultOfTheCommandLineTakesItsPathAlone) {
    // Started without --require-referer, so the plain requests below need no header and a 500 can
    // only come from the fault.
    MarketProcess market({"--seed", "7", "--time", kTime, "--fault", "500", "--fault-path", "/q="});
    ASSERT_TRUE(market.Started());
    httplib::Client client("127.0.0.1", market.Port());
    EXPECT_EQ(client.Get("/q=sh600000")->status, 500);
    EXPECT_EQ(client.Get("/list=sh600000")->status, 200);
}

TEST_F(MarketServerTest, StopsCleanlyWhileAConnectionIsHeld) {
    SetFault("kind=silent");
    httplib::Client waiting("127.0.0.1", market_.Port());
    // A short timeout keeps the test quick, since the silent server will never answer.
    waiting.set_read_timeout(std::chrono::milliseconds(300));
    // The client gives up; the server still holds its side until it stops.
    EXPECT_FALSE(waiting.Get("/list=sh600000"));
    // Zero is the exit status of an orderly end; the held connection must neither block the stop
    // nor turn it into a failure.
    EXPECT_EQ(market_.Stop(), 0);
}

TEST(MarketProgramTest, DelayedAnswersDoNotHoldUpOtherConnections) {
    const TempFolder folder;
    {
        // Each answer waits a minute: four requests at once must all be taken
        // in long before the first could have been answered.
        MarketProcess market({"--latency", "60000", "--log", folder / "requests.log"});
        // Atomic because four client threads may raise it while the test reads it.
        std::atomic<int> answered{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < 4; ++i) {
            clients.emplace_back([&market, &answered] {
                httplib::Client client("127.0.0.1", market.Port());
                // Longer than the minute of latency, so no client gives up by itself and only the
                // stop can end the waits.
                client.set_read_timeout(std::chrono::seconds(120));
                if (client.Get("/list=sh600000")) ++answered;
            });
        }
        // One line break is one logged request. Counting them works before any answer is sent only
        // because the server logs a request when it takes it in.
        auto taken = [&folder] {
            const std::string log = folder.Read("requests.log");
            return std::count(log.begin(), log.end(), '\n');
        };
        // Polls for at most 2000 times 10 ms, about 20 seconds, well under the minute an answer
        // takes. If requests were handled one after another, the count would stay below four.
        for (int i = 0; i < 2000 && taken() < 4; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(taken(), 4);
        EXPECT_EQ(answered, 0);
        // A stop ends the waits.
        EXPECT_EQ(market.Stop(), 0);
        // Joined after the stop, or each join could last the full minute. It must happen before
        // the block ends, because the threads refer to market and answered, and destroying an
        // unjoined thread ends the program.
        for (std::thread& client : clients) client.join();
    }
    MarketProcess market({"--latency", "300", "--seed", "7", "--time", kTime});
    httplib::Client client("127.0.0.1", market.Port());
    const auto start = std::chrono::steady_clock::now();
    auto answer = client.Get("/list=sh600000");
    // Only the lower bound is checked, since a busy machine may take longer. The steady clock is
    // not moved by changes to the system time.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, QuoteListAnswer(Model(), Moment(), "sh600000"));
}

TEST(MarketProgramTest, Utf8MoneyFlowAndNoRefererNeeded) {
    MarketProcess market({"--seed", "7", "--time", kTime, "--utf8-money-flow"});
    httplib::Client client("127.0.0.1", market.Port());
    EXPECT_EQ(client.Get("/list=sh600000")->status, 200);
    auto page = client.Get("/moneyflow/600000.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const StockInfo& stock = *Model().Universe().Find("sh600000");
    const MarketQuote quote = Model().Quote(stock, Moment());
    // The argument true asks the library for the UTF-8 page, matching the server's option and the
    // charset above.
    EXPECT_EQ(page->body, MoneyFlowPage(quote, FlowOf(quote, Moment().ordinal), true));
}

TEST(MarketProgramTest, WritesTheDirectoryAndExits) {
    const TempFolder folder;
    const std::string command =
        MarketProcess::Program() + " --seed 7 --write-directory " + (folder / "gpid.dat");
    // std::system returns only when the program has ended, so this also shows that it exits
    // instead of going on to serve.
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(folder.Read("gpid.dat"), DirectoryText(Model().Universe()));
    // An unknown option must end in a failure status; its error text is discarded to keep the test
    // output readable.
    EXPECT_NE(std::system((MarketProcess::Program() + " --bogus 2>/dev/null").c_str()), 0);
}
