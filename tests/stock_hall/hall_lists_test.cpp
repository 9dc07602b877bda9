// The texts of the hall's lists and the wheel's step.
#include "stock_hall/hall_lists.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "quotes/stock_directory.h"

namespace {

// Checks the fixed texts offered by the hall's sort box, category list and change box. Position
// matters as much as wording, since an entry is chosen by its index.
TEST(HallListsTest, SortChoicesAreTheTitlesWithArrowsAfterThePrompt) {
    const std::vector<std::string> choices = HallSortChoices();
    ASSERT_EQ(choices.size(), 23u);
    EXPECT_EQ(choices[0], Gbk("排序方式"));
    EXPECT_EQ(choices[1], Gbk("代码 ↑"));
    EXPECT_EQ(choices[2], Gbk("代码 ↓"));
    // After the prompt each column has two entries, rising at the odd index and falling at the
    // even one, so 23 entries are 11 columns and 18 is the ninth column falling.
    EXPECT_EQ(choices[18], Gbk("主力净 ↓"));
    EXPECT_EQ(choices[22], Gbk("开盘 ↓"));
}

TEST(HallListsTest, CategoriesPutTheFixedEntriesFirstAndSortTheIndustries) {
    IndustryList industries;
    // Given unsorted; the expected order is that of their GBK bytes.
    for (const char* name : {"银行", "保险", "白酒", "证券"}) industries.names.push_back(Gbk(name));
    industries.count = 4;
    const std::vector<std::string> expected = {
        Gbk(" 1 - 所有分类"), Gbk(" 2 - 上海A股"), Gbk(" 3 - 深圳A股"), Gbk("白酒"),
        Gbk("保险"),          Gbk("银行"),         Gbk("证券")};
    EXPECT_EQ(HallCategories(industries), expected);
    EXPECT_EQ(HallCategories(IndustryList{}).size(), 3u);
}

TEST(HallListsTest, ChangeChoicesRunFromMinusTenToTenPercent) {
    const std::vector<std::string> choices = HallChangeChoices();
    ASSERT_EQ(choices.size(), 21u);
    EXPECT_EQ(choices.front(), "-10%");
    EXPECT_EQ(choices[10], "0%");
    EXPECT_EQ(choices.back(), "10%");
}

}  // namespace
