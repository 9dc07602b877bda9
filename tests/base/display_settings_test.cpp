/*
 * Checks the settings kept under data/, namely show options, window rectangle, user, fee and
 * ticker options, and the geometry that turns a saved rectangle into a usable one. The files share
 * one layout, a key line followed by its value line, both ended by CR LF. Tests compare the raw
 * file text as well as the values read back, so a change of format shows even when reader and
 * writer still agree with each other.
 */
#include "base/display_settings.h"
#include "base/ticker_options.h"
#include "base/user_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

// Makes a temporary folder with a data subfolder the current one, because the settings functions
// take no path and work relative to the current folder.
class DisplaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::create_directory(folder_ / "data");
        fs::current_path(folder_.Path());
    }
    // Goes back before folder_ is destroyed, so the process never stands in a deleted folder and
    // later tests start where this one did.
    void TearDown() override { fs::current_path(previous_); }

    TempFolder folder_;
    fs::path previous_;
};

TEST_F(DisplaySettingsTest, ShowOptionsAreWrittenInOrderAndFoundAsSubstrings) {
    EXPECT_EQ(ReadShowOptions(), "");
    // The flags are positional: the third and the fifth give show_standar and show_top, each
    // closed by a bar.
    WriteShowOptions(JoinShowOptions({false, false, true, false, true}));
    EXPECT_EQ(folder_.Read("data/opt.ini"), "[SHOW]\r\nshow_standar|show_top|\r\n");
    EXPECT_EQ(ReadShowOptions(), "show_standar|show_top|");
    WriteShowOptions(JoinShowOptions({}));
    // With no option set the key is still written, followed by a blank value line.
    EXPECT_EQ(folder_.Read("data/opt.ini"), "[SHOW]\r\n\r\n");
    // The search is for a bare substring, so neither bars nor the start of an option matter.
    EXPECT_TRUE(HasShowOption("xshow_minx", "show_min"));
    EXPECT_FALSE(HasShowOption("show_title|", "show_top"));
}

TEST_F(DisplaySettingsTest, WindowRectRoundTripsAndBadValuesGiveTheTinyRect) {
    WriteWindowRect({100, 50, 900, 650});
    EXPECT_EQ(folder_.Read("data/genconfig.ini"), "[RECT]\r\n100,50,900,650\r\n");
    EXPECT_EQ(ReadWindowRect(), (WindowRect{100, 50, 900, 650}));
    // Nothing, too few numbers, letters and a wrong separator all give the one-pixel rectangle,
    // which PlaceMainWindow below turns into the default place.
    for (const char* value : {"", "1,2,3", "a,b,c,d", "1;2;3;4"}) {
        folder_.Write("data/genconfig.ini", std::string("[RECT]\r\n") + value + "\r\n");
        EXPECT_EQ(ReadWindowRect(), (WindowRect{0, 0, 1, 1})) << value;
    }
}

// The writers neither create the data folder nor fail loudly when it is gone.
TEST_F(DisplaySettingsTest, WritesIntoAMissingFolderAreSkipped) {
    fs::remove_all(folder_ / "data");
    WriteShowOptions("show_k|");
    WriteWindowRect({1, 2, 3, 4});
    EXPECT_FALSE(fs::exists(folder_ / "data"));
}

TEST(PlaceMainWindowTest, UnusableRectanglesGiveWayToTheScreen) {
    const WindowRect screen{0, 0, 1920, 1080};
    // The default place is the screen less 15 on the right and 39 at the bottom: 1920 - 15 = 1905
    // and 1080 - 39 = 1041.
    const WindowRect full{0, 0, 1905, 1041};
    struct Case {
        WindowRect saved, placed;
    };
    // The cases sit on the limits: a left or top of -15 is kept and -16 is not, a width of 300 or
    // a height of 299 is too small, and a bottom of 1080 is kept while 1081 is past the screen.
    const Case cases[] = {
        {{100, 50, 900, 650}, {100, 50, 900, 650}},
        {{-15, -15, 500, 400}, {-15, -15, 500, 400}},
        {{-16, 0, 500, 400}, full},
        {{0, -16, 500, 400}, full},
        {{0, 0, 300, 700}, full},
        {{0, 0, 800, 299}, full},
        {{0, 0, 1, 1}, full},
        {{0, 100, 800, 1081}, full},
        {{0, 100, 800, 1080}, {0, 100, 800, 1080}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceMainWindow(c.saved, screen), c.placed)
            << c.saved.left << "," << c.saved.top << "," << c.saved.right << "," << c.saved.bottom;
    }
}

