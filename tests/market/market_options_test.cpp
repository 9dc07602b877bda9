// The command line and the fault plan of qvmarket.
#include <gtest/gtest.h>

#include "tools/market/market_options.h"

// Feeds argument lists to ParseMarketOptions and reads the filled MarketOptions back; an empty
// result means success, other text is the complaint. The last test works on FaultPlan alone: Set()
// stores a fault, and Take() is asked with the path of each request whether the fault applies to
// it. Accepted options also lead on to ClockOf(), which makes the market's clock from them, and
// WritesFiles(), which tells a run that writes day files from one that does not.
TEST(MarketOptionsTest, ReadsEveryOption) {
    MarketOptions options;
    // Values come either as the next argument or after "=", and both spellings are mixed here.
    // --publish and --scene may be repeated and add to a list.
    ASSERT_EQ(ParseMarketOptions({"--port",
                                  "8123",
                                  "--seed=42",
                                  "--time",
                                  "2026-12-16 10:15:37",
                                  "--speed",
                                  "60",
                                  "--require-referer",
                                  "--utf8-money-flow",
                                  "--publish",
                                  "/tmp/a.txt",
                                  "--publish",
                                  "data/b.ini=/tmp/b",
                                  "--log",
                                  "/tmp/log",
                                  "--fault",
                                  "drip",
                                  "--fault-path",
                                  "/q=",
                                  "--scene",
                                  "sh600000=limit-up@10:00",
                                  "--scene=sz000001=flow@13:01"},
                                 options),
              "");
    EXPECT_EQ(options.port, 8123);
    EXPECT_EQ(options.seed, 42u);
    EXPECT_EQ(options.time, ParseMarketTime("2026-12-16 10:15:37"));
    EXPECT_EQ(options.speed, 60);
    EXPECT_TRUE(options.requireReferer);
    EXPECT_TRUE(options.utf8MoneyFlow);
    ASSERT_EQ(options.published.size(), 2u);
    // Text before "=" is the name to publish under: "data/b.ini=/tmp/b" has the target
    // "data/b.ini".
    EXPECT_EQ(options.published[1].target, "data/b.ini");
    EXPECT_EQ(options.logPath, "/tmp/log");
    EXPECT_EQ(options.fault, FaultKind::kDrip);
    EXPECT_EQ(options.faultPath, "/q=");
    ASSERT_EQ(options.scenes.size(), 2u);
    EXPECT_EQ(options.scenes[0].code, "sh600000");
    EXPECT_EQ(options.scenes[0].kind, SceneKind::kLimitUp);
    EXPECT_EQ(LabelText(options.scenes[0].label), "10:00");
    // In "--scene=sz000001=flow@13:01" only the first "=" ends the option's name. The second
    // belongs to the value and parts the code from the kind.
    EXPECT_EQ(options.scenes[1].kind, SceneKind::kFlow);
    EXPECT_EQ(LabelText(options.scenes[1].label), "13:01");
    // At speed 60 the clock may already have moved past its start, so equality would fail at
    // times.
    EXPECT_GE(ClockOf(options).Now(), *options.time);
    EXPECT_FALSE(WritesFiles(options));

    MarketOptions more;
    // These options take two values, a folder and a date. With "=" the folder is attached and the
    // date still follows as its own argument.
    ASSERT_EQ(ParseMarketOptions({"--latency", "50", "--write-monitoring", "/tmp/m", "20261216",
                                  "--write-snapshot=/tmp/s", "20261219"},
                                 more),
              "");
    EXPECT_EQ(more.latency, std::chrono::milliseconds(50));
    // Both must be set before the lines below reach through them.
    ASSERT_TRUE(more.writeMonitoring && more.writeSnapshot);
    EXPECT_EQ(more.writeMonitoring->folder, "/tmp/m");
    EXPECT_EQ(more.writeMonitoring->date, "20261216");
    EXPECT_EQ(more.writeSnapshot->folder, "/tmp/s");
    EXPECT_TRUE(WritesFiles(more));
}

TEST(MarketOptionsTest, RefusesWhatItCannotUse) {
    // Among these are a port above 65535, a published name that climbs out with "..", an option
    // without its value, a fault path without a fault, and a path prefix that lacks the leading
    // slash.
    std::vector<std::vector<std::string>> bad = {
        {"--port", "70000"},
        {"--port", "x"},
        {"--seed", "-1"},
        {"--time", "10:15"},
        {"--speed", "0"},
        {"--fault", "x"},
        {"--publish", "../x=/tmp"},
        {"--frobnicate"},
        {"--log"},
        {"--fault-path", "/q="},
        {"--fault", "500", "--fault-path", "q="},
    };
    // A date goes into a file name: eight digits of a real day only.
    bad.push_back({"--write-monitoring", "/tmp", "2026-12-16"});
    // A date with a path in front would lead the file name out of the folder.
    bad.push_back({"--write-snapshot", "/tmp/s", "../20261216"});
    bad.push_back({"--write-snapshot", "/tmp"});
    bad.push_back({"--latency", "-5"});
    // A scene starts at a minute of trade and is over before the closing auction.
    for (const char* scene :
         {"sh600000=limit@10:00", "sh600000=rise@09:30", "sh600000=rise@12:00",
          "sh600000=rise@14:31", "600000=rise@10:00", "sh600000=rise@1000", "sh600000@10:00=rise"})
        bad.push_back({"--scene", scene});
    // Each list gets fresh options, so nothing accepted from one can hide the refusal of the next.
    for (const auto& arguments : bad) {
        MarketOptions options;
        EXPECT_NE(ParseMarketOptions(arguments, options), "") << arguments[0];
    }
}

TEST(FaultPlanTest, AppliesToMatchingPathsForItsCount) {
    FaultPlan plan;
    EXPECT_EQ(plan.Take("/list=sh600000").kind, FaultKind::kNone);
    Fault fault;
    fault.kind = FaultKind::kNotFound;
    fault.pathPrefix = "/list=";
    // The count is used up by matching requests only. The minute request below leaves it at 2, the
    // two list requests take it to 0, and the third gets no fault.
    fault.count = 2;
    plan.Set(fault);
    EXPECT_EQ(plan.Take("/hq/minute/sh600000").kind, FaultKind::kNone);
    EXPECT_EQ(plan.Take("/list=sh600000").kind, FaultKind::kNotFound);
    EXPECT_EQ(plan.Take("/list=sz000001").kind, FaultKind::kNotFound);
    EXPECT_EQ(plan.Take("/list=sz000001").kind, FaultKind::kNone);
    for (const char* name :
         {"none", "silent", "drip", "cut", "404", "500", "empty", "garbage", "endless"})
        EXPECT_TRUE(FaultKindNamed(name)) << name;
    const std::string garbage = GarbageText(1000, 3);
    EXPECT_GE(garbage.size(), 1000u);
    // A zero byte would end the text early for code that reads it as a C string, and "hq_str"
    // would let it pass for the start of a quote line.
    EXPECT_EQ(garbage.find('\0'), std::string::npos);
    EXPECT_EQ(garbage.find("hq_str"), std::string::npos);
}
