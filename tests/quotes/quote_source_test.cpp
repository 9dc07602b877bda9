// Which quote service the prices come from: the chooser's rule on a fake
// clock, and the poll taking the prices from the second service when the
// first goes down and back when it returns.
#include "quotes/quote_source_chooser.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "quotes/day_figures.h"
#include "quotes/quote_manager.h"
#include "quotes/quote_poll.h"
#include "tests/support/quote_routes.h"
#include "tests/support/quote_test_lines.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"

namespace {

using namespace std::chrono_literals;
// Short names for the two roles the tests speak of: the source a chooser starts with, and the one
// that takes over.
constexpr QuoteSource kFirst = QuoteSource::kSina, kSecond = QuoteSource::kTencent;

// Keeps the sources in the order they were announced. Changes hands out a copy made under the
// lock, so a test can compare it while the list may still grow.
class SourceRecorder : public QuoteSourceListener {
public:
    void QuoteSourceChanged(QuoteSource source) override {
        std::lock_guard guard(lock_);
        changes_.push_back(source);
    }
    std::vector<QuoteSource> Changes() const {
        std::lock_guard guard(lock_);
        return changes_;
    }

private:
    mutable std::mutex lock_;
    std::vector<QuoteSource> changes_;
};

// Time that moves only when a test adds to now. The clock handed out by Settings reads this very
// object through its pointer, so a FakeClock has to stay in place and outlive the chooser built
// from it.
struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    QuoteSourceSettings Settings() {
        QuoteSourceSettings settings;
        settings.clock = [this] { return now; };
        return settings;
    }
};

TEST(QuoteSourceChooserTest, TwoFailuresInARowHandOverUntilTheFirstAnswersAtARetry) {
    FakeClock clock;
    QuoteSourceChooser chooser(true, clock.Settings());
    SourceRecorder recorder;
    chooser.SetListener(&recorder);
    // Two failures with a success between them: the success starts the count afresh, so the first
    // is still the source after the third report.
    chooser.Report(kFirst, false);
    chooser.Report(kFirst, true);
    chooser.Report(kFirst, false);
    EXPECT_EQ(chooser.Current(), kFirst);
    EXPECT_EQ(chooser.ToAsk(), kFirst);
    chooser.Report(kFirst, false);
    EXPECT_EQ(chooser.Current(), kSecond);
    EXPECT_EQ(chooser.ToAsk(), kSecond);

    // Every few minutes the first once; failing, it changes nothing.
    clock.now += 3min;
    // Asking has an effect: the call that finds the retry due returns the first and starts a new
    // wait, so the very next call returns the second again.
    EXPECT_EQ(chooser.ToAsk(), kFirst);
    EXPECT_EQ(chooser.ToAsk(), kSecond);
    chooser.Report(kFirst, false);
    chooser.Report(kSecond, true);
    EXPECT_EQ(chooser.Current(), kSecond);
    // The wait counts from the last retry, not from the handover: 2 minutes after it is too early,
    // and one more makes the 3.
    clock.now += 2min;
    EXPECT_EQ(chooser.ToAsk(), kSecond);
    clock.now += 1min;
    EXPECT_EQ(chooser.ToAsk(), kFirst);
    // One success at a retry is enough to hand back, while leaving the first took two failures in
    // a row.
    chooser.Report(kFirst, true);
    EXPECT_EQ(chooser.Current(), kFirst);
    EXPECT_EQ((recorder.Changes()), (std::vector<QuoteSource>{kSecond, kFirst}));
    chooser.SetListener(nullptr);
}

TEST(QuoteSourceChooserTest, WhenNeitherAnswersTheFirstIsTriedAtEveryTurn) {
    FakeClock clock;
    QuoteSourceChooser chooser(true, clock.Settings());
    for (int i = 0; i < 2; ++i) chooser.Report(kFirst, false);
    for (int i = 0; i < 2; ++i) chooser.Report(kSecond, false);
    // The clock has not moved, so it is the second's own two failures, not a due retry, that send
    // the next request to the first.
    EXPECT_EQ(chooser.ToAsk(), kFirst);
    chooser.Report(kFirst, false);
    // Being asked does not make the first the source again; only its success would.
    EXPECT_EQ(chooser.Current(), kSecond);
}