// Under a panel of 32 pixels at the top, with a title bar of 30 and borders
// of 2: the client rectangle and its frame end up inside the available area.
TEST(PlaceMainWindowTest, TheWindowAndItsFrameFitTheAvailableArea) {
    const WindowRect area{0, 32, 1920, 1080};
    const FrameMargins frame{2, 30, 2, 2};
    struct Case {
        WindowRect client, fitted;
    };
    // The frame leaves the client 2 to 1918 across and 62 to 1078 down. Moving comes before
    // shrinking: the default, 1905 by 1041, moves to 2,62 and would end at 1103, so its bottom is
    // cut to 1078, while its width still fits and stays.
    const Case cases[] = {
        {{100, 100, 900, 700}, {100, 100, 900, 700}},        // fits: stays
        {{2, 62, 1918, 1078}, {2, 62, 1918, 1078}},          // fits exactly
        {{0, 0, 1905, 1041}, {2, 62, 1907, 1078}},           // the default: down, lower
        {{100, 50, 900, 650}, {100, 62, 900, 662}},          // under the panel: moved down
        {{1500, 600, 2300, 1000}, {1118, 600, 1918, 1000}},  // past the right: moved left
        {{-15, -15, 500, 400}, {2, 62, 517, 477}},           // off the top left: moved in
        {{0, 100, 3000, 2000}, {2, 62, 1918, 1078}},         // larger than the area: shrunk
    };
    for (const Case& c : cases) {
        const WindowRect fitted = FitIntoArea(c.client, frame, area);
        EXPECT_EQ(fitted, c.fitted) << c.client.left << "," << c.client.top << "," << c.client.right
                                    << "," << c.client.bottom << " -> " << fitted.left << ","
                                    << fitted.top << "," << fitted.right << "," << fitted.bottom;
    }
    // Without a frame (not known yet, or none) the client rectangle alone fits.
    EXPECT_EQ(FitIntoArea({0, 0, 1905, 1041}, {}, area), (WindowRect{0, 32, 1905, 1073}));
}

TEST_F(DisplaySettingsTest, UserOptionsRoundTripWithDefaultsAndBounds) {
    EXPECT_EQ(ReadUserOptions(), UserOptions{});
    ASSERT_TRUE(WriteUserOptions({false, true, 30, UserOptions::kNoBossKey, true, true}));
    EXPECT_EQ(ReadUserOptions(),
              (UserOptions{false, true, 30, UserOptions::kNoBossKey, true, true}));
    // Seconds are held between 3 and 60: 1 is raised to 3, 61 lowered to 60, and text that is no
    // number also gives 3.
    const struct {
        const char* seconds;
        int read;
    } cases[] = {{"1", 3}, {"61", 60}, {"x", 3}, {"15", 15}};
    for (const auto& c : cases) {
        folder_.Write("data/quovix.ini", std::string("[POLL_SECONDS]\r\n") + c.seconds + "\r\n");
        EXPECT_EQ(ReadUserOptions().pollSeconds, c.read) << c.seconds;
        // The file now holds only the polling key, so notify comes from its default.
        EXPECT_TRUE(ReadUserOptions().notify);
    }
}

