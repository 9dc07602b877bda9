/*
 * Checks SectionFile, which finds a key line in a text and returns the value line or the list of
 * lines after it, and the service settings that read data/config.ini and fall back to built-in
 * defaults.
 */
#include "base/section_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/service_settings.h"
#include "tests/support/temp_folder.h"

namespace {

std::string ValueIn(const std::string& text, const std::string& key) {
    SectionFile file;
    file.SetText(text);
    return file.GetValue(key);
}

}  // namespace

TEST(SectionFileTest, ValuesFollowTheKeyLineRules) {
    struct Case {
        const char* text;
        const char* value;
    };
    // Keys match whatever their case and outer blanks, comments are skipped, and the first of two
    // equal keys wins. Bare line ends are no lines at all, but a line of blanks is one: it is
    // taken as the value and trimmed to nothing, so the text after it is not reached.
    const Case cases[] = {
        {"  [gp_data]  \r\nhttp://x/***ID***\r\n", "http://x/***ID***"},
        {"[GP_DATA]\r\n// comment\r\nvalue\r\n", "value"},
        {"[GP_DATA]", ""},
        {"[GP_DATA]\r\n// only a comment\r\n", ""},
        {"[GP_DATA]\r\n   spaced value  \r\n", "spaced value"},
        {"[GP_DATA]\r\n\r\n\r\nvalue\r\n", "value"},
        {"[GP_DATA]\r\n    \r\nvalue\r\n", ""},
        {"before\r\n[GP_DATA]\r\nfirst\r\n[GP_DATA]\r\nsecond\r\n", "first"},
        {"[OTHER]\r\nx\r\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueIn(c.text, "[GP_DATA]"), c.value) << c.text;
}

TEST(SectionFileTest, LookupsAreIndependentOfTheirOrder) {
    SectionFile file;
    file.SetText("[A]\r\n1\r\n[B]\r\n2\r\n");
    // Asks for the later key first: each lookup has to start from the top again.
    EXPECT_EQ(file.GetValue("[B]"), "2");
    EXPECT_EQ(file.GetValue("[A]"), "1");
    EXPECT_TRUE(file.HasKey("[b]"));
    EXPECT_FALSE(file.HasKey("[C]"));
}

TEST(SectionFileTest, ListsStopAtTheExactEndKeyOrCapacity) {
    SectionFile file;
    std::vector<std::string> items;
    file.SetText("[BEGIN]\r\none\r\n// skipped\r\n two \r\n[END]\r\nafter\r\n");
    EXPECT_EQ(file.GetList("[begin]", "[END]", items, 10), 2);
    EXPECT_EQ(items, (std::vector<std::string>{"one", "two"}));
    // The begin key ignores case but the end key does not, so the list runs on over one, two,
    // [END] and after, which makes four.
    EXPECT_EQ(file.GetList("[BEGIN]", "[end]", items, 10), 4) << "end key case differs";
    EXPECT_EQ(file.GetList("[BEGIN]", "[END]", items, 1), 1);
    EXPECT_EQ(file.GetList("[MISSING]", "[END]", items, 10), 0);
    file.SetText("[BEGIN]\r\na\r\nb\r\n");
    EXPECT_EQ(file.GetList("[BEGIN]", "[END]", items, 10), 2) << "no end key: each line once";
}

TEST(SectionFileTest, ServiceSettingsHaveDefaultsAndConfigOverrides) {
    TempFolder folder;
    const auto previous = std::filesystem::current_path();
    // The settings are looked up relative to the current folder; with no config file there yet,
    // the defaults show.
    std::filesystem::current_path(folder.Path());
    EXPECT_EQ(ServiceSetting(kQuoteServiceKey), "http://hq.sinajs.cn");
    EXPECT_EQ(ServiceSetting(kUpdateServerKey), "");
    folder.Write("data/config.ini",
                 "[QUOTE_SERVICE]\r\nhttp://127.0.0.1:8080/\r\n[QUOTE_REFERER]\r\n \r\n"
                 "[GP_MIN_SAVE_PATH]\r\n/tmp/x/\r\n");
    // A service address loses its trailing slash, while ReadConfigValue below returns the path
    // with its slash kept.
    EXPECT_EQ(ServiceSetting(kQuoteServiceKey), "http://127.0.0.1:8080");
    EXPECT_EQ(ServiceSetting(kQuoteRefererKey), "") << "present and empty sends none";
    EXPECT_EQ(ReadConfigValue("[GP_MIN_SAVE_PATH]"), "/tmp/x/");
    std::filesystem::current_path(previous);
}