TEST(QuoteSourceChooserTest, WithoutTheTakeOverTheFirstStaysTheSource) {
    FakeClock clock;
    QuoteSourceChooser chooser(false, clock.Settings());
    for (int i = 0; i < 5; ++i) chooser.Report(kFirst, false);
    EXPECT_EQ(chooser.Current(), kFirst);
    chooser.SetTakeOver(true);
    for (int i = 0; i < 2; ++i) chooser.Report(kFirst, false);
    ASSERT_EQ(chooser.Current(), kSecond);
    SourceRecorder recorder;
    // Set after the handover, so the list holds only the change that follows.
    chooser.SetListener(&recorder);
    // Switching the takeover off hands back at once, without a report or a retry, and the listener
    // hears of it.
    chooser.SetTakeOver(false);
    EXPECT_EQ(chooser.Current(), kFirst);
    EXPECT_EQ(recorder.Changes(), std::vector<QuoteSource>{kFirst});
    chooser.SetListener(nullptr);
}

// The first service answers 500 while down, else QuoteLine at 10.50; the
// second answers its own lines at 10.70 with their figures.
class TakeOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        first.Handle(
            R"(/list=.*)", [this](const httplib::Request& request, httplib::Response& response) {
                // Read on the server's side while the test's thread writes it, hence the atomic.
                if (firstDown) {
                    response.status = 500;
                    return;
                }
                // Drops the 6 characters of "/list=". The rest is a single code, as the fixture
                // polls only one.
                response.set_content(QuoteLine(request.path.substr(6), "14:59:58", 10.5) + "\n",
                                     "text/plain");
            });
        ServeTencentQuotes(second, 10.7);
        folder.Write("data/config.ini", "[QUOTE_SERVICE]\r\n" + first.Url("") +
                                            "\r\n[QUOTE_FALLBACK]\r\n" + second.Url("") + "\r\n");
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
        chooser.SetListener(&recorder);
        quotes.AppendToPollList("sh600000");
        quotes.Follow("sh600000", nullptr);
        QuotePollSettings settings;
        settings.interval = 2s;
        // No clock is set in these settings, so the outcome must not depend on the hour at which
        // the test runs.
        settings.tradingHoursOnly = false;
        settings.sources = &chooser;
        settings.figures = &figures;
        poll = std::make_unique<QuotePoll>(quotes, settings);
    }
    void TearDown() override {
        chooser.SetListener(nullptr);
        EXPECT_EQ(chdir(previous), 0);
    }
    // Both services' lines are of the same minute.
    double Price() {
        // The price in the current minute's slot, or 0 while nothing is stored for the code.
        const std::optional<MinuteSeries> series = quotes.SeriesOf("sh600000");
        return series ? series->slots[static_cast<std::size_t>(series->current)].price : 0;
    }

    TempFolder folder;
    TestHttpServer first, second;
    std::atomic<bool> firstDown = false;
    char previous[4096] = {};
    FakeClock clock;
    // Declared after the clock it reads, and before the poll that holds its address: members are
    // destroyed in reverse order, so the poll goes first.
    QuoteSourceChooser chooser{true, clock.Settings()};
    SourceRecorder recorder;
    DayFiguresBook figures;
    QuoteManager quotes;
    std::unique_ptr<QuotePoll> poll;
};

TEST_F(TakeOverTest, TheSecondServiceBringsThePricesInTheSecondCycleAndTheFirstTakesThemBack) {
    poll->RunCycle({});
    ASSERT_EQ(Price(), 10.5);
    EXPECT_EQ(figures.Of("sh600000")->volumeRatio, 0);  // no daily volumes yet
    firstDown = true;
    // First failure: one is not enough to hand over, so the old price stays and the second is not
    // asked.
    poll->RunCycle({});
    EXPECT_EQ(Price(), 10.5);
    EXPECT_EQ(second.RequestCount(), 0u);
    // Second failure: the handover and the request to the second happen within this one cycle, so
    // the price is not a further interval late.
    poll->RunCycle({});
    EXPECT_EQ(Price(), 10.7);
    EXPECT_EQ(chooser.Current(), kSecond);
    EXPECT_EQ(figures.Of("sh600000"),
              (DayFigures{.limitUp = 11, .limitDown = 9, .volumeRatio = 1.5, .turnover = 0.8}));

    // Back while the second is the source: asked again at the retry.
    firstDown = false;
    // The first would answer again, but the fake clock stands still and no retry is due, so the
    // second is asked.
    poll->RunCycle({});
    EXPECT_EQ(Price(), 10.7);
    clock.now += 3min;
    poll->RunCycle({});
    EXPECT_EQ(Price(), 10.5);
    EXPECT_EQ(chooser.Current(), kFirst);
    EXPECT_EQ(recorder.Changes(), (std::vector<QuoteSource>{kSecond, kFirst}));
    // One request in the cycle of the handover and one in the cycle after it; the retry that
    // succeeded did not ask the second as well.
    EXPECT_EQ(second.RequestCount(), 2u);
}

}  // namespace
