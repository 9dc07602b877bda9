/*
 * Checks the forward-only field reader against the general parsers: whatever FieldList,
 * ParseDouble and ParseInt make of a field, the reader must give too. Each read consumes one field
 * and leaves the reader at the next, so the tests mix skips and reads and then check where it
 * stands. The payloads are views into a longer line that goes on with a quote mark and a
 * semicolon, so reading past the view's end would pick up foreign bytes.
 */
#include "quotes/quote_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "base/field_list.h"
#include "base/gbk_text.h"

namespace {

// Fields of every length from none to past two chunks of eight bytes, empty
// ones among them, so skips and field ends fall at every place of a chunk.
std::string Payload(char delimiter) {
    std::string payload;
    // 7 and 19 share no factor, so i * 7 % 19 takes every length from 0 to 18 within the first 19
    // fields: 0, 7, 14, 2 and so on. Fields 0, 19 and 38 are empty.
    for (int i = 0; i < 40; ++i) {
        if (i > 0) payload += delimiter;
        payload +=
            std::string(static_cast<std::size_t>(i * 7 % 19), static_cast<char>('0' + i % 10));
        if (i % 5 == 2) payload += ".5";
    }
    return payload;
}

}  // namespace

TEST(QuoteFieldsTest, SkipsAndReadsEveryFieldAsFieldListCutsIt) {
    for (const char delimiter : {',', '~'}) {
        const std::string line = Payload(delimiter) + "\";";
        const std::string_view payload(line.data(), line.size() - 2);
        FieldList expected;
        const int count = expected.Split(payload, delimiter);
        ASSERT_EQ(count, 40);
        // Goes one past the field count, so skips that run off the end are covered too.
        for (int first = 0; first <= count + 1; ++first) {
            for (int skip = 0; first + skip <= count + 1; ++skip) {
                SCOPED_TRACE(std::to_string(first) + " then " + std::to_string(skip));
                // A new reader for each pair, since it cannot go back. Two skips in a row must
                // land where one skip of their sum would: 3 then 4 reaches field 7.
                QuoteFields fields(payload, delimiter);
                fields.Skip(first);
                fields.Skip(skip);
                const int index = first + skip;
                EXPECT_EQ(fields.HasMore(), index < count);
                const std::string_view text = fields.Text();
                EXPECT_EQ(text, expected[index]);
                // Reading the last field, index 39 of 40, must turn HasMore() from true to false.
                EXPECT_EQ(fields.HasMore(), index + 1 < count);
            }
        }
        QuoteFields numbers(payload, delimiter);
        // The three number readers take turns, so each must leave the position right for the next.
        // The last round reads beyond the final field.
        for (int i = 0; i <= count; ++i) {
            SCOPED_TRACE(i);
            if (i % 3 == 0)
                EXPECT_EQ(numbers.Number(), ParseDouble(expected[i]));
            else if (i % 3 == 1)
                EXPECT_EQ(numbers.Integer(), ParseInt(expected[i]));
            else
                EXPECT_EQ(numbers.WideInteger(), ParseInt(expected[i]));
        }
    }
}

TEST(QuoteFieldsTest, GbkTextKeepsTrailBytesThatLookLikeTheDelimiter) {
    // 亊 is 0x81 0x7E in GBK: its second byte is "~".
    const std::string name = Gbk("亊科技亊");
    // Padding of 0 to 8 bytes moves the name through every position of an eight-byte chunk.
    for (std::size_t pad = 0; pad < 9; ++pad) {
        const std::string line = "1~" + std::string(pad, 'x') + name + "~600000~7.72\";";
        const std::string_view payload(line.data(), line.size() - 2);
        QuoteFields fields(payload, '~');
        fields.Skip();
        // The name's last byte is itself "~" and the real delimiter follows, so the reader must
        // take the first as part of the character and stop at the second.
        EXPECT_EQ(fields.GbkText(), std::string(pad, 'x') + name);
        EXPECT_EQ(fields.Text(), "600000");
        EXPECT_EQ(fields.Number(), 7.72);
        EXPECT_FALSE(fields.HasMore());
    }
}

TEST(QuoteFieldsTest, EveryFormOfNumberReadsAsTheGeneralParsersReadIt) {
    // The whole numbers around 2147483647 test both edges of a 32-bit int, and the long forms lie
    // around 15 digits, up to which a double keeps any decimal number apart.
    const std::string forms[] = {"0",
                                 "-0",
                                 "7",
                                 "-1.5",
                                 "5.",
                                 ".5",
                                 "-.5",
                                 "-",
                                 ".",
                                 "1e3",
                                 "1.2.3",
                                 "+3",
                                 " 4",
                                 "abc",
                                 "12abc",
                                 "",
                                 "00012",
                                 "2147483647",
                                 "2147483648",
                                 "-2147483649",
                                 "123456789012345",
                                 "1234567890123456",
                                 "1.23456789012345",
                                 "0.000000000000001"};
    std::string payload;
    for (const std::string& form : forms) payload += form + "~";
    // Without this the payload would end in a delimiter, and the HasMore() check after the last
    // form would not hold.
    payload.pop_back();
    const std::string line = payload + "\";";
    const std::string_view text(line.data(), payload.size());
    // Three readers over the same text, because reading a form as one type consumes it.
    QuoteFields numbers(text, '~'), integers(text, '~'), wide(text, '~');
    for (const std::string& form : forms) {
        SCOPED_TRACE(form);
        EXPECT_EQ(numbers.Number(), ParseDouble(form));
        EXPECT_EQ(integers.Integer(), ParseInt(form));
        EXPECT_EQ(wide.WideInteger(), ParseInt(form));
    }
    EXPECT_FALSE(numbers.HasMore());
    EXPECT_EQ(numbers.Number(), 0);
}
