#pragma once
// The hall's filters and searches: each walks the record table in its order
// and gives the indexes of the records to show (the list shows exactly these,
// then sorts them; see the window).
#include <optional>
#include <string>
#include <vector>

class HallTable;

// The fields of "条件搜索" as typed; each reads as a number the way atof
// would ("10%" is 10, letters are 0). The lowest volume ratio may be left
// empty (blanks alone count as empty): no bound.
struct HallConditions {
    std::string lowestPrice, highestPrice, lowestChange, highestChange;
    std::string lowestVolumeRatio;
};

// Records with a previous close and a high above 0 whose price and change in
// percent lie within the bounds, all four inclusive, and whose volume ratio
// is at least the lowest when one is given (a record without a ratio then
// counts as 0).
std::vector<int> ConditionRows(const HallTable& table, const HallConditions& conditions);

// The fixed entries of the category list, then its industries.
inline constexpr int kCategoryAll = 0;
inline constexpr int kCategoryShanghai = 1;
inline constexpr int kCategoryShenzhen = 2;

// Entry index of the category list: every record, those of a market (code
// beginning with "sh" or "sz"), or (any later index) those whose industry is
// exactly the entry's text.
std::vector<int> CategoryRows(const HallTable& table, int index, const std::string& entryText);

inline constexpr std::size_t kSearchCap = 100;

// The code or name search on the field's text (GBK). None when the text is
// empty after trimming: the list stays as it is. Otherwise the records, in
// table order and at most kSearchCap, whose name or code contains the text
// (respecting GBK characters and letter case); when fewer than the cap match
// that way and the text is all letters, then also those whose name's pinyin
// initials contain it in either case, up to the cap.
std::optional<std::vector<int>> SearchRows(const HallTable& table, const std::string& text);

// The hidden export: for each record in order whose code does not begin with
// "sz3", the code's last six characters and CR LF; at most 501 codes.
std::string ExportCodes(const HallTable& table, const std::vector<int>& records);
