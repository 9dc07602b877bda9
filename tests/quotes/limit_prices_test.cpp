#include "quotes/limit_prices.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

TEST(LimitPricesTest, EachBoardsRuleRoundedHalfUpToTheCent) {
    struct Case {
        const char* code;
        const char* name;
        double previousClose, up, down;
    };
    const Case cases[] = {
        {"sh600000", "浦发银行", 7.73, 8.50, 6.96},
        {"sz000001", "平安银行", 11.28, 12.41, 10.15},
        {"sz002594", "比亚迪", 250.00, 275.00, 225.00},
        {"sh603843", "*ST正平", 2.06, 2.27, 1.85},  // ST: 10 % since 2026-07-06
        {"sz000004", "ST国华", 10.00, 11.00, 9.00},
        {"sz300750", "宁德时代", 185.02, 222.02, 148.02},
        {"sz301001", "凯淳股份", 30.00, 36.00, 24.00},
        {"sh688981", "中芯国际", 54.00, 64.80, 43.20},
        {"sh689009", "九号公司", 50.00, 60.00, 40.00},
        {"sz300001", "*ST特锐", 20.00, 24.00, 16.00},  // ST on ChiNext stays 20 %
        {"bj430047", "诺思兰德", 10.00, 13.00, 7.00},
        {"bj830799", "艾融软件", 20.00, 26.00, 14.00},
        {"bj920002", "万达轴承", 1.45, 1.89, 1.02},
        {"sz000100", "TCL科技", 4.00, 4.40, 3.60},  // a Latin name is no new listing
        // Halves that binary fractions put on the wrong side: 1.15 x 1.1 is
        // 1.2649999... and 1.15 x 0.9 is 1.0349999... in doubles.
        {"sh600001", "邯郸钢铁", 1.15, 1.27, 1.04},
        {"sh600002", "齐鲁石化", 2.65, 2.92, 2.39},
        {"sh600003", "ST东北高", 19.999999, 22.00, 18.00},  // a close read with noise
        {"sh510300", "沪深300ETF", 3.820, 4.20, 3.44},
        // No limit: a new listing's first days, an index, no close.
        {"sh688001", "N华兴", 30.00, 0, 0},
        {"sz301002", "C崧盛", 40.00, 0, 0},
        {"sh000001", "上证指数", 3117.74, 0, 0},
        {"sz399006", "创业板指", 2150.00, 0, 0},
        {"sh600000", "浦发银行", 0, 0, 0},
        {"sh600000", "浦发银行", -1, 0, 0},
        {"", "", 10.00, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.name);
        const LimitPrices limits = LimitPricesOf(c.code, c.name, c.previousClose);
        EXPECT_EQ(limits.up, c.up);
        EXPECT_EQ(limits.down, c.down);
        // The quote's own GBK name gives the same.
        const LimitPrices byGbk = LimitPricesOfGbkName(c.code, Gbk(c.name), c.previousClose);
        EXPECT_EQ(byGbk.up, c.up);
        EXPECT_EQ(byGbk.down, c.down);
    }
}
