/*
 * Pins how FieldList cuts a record at a one-character separator, how many fields it keeps, and
 * that reading outside them gives an empty string.
 */
#include "base/field_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FieldListTest, SplitsLikeTheRecordsOfTheProgram) {
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    };
    // A separator closes a field and does not open another: "a#b#" has two fields, "#" one empty
    // field and "" none.
    const Case cases[] = {
        {"a#b#c", {"a", "b", "c"}},
        {"a#b#", {"a", "b"}},
        {"a##b", {"a", "", "b"}},
        {"", {}},
        {"#", {""}},
        {"sh600000#name#9.50#0.00#", {"sh600000", "name", "9.50", "0.00"}},
    };
    // Shared by all cases, so text left over from a longer record would show in the check past the
    // count.
    FieldList fields;
    for (const Case& c : cases) {
        ASSERT_EQ(fields.Split(c.text, '#'), static_cast<int>(c.fields.size())) << c.text;
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(fields[static_cast<int>(i)], c.fields[i]);
        EXPECT_EQ(fields[static_cast<int>(c.fields.size())], "") << "field past the count";
    }
}

TEST(FieldListTest, KeepsOnlyAHundredFieldsAndIgnoresOutOfRangeIndexes) {
    std::string text;
    for (int i = 0; i < 150; ++i) text += std::to_string(i) + ",";
    FieldList fields;
    EXPECT_EQ(fields.Split(text, ','), 100);
    EXPECT_EQ(fields[99], "99");
    EXPECT_EQ(fields[100], "");
    EXPECT_EQ(fields[-1], "");
    EXPECT_EQ(fields[1000000], "");
    // A later, shorter split empties what the longer one filled.
    EXPECT_EQ(fields.Split("x", ','), 1);
    EXPECT_EQ(fields[1], "");
}
