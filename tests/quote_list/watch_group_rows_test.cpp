#include "quote_list/watch_group_rows.h"

#include <gtest/gtest.h>

namespace {

QuoteRowTable Rows(const std::vector<std::string>& codes) {
    QuoteRowTable rows(kWatchlistColumns);
    for (const std::string& code : codes) rows.SetText(rows.AppendRow(), kColCode, code);
    return rows;
}

}  // namespace

// The group's order, the first row of a code listed twice, a code typed in
// capitals, and a code no row has.
TEST(WatchGroupRowsTest, AGroupShowsTheFirstRowOfEachOfItsCodesInItsOrder) {
    const QuoteRowTable rows = Rows({"sh000001", "sh600000", "SZ000001", "sh600000", ""});
    EXPECT_EQ(GroupRows(rows, {"g", {"sz000001", "sh600000", "sh600036", "sh000001"}}),
              (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(GroupRows(rows, {"g", {}}), std::vector<int>{});
    EXPECT_EQ(CodesOfRows(rows, {2, 1}), (std::vector<std::string>{"sz000001", "sh600000"}));
    EXPECT_TRUE(HasCodeRow(rows, "SH600000"));
    EXPECT_FALSE(HasCodeRow(rows, "sh600036"));
}
