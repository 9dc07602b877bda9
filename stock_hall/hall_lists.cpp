/*
 * Builds the texts offered by the hall's lists, converted to GBK where they are not plain ASCII.
 * The positions matter as much as the words: the sort choices follow the column titles, and the
 * category entries line up with the category constants of the filters.
 */
#include "stock_hall/hall_lists.h"

#include <algorithm>

#include "base/gbk_text.h"
#include "quotes/stock_directory.h"

const std::vector<std::string>& HallColumnTitles() {
    // Converted once, at the first call; callers share the one vector for the rest of the run.
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> gbk;
        for (const char* title : {"序号", "代码", "名称", "现价", "涨幅", "昨收", "最高", "最低",
                                  "均价", "主力净", "行业", "开盘"})
            gbk.push_back(Gbk(title));
        return gbk;
    }();
    return titles;
}

std::vector<std::string> HallSortChoices() {
    std::vector<std::string> choices = {Gbk("排序方式")};
    const std::string up = Gbk(" ↑"), down = Gbk(" ↓");
    const std::vector<std::string>& titles = HallColumnTitles();
    // Title i lands at entries 2i-1 and 2i: 代码 (1) at 1 and 2, 开盘 (11) at 21 and 22.
    for (std::size_t i = 1; i < titles.size(); ++i) {
        choices.push_back(titles[i] + up);
        choices.push_back(titles[i] + down);
    }
    return choices;
}

std::vector<std::string> HallCategories(const IndustryList& industries) {
    std::vector<std::string> entries = {Gbk(" 1 - 所有分类"), Gbk(" 2 - 上海A股"),
                                        Gbk(" 3 - 深圳A股")};
    // Sorted as a copy, since the directory's own order must not change. The first industry gets
    // index 3, just past kCategoryShenzhen.
    std::vector<std::string> sorted = industries.names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return GbkCompareNoCase(a, b) < 0;
    });
    entries.insert(entries.end(), sorted.begin(), sorted.end());
    return entries;
}

std::vector<std::string> HallChangeChoices() {
    std::vector<std::string> choices;
    // 21 entries, with "0%" at index 10.
    for (int percent = -10; percent <= 10; ++percent)
        choices.push_back(std::to_string(percent) + "%");
    return choices;
}
