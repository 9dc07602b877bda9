#pragma once
// The texts of the hall's lists (GBK).
#include <string>
#include <vector>

struct IndustryList;

// The twelve column titles: 序号, 代码, 名称, 现价, 涨幅, 昨收, 最高, 最低,
// 均价, 主力净, 行业, 开盘.
const std::vector<std::string>& HallColumnTitles();

// "排序方式", then for each title but 序号 "title ↑" and "title ↓": 23 entries.
std::vector<std::string> HallSortChoices();

// " 1 - 所有分类", " 2 - 上海A股", " 3 - 深圳A股", then the industries in the
// sorted order of the list (GBK byte order, which puts the common characters
// in pinyin order); the leading space keeps the fixed entries first.
std::vector<std::string> HallCategories(const IndustryList& industries);

// "-10%" ... "10%", the choices of both change fields.
std::vector<std::string> HallChangeChoices();
