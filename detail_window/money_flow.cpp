/*
 * Reads a money-flow page into eight yuan amounts and derives net figures from them. The page is
 * searched in GBK for one mark per figure, and the marks are built once from the word table.
 */
#include "detail_window/money_flow.h"

#include "base/gbk_text.h"
#include "base/text_utils.h"

namespace {

struct FigureWord {
    MoneyFlow::Figure figure;
    const char* word;
};

// The order the page is searched in.
constexpr FigureWord kWords[] = {
    {MoneyFlow::kSuperLargeIn, "超大单流入"}, {MoneyFlow::kLargeIn, "大单流入"},
    {MoneyFlow::kMediumIn, "中单流入"},       {MoneyFlow::kSmallIn, "小单流入"},
    {MoneyFlow::kSmallOut, "小单流出"},       {MoneyFlow::kMediumOut, "中单流出"},
    {MoneyFlow::kLargeOut, "大单流出"},       {MoneyFlow::kSuperLargeOut, "超大单流出"},
};

// The page counts in ten thousands: 1.5 becomes 15000 yuan.
constexpr double kPageUnit = 10000;

}  // namespace

double MainNet(const MoneyFlow& flow) {
    const auto& a = flow.amounts;
    return (a[MoneyFlow::kSuperLargeIn] + a[MoneyFlow::kLargeIn]) -
           (a[MoneyFlow::kSuperLargeOut] + a[MoneyFlow::kLargeOut]);
}

// The enum lists inflows and outflows in the same size order, so one offset serves both: size 1
// gives kLargeIn (1) minus kLargeOut (5). size must be 0 to 3.
double SizeNet(const MoneyFlow& flow, int size) {
    const auto in = static_cast<std::size_t>(MoneyFlow::kSuperLargeIn + size);
    const auto out = static_cast<std::size_t>(MoneyFlow::kSuperLargeOut + size);
    return flow.amounts[in] - flow.amounts[out];
}

void ReadMoneyFlowPage(std::string page, MoneyFlow& flow) {
    if (page.find("utf-8") != std::string::npos) page = Utf8ToAnsi(page);
    static const auto marks = [] {
        std::array<std::string, std::size(kWords)> texts;
        // The leading =" keeps "大单流入" from matching inside "超大单流入".
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = "=\"" + Gbk(kWords[i].word) + "\">";
        return texts;
    }();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const std::size_t mark = GbkFind(page, marks[i]);
        if (mark == std::string::npos) continue;
        const std::size_t start = mark + marks[i].size();
        const std::size_t end = page.find("</", start);
        if (end == std::string::npos) continue;
        flow.amounts[static_cast<std::size_t>(kWords[i].figure)] =
            ParseDouble(std::string_view(page).substr(start, end - start)) * kPageUnit;
    }
}
