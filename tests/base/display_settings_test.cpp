#include "base/display_settings.h"
#include "base/ticker_options.h"
#include "base/user_options.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

class DisplaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::create_directory(folder_ / "data");
        fs::current_path(folder_.Path());
    }
    void TearDown() override { fs::current_path(previous_); }

    TempFolder folder_;
    fs::path previous_;
};

TEST_F(DisplaySettingsTest, ShowOptionsAreWrittenInOrderAndFoundAsSubstrings) {
    EXPECT_EQ(ReadShowOptions(), "");
    WriteShowOptions(JoinShowOptions({false, false, true, false, true}));
    EXPECT_EQ(folder_.Read("data/opt.ini"), "[SHOW]\r\nshow_standar|show_top|\r\n");
    EXPECT_EQ(ReadShowOptions(), "show_standar|show_top|");
    WriteShowOptions(JoinShowOptions({}));
    EXPECT_EQ(folder_.Read("data/opt.ini"), "[SHOW]\r\n\r\n");
    EXPECT_TRUE(HasShowOption("xshow_minx", "show_min"));
    EXPECT_FALSE(HasShowOption("show_title|", "show_top"));
}

TEST_F(DisplaySettingsTest, WindowRectRoundTripsAndBadValuesGiveTheTinyRect) {
    WriteWindowRect({100, 50, 900, 650});
    EXPECT_EQ(folder_.Read("data/genconfig.ini"), "[RECT]\r\n100,50,900,650\r\n");
    EXPECT_EQ(ReadWindowRect(), (WindowRect{100, 50, 900, 650}));
    for (const char* value : {"", "1,2,3", "a,b,c,d", "1;2;3;4"}) {
        folder_.Write("data/genconfig.ini", std::string("[RECT]\r\n") + value + "\r\n");
        EXPECT_EQ(ReadWindowRect(), (WindowRect{0, 0, 1, 1})) << value;
    }
}

TEST_F(DisplaySettingsTest, WritesIntoAMissingFolderAreSkipped) {
    fs::remove_all(folder_ / "data");
    WriteShowOptions("show_k|");
    WriteWindowRect({1, 2, 3, 4});
    EXPECT_FALSE(fs::exists(folder_ / "data"));
}

TEST(PlaceMainWindowTest, UnusableRectanglesGiveWayToTheScreen) {
    const WindowRect screen{0, 0, 1920, 1080};
    const WindowRect full{0, 0, 1905, 1041};
    struct Case {
        WindowRect saved, placed;
    };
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

TEST_F(DisplaySettingsTest, UserOptionsRoundTripWithDefaultsAndBounds) {
    EXPECT_EQ(ReadUserOptions(), UserOptions{});
    ASSERT_TRUE(WriteUserOptions({false, true, 30, UserOptions::kNoBossKey, true}));
    EXPECT_EQ(ReadUserOptions(), (UserOptions{false, true, 30, UserOptions::kNoBossKey, true}));
    const struct {
        const char* seconds;
        int read;
    } cases[] = {{"1", 3}, {"61", 60}, {"x", 3}, {"15", 15}};
    for (const auto& c : cases) {
        folder_.Write("data/quovix.ini", std::string("[POLL_SECONDS]\r\n") + c.seconds + "\r\n");
        EXPECT_EQ(ReadUserOptions().pollSeconds, c.read) << c.seconds;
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

    folder_.Write("data/ticker.ini",
                  "[CODES]\r\n SH600000 ,,sz000001,sh600000\r\n[RECT]\r\n10,20,5,80\r\n"
                  "[CYCLE]\r\nx\r\n");
    const TickerOptions read = ReadTickerOptions();
    EXPECT_EQ(read.codes, (std::vector<std::string>{"sh600000", "sz000001"}));
    EXPECT_FALSE(read.place.has_value());
    EXPECT_TRUE(read.cycle);
    for (const char* place : {"1,2,3", "1,2,3,4,5", "a,b,c,d", "0,0,0,10"}) {
        folder_.Write("data/ticker.ini", std::string("[RECT]\r\n") + place + "\r\n");
        EXPECT_FALSE(ReadTickerOptions().place.has_value()) << place;
    }

    TickerOptions options;
    EXPECT_TRUE(ToggleTickerCode(options, "sh600000"));
    EXPECT_TRUE(ToggleTickerCode(options, "sz000001"));
    EXPECT_FALSE(ToggleTickerCode(options, "sh600000"));
    EXPECT_EQ(options.codes, std::vector<std::string>{"sz000001"});
}