// The ticker's own file: a round trip (an empty list and no place leave their
// keys out, so no blank line is taken for a value), and a hand-edited file
// read tolerantly.
TEST_F(DisplaySettingsTest, TickerOptionsRoundTripAndAreReadTolerantly) {
    EXPECT_EQ(ReadTickerOptions(), TickerOptions{});
    const TickerOptions full{
        {"sh600000", "sz000001"}, WindowRect{10, 20, 250, 80}, true, true, true};
    ASSERT_TRUE(WriteTickerOptions(full));
    EXPECT_EQ(folder_.Read("data/ticker.ini"),
              "[CODES]\r\nsh600000,sz000001\r\n[RECT]\r\n10,20,250,80\r\n[CYCLE]\r\n1\r\n"
              "[CLICK_THROUGH]\r\n1\r\n[OPEN]\r\n1\r\n");
    EXPECT_EQ(ReadTickerOptions(), full);
    ASSERT_TRUE(WriteTickerOptions(TickerOptions{}));
    EXPECT_EQ(ReadTickerOptions(), TickerOptions{});

    // Codes are trimmed and lower-cased, empty items dropped and a repeated code kept once. The
    // rectangle's right edge, 5, lies left of its left edge, 10, so there is no place, and a cycle
    // value that is no flag reads as true.
    folder_.Write("data/ticker.ini",
                  "[CODES]\r\n SH600000 ,,sz000001,sh600000\r\n[RECT]\r\n10,20,5,80\r\n"
                  "[CYCLE]\r\nx\r\n");
    const TickerOptions read = ReadTickerOptions();
    EXPECT_EQ(read.codes, (std::vector<std::string>{"sh600000", "sz000001"}));
    EXPECT_FALSE(read.place.has_value());
    EXPECT_TRUE(read.cycle);
    // Three numbers, five numbers, letters and a rectangle of zero width: each counts as no place
    // at all.
    for (const char* place : {"1,2,3", "1,2,3,4,5", "a,b,c,d", "0,0,0,10"}) {
        folder_.Write("data/ticker.ini", std::string("[RECT]\r\n") + place + "\r\n");
        EXPECT_FALSE(ReadTickerOptions().place.has_value()) << place;
    }

    TickerOptions options;
    // The result tells the new state: true when the code was added, false when it was already
    // there and has been removed.
    EXPECT_TRUE(ToggleTickerCode(options, "sh600000"));
    EXPECT_TRUE(ToggleTickerCode(options, "sz000001"));
    EXPECT_FALSE(ToggleTickerCode(options, "sh600000"));
    EXPECT_EQ(options.codes, std::vector<std::string>{"sz000001"});
}

// The options of several parts share data/quovix.ini: each write changes its
// own keys and keeps the others, whatever else the file holds.
TEST_F(DisplaySettingsTest, OptionWritesKeepEachOthersKeys) {
    EXPECT_EQ(ReadTradeFeeOptions(), TradeFeeOptions{});
    // Starts with a comment, a foreign key and a known key whose value line is missing at the end
    // of the file.
    folder_.Write("data/quovix.ini", "// mine\r\n[OTHER]\r\nkept\r\n[COMMISSION_MINIMUM]\r\n");
    ASSERT_TRUE(WriteTradeFeeOptions({0.00854, 0, 0.1, 0.002}));
    // Only the first three members are given; the rest take their defaults, which the file below
    // shows as Ctrl+Alt+Z, 0 and 0.
    ASSERT_TRUE(WriteUserOptions({false, false, 20}));
    ASSERT_TRUE(WriteUserOption("[LIST_COLUMNS]", "cost|"));
    EXPECT_EQ(ReadTradeFeeOptions(), (TradeFeeOptions{0.00854, 0, 0.1, 0.002}));
    EXPECT_EQ(ReadUserOptions(), (UserOptions{false, false, 20}));
    EXPECT_EQ(ReadUserOption("[LIST_COLUMNS]"), "cost|");
    // A key already present gets its value in place, which is why COMMISSION_MINIMUM stays ahead
    // of COMMISSION_PERCENT; keys not yet there are appended in the order written.
    EXPECT_EQ(folder_.Read("data/quovix.ini"),
              "// mine\r\n[OTHER]\r\nkept\r\n[COMMISSION_MINIMUM]\r\n0\r\n"
              "[COMMISSION_PERCENT]\r\n0.00854\r\n[STAMP_DUTY_PERCENT]\r\n0.1\r\n"
              "[TRANSFER_FEE_PERCENT]\r\n0.002\r\n[NOTIFY]\r\n0\r\n[ALERT_SOUND]\r\n0\r\n"
              "[POLL_SECONDS]\r\n20\r\n[BOSS_KEY]\r\nCtrl+Alt+Z\r\n[DISCREET]\r\n0\r\n"
              "[RECORD_MARKET]\r\n0\r\n[LIST_COLUMNS]\r\ncost|\r\n");
    // A negative rate is read as 0, so a fee can never turn into a gain.
    folder_.Write("data/quovix.ini", "[STAMP_DUTY_PERCENT]\r\n-1\r\n");
    EXPECT_EQ(ReadTradeFeeOptions().stampDutyPercent, 0);
}
