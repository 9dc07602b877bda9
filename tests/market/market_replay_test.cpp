// A recorded day replayed: qvmarket writes a day of a few stocks, then serves
// it as the market at a moment of that day, the lines as recorded, the
// minutes so far in every service's shape, and the day's stocks as the
// directory.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "common/md5.h"
#include "quotes/limit_prices.h"
#include "quotes/simulated_market.h"
#include "quotes/stock_directory.h"
#include "quotes/stock_quote.h"
#include "quotes/tencent_quote.h"
#include "recording/monitoring_files.h"
#include "tests/support/market_process.h"
#include "tests/support/temp_folder.h"
#include "tools/market/public_minutes.h"
#include "tools/market/quote_lines.h"
#include "tools/market/replay_day.h"

namespace {

// The market of the directory head (seed 3) and its day, as qvmarket wrote it.
class MarketReplayTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The directory file has to be written before
    // the command, which takes it through --directory and records only the stocks it lists.
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        ASSERT_TRUE(MarketProcess::WriteDirectoryHead(*folder_ / "gpid.dat", 8));
        // Seed 3 must equal the seed in Model(), since the tests compare this recording with lines
        // worked out in their own process.
        ASSERT_EQ(std::system((MarketProcess::Program() + " --seed 3 --compressed --directory " +
                               *folder_ / "gpid.dat" + " --write-monitoring " + folder_->Path() +
                               " 20261216")
                                  .c_str()),
                  0);
    }
    // The suite owns the folder, and every test reads the one recording in it, so no test may
    // delete or replace it.
    static void TearDownTestSuite() { delete folder_; }

    // The suffix goes with the --compressed option of the set-up command; changing one without the
    // other names a file that was not written.
    static std::string DayFile() {
        return *folder_ / (MonitoringFileName("20261216") + kCompressedSuffix);
    }
    // Built on first use and kept until the program ends, so stock references taken from it stay
    // good. The universe is declared first because the model is constructed from it.
    static const PriceModel& Model() {
        static const StockUniverse universe(3);
        static const PriceModel model(universe);
        return model;
    }
    // The lines the model wrote for a stock, a minute label each.
    static std::vector<std::string> DayLines(const StockInfo& stock) {
        // At 16:00 the trading day is over, so the answer holds a line for each of the day's
        // kMinuteCount labels.
        const std::string text = MinuteHistoryAnswer(
            Model(), stock, MomentAt(ParseMarketTime("2026-12-16 16:00:00").value()));
        std::vector<std::string> lines;
        // The condition sets end, and begin then steps past the line break: "a\nb\n" gives "a"
        // from 0 to 1 and "b" from 2 to 3, and the search from 4 stops. Text after the last break
        // would be dropped.
        for (std::size_t begin = 0, end; (end = text.find('\n', begin)) != std::string::npos;
             begin = end + 1)
            lines.push_back(text.substr(begin, end - begin));
        return lines;
    }
    static LocalSeconds At(const char* time) { return ParseMarketTime(time).value(); }
    // Turns the bool of the member function into an optional, so a failed parse cannot be mistaken
    // for a quote with default values.
    static std::optional<StockQuote> ParseQuoteLine(const std::string& line) {
        StockQuote quote;
        if (!quote.ParseQuoteLine(line)) return std::nullopt;
        return quote;
    }
    // The stock's last line stamped at or before a time of the day.
    static std::string LineAt(const StockInfo& stock, const std::string& time) {
        // Times are zero-padded, so comparing them as text orders them by time. There is no early
        // exit: the last match wins, which relies on the lines being in time order. With no line
        // due yet the result is empty.
        std::string due;
        for (const std::string& line : DayLines(stock)) {
            StockQuote quote;
            if (quote.ParseQuoteLine(line) && quote.time <= time) due = line;
        }
        return due;
    }

    static TempFolder* folder_;
};
TempFolder* MarketReplayTest::folder_ = nullptr;

