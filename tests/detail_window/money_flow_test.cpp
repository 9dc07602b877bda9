// The money-flow page and the addresses of the window's requests.
#include "detail_window/money_flow.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "detail_window/detail_addresses.h"

namespace {

// The value is passed as text so that a test can also put in a leading blank, a minus sign or
// something that is no number.
std::string Cell(const char* word, const char* value) {
    return std::string("<td title=\"") + word + "\">" + value + "</td>";
}

// A page in UTF-8 with one cell per figure; charset names its encoding.
std::string Page(const char* charset, const std::string& cells) {
    return std::string("<html><head><meta charset=\"") + charset + "\"></head><body><table>" +
           cells + "</table></body></html>";
}

}  // namespace

TEST(MoneyFlowTest, ReadsEachFigureInTenThousandsOfYuan) {
    const std::string cells = Cell("超大单流入", "500") + Cell("超大单流出", "300") +
                              Cell("大单流入", "1234.5") + Cell("大单流出", "1000") +
                              Cell("中单流入", " 12.25") + Cell("中单流出", "-3") +
                              Cell("小单流入", "x") + Cell("小单流出", "0.01");
    struct Case {
        const char* what;
        std::string page;
        bool found;
    };
    // The charset name is matched by its exact letters: the capital UTF-8 is not recognised, the
    // page is then not read as UTF-8 and none of its marks is found.
    const Case cases[] = {
        {"a GBK page", Utf8ToGbk(Page("gbk", cells)), true},
        {"a UTF-8 page that says so", Page("utf-8", cells), true},
        {"a UTF-8 page that does not say so", Page("UTF-8", cells), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoneyFlow flow{};
        // Preset to 7 to tell two outcomes apart: a cell that is found but holds no number sets
        // the figure to 0, while a cell that is not found would leave the 7.
        flow.amounts[MoneyFlow::kSmallIn] = 7;
        ReadMoneyFlowPage(c.page, flow);
        if (!c.found) {
            EXPECT_EQ(flow.amounts[MoneyFlow::kLargeIn], 0);
            continue;
        }
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kSuperLargeIn], 5000000);
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kSuperLargeOut], 3000000);
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kLargeIn], 12345000);
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kLargeOut], 10000000);
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kMediumIn], 122500);
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kMediumOut], -30000);
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kSmallIn], 0) << "text that is no number reads 0";
        EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kSmallOut], 100);
        // Large orders: 12345000 - 10000000 = 2345000. The main net adds the super large ones,
        // 5000000 - 3000000, which makes 4345000.
        EXPECT_DOUBLE_EQ(SizeNet(flow, 1), 2345000);
        EXPECT_DOUBLE_EQ(MainNet(flow), 4345000);
    }
}

TEST(MoneyFlowTest, AFigureWithoutItsMarkOrEndKeepsItsValue) {
    MoneyFlow flow{};
    // Each amount starts at 1, so a figure the page does not supply can be told from one that was
    // read as 0.
    flow.amounts.fill(1);
    // Two good cells stand around a cell with single quotes and before one whose closing tag is
    // missing. The shorter name is also the tail of the longer one, so a match has to include the
    // quote in front of it.
    const std::string page = Utf8ToGbk(Cell("大单流入", "2") + "<td title='小单流入'>4</td>" +
                                       Cell("超大单流出", "5") + "<td title=\"中单流入\">3");
    ReadMoneyFlowPage(page, flow);
    EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kLargeIn], 20000);
    EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kSuperLargeIn], 1) << "大单流入 is not 超大单流入";
    EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kMediumIn], 1) << "no end mark";
    EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kSmallIn], 1) << "not the mark";
    EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kSuperLargeOut], 50000);
    ReadMoneyFlowPage("", flow);
    EXPECT_DOUBLE_EQ(flow.amounts[MoneyFlow::kLargeIn], 20000);
}

TEST(DetailAddressesTest, PlaceholdersAndPicturePaths) {
    // The placeholder is replaced at each place it stands, in the path as well as in the query.
    EXPECT_EQ(MinuteHistoryAddress("http://h/hq/minute/***ID***?c=***ID***", "sh600000"),
              "http://h/hq/minute/sh600000?c=sh600000");
    // S_ID drops the market letters and gives 000001, ID keeps them, and TM takes the minute
    // number passed in.
    EXPECT_EQ(MoneyFlowAddress("http://h/moneyflow/***S_ID***.html?code=***ID***&tm=***TM***",
                               "sz000001", 29412345),
              "http://h/moneyflow/000001.html?code=sz000001&tm=29412345");
    // Dots, slashes and question marks are percent-encoded, so the code stays one path segment: it
    // can neither climb a folder nor begin a query. Plain letters pass unchanged.
    EXPECT_EQ(MinuteHistoryAddress("http://h/m/***ID***", "../x?y"), "http://h/m/%2E%2E%2Fx%3Fy")
        << "a code cannot change the path";
    EXPECT_EQ(ChartPictureAddress("http://img", ChartKind::Daily, "sh600000"),
              "http://img/newchart/daily/n/sh600000.gif");
    EXPECT_EQ(ChartPictureAddress("http://img", ChartKind::Weekly, "sz000001"),
              "http://img/newchart/weekly/n/sz000001.gif");
    EXPECT_EQ(ChartPictureAddress("http://img", ChartKind::Monthly, ""),
              "http://img/newchart/monthly/n/.gif");
}