TEST_F(MarketReplayTest, AViewOfTheDayServesEachStocksLineOfTheMinute) {
    ReplayDay day;
    // Load returns the error as text, and empty text means success.
    ASSERT_EQ(day.Load(DayFile(), Model().Universe()), "");
    EXPECT_EQ(day.Date(), "2026-12-16");
    EXPECT_GE(day.FirstMoment(), At("2026-12-16 09:30:00"));
    EXPECT_LT(day.FirstMoment(), At("2026-12-16 09:31:00"));
    StockDirectory directory;
    ASSERT_EQ(directory.Load(*folder_ / "gpid.dat"), 8);
    ASSERT_EQ(day.Stocks().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // The directory's code is lowered before the comparison, so letter case does not matter
        // here while the order of the stocks does.
        EXPECT_EQ(day.Stocks()[static_cast<std::size_t>(i)].code,
                  GbkAsciiLower(directory.EntryAt(i).code));
    }
    EXPECT_EQ(DirectoryText(day.Stocks()), folder_->Read("gpid.dat"));

    // Three moments cover the cases: the last second of a minute within the day, before its
    // opening, and the day after.
    const ReplayView morning(day, Model(), At("2026-12-16 10:15:59"));
    const ReplayView early(day, Model(), At("2026-12-16 08:00:00"));
    const ReplayView later(day, Model(), At("2026-12-17 10:00:00"));
    for (const StockInfo& stock : day.Stocks()) {
        SCOPED_TRACE(stock.code);
        const std::vector<std::string> lines = DayLines(*Model().Universe().Find(stock.code));
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMinuteCount));
        std::string line;
        morning.AppendQuoteLine(stock, line);
        // Label 0 is 09:30, so 10:15, which is 45 minutes later, is label 45. The size check above
        // keeps the index in range.
        EXPECT_EQ(line, lines[45] + "\n");  // 10:15
        std::string history;
        for (int label = 0; label <= 45; ++label)
            history += lines[static_cast<std::size_t>(label)] + "\n";
        EXPECT_EQ(morning.MinuteLines(stock), history);
        const std::vector<MarketQuote> minutes = morning.Minutes(stock);
        ASSERT_EQ(minutes.size(), 46u);
        const std::vector<MarketQuote> modelled =
            ModelView(Model(), MomentAt(At("2026-12-16 10:15:59")))
                .Minutes(*Model().Universe().Find(stock.code));
        for (std::size_t label = 0; label < 46; ++label) {
            // The replay works from recorded text, so its figures may differ from the model's by
            // rounding. A price rounded to three decimals is off by at most 0.0005, which 0.0006
            // lets through.
            EXPECT_NEAR(minutes[label].price, modelled[label].price, 0.0006) << label;
            EXPECT_NEAR(minutes[label].volume, modelled[label].volume, 1) << label;
        }
        // Before the day its first line stands; after it, its last.
        line.clear();
        // AppendQuoteLine adds to the text it is given, hence the clear before each call.
        early.AppendQuoteLine(stock, line);
        EXPECT_EQ(line, lines.front() + "\n");
        EXPECT_TRUE(early.Minutes(stock).empty());
        line.clear();
        later.AppendQuoteLine(stock, line);
        EXPECT_EQ(line, lines.back() + "\n");
        EXPECT_EQ(later.Minutes(stock).size(), static_cast<std::size_t>(kMinuteCount));
    }
    // A stock the day did not record answers as an unknown code.
    const std::string code = day.Stocks().back().code;
    // The recording holds the first eight stocks, indexes 0 to 7, so index 8 is the first one left
    // out.
    const std::string unrecorded = Model().Universe().Stocks()[8].code;
    EXPECT_EQ(
        QuoteListAnswer(morning, code + "," + unrecorded),
        DayLines(*Model().Universe().Find(code))[45] + "\nvar hq_str_" + unrecorded + "=\"\";\n");
    const std::string minutes = TencentMinuteAnswer(morning, code);
    EXPECT_NE(minutes.find("\"date\":\"20261216\""), std::string::npos);
    EXPECT_NE(minutes.find("\"1015 "), std::string::npos);
    // A replay must not reveal minutes after its moment: 1015 is there and 1016 is not.
    EXPECT_EQ(minutes.find("\"1016 "), std::string::npos);
}

TEST_F(MarketReplayTest, TheServerReplaysTheDayMarkedAsSuch) {
    MarketProcess market({"--seed", "3", "--replay", DayFile(), "--time", "2026-12-16 10:15:05"});
    ASSERT_TRUE(market.Started());
    httplib::Client client("127.0.0.1", market.Port());
    const std::string code = Model().Universe().Stocks()[5].code;
    const auto quote = client.Get(("/list=" + code).c_str());
    ASSERT_TRUE(quote);
    // LineAt goes by the stamp and not by the label: a line stamped 10:15:20 is not due at
    // 10:15:05, and the one before it stands.
    EXPECT_EQ(quote->body, LineAt(*Model().Universe().Find(code), "10:15:05") + "\n");
    EXPECT_EQ(quote->get_header_value(kReplayHeader), "2026-12-16");
    EXPECT_EQ(quote->get_header_value(kSimulatorHeader), "1");
    // The second service gives the same quote, with the board's limits and a
    // volume ratio from the simulator's past days.
    const auto second = client.Get(("/q=" + code).c_str());
    ASSERT_TRUE(second);
    const auto first = ParseQuoteLine(quote->body);
    const auto tencent = ParseTencentQuoteLine(second->body);
    ASSERT_TRUE(first && tencent);
    EXPECT_EQ(tencent->time, first->time);
    // The second service's figures are coarser, so price may differ by half of 0.01 and volume by
    // 100 shares.
    EXPECT_NEAR(tencent->price, first->price, 0.005);
    EXPECT_NEAR(tencent->volume, first->volume, 100);
    QuoteExtras extras;
    StockQuote parsed;
    ASSERT_TRUE(ParseTencentQuoteLine(second->body, parsed, extras));
    EXPECT_EQ(extras.date, "2026-12-16");
    const LimitPrices limits = LimitPricesOf(code, "", first->prevClose);
    EXPECT_DOUBLE_EQ(extras.limitUp, limits.up);
    EXPECT_DOUBLE_EQ(extras.limitDown, limits.down);
    EXPECT_GT(extras.volumeRatio, 0);
    // The update server's stock list is the day's.
    const auto page = client.Get("/qvstart/main.asp?Ver=1");
    ASSERT_TRUE(page);
    // The digest on the page matches only if the server builds the same directory, byte for byte,
    // as the file the day was recorded from.
    EXPECT_NE(page->body.find(Md5::HexOf(folder_->Read("gpid.dat"))), std::string::npos);

    // A file without a single quote must keep the program from starting, rather than serve an
    // empty market.
    MarketProcess broken({"--replay", folder_->Write("empty.txt", "no quotes\n")});
    EXPECT_FALSE(broken.Started());
}

}  // namespace
