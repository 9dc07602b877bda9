#include "quotes/main_force_page.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/gbk_text.h"
#include "tests/support/small_market.h"

TEST(MainForcePageTest, AddressFillsTheTemplate) {
    EXPECT_EQ(
        MainForcePageUrl("http://127.0.0.1:8080", 3, 500, 29412345),
        "http://127.0.0.1:8080/EM_DataCenter/JS.aspx?type=FF&sty=HFF&st=4&sr=true&p=3&ps=500"
        "&js=var%20eymKlJPK={pages:(pc),date:%22(ud)%22,data:[(x)]}&mkt=1&stat=1&rt=29412345");
}

TEST(MainForcePageTest, StoresFieldFourOfEachRecordAfterTheDataMark) {
    const std::string pufa =
        "600000," + Gbk("浦发银行") + ",9.76,-0.41,165580000,8.42,263090000,13.38,-97510000,-4.96";
    const struct {
        const char* what;
        std::string answer;
        std::map<std::string, std::string> figures;
    } cases[] = {
        {"a page as the service sends it",
         "var eymKlJPK={pages:7,date:\"2026-12-16\",data:[\"" + pufa +
             "\",\"000001,x,11.2,0.5,-2500000.5,1\",\"300750,y,1,2,7\"]}",
         {{"sh600000", "165580000"}, {"sz000001", "-2500000.5"}, {"sz300750", "7"}}},
        {"no data mark", "var eymKlJPK={pages:7,date:\"2026-12-16\",data:\"600000,a,1,2,5\"}", {}},
        {"quoted text before the data mark is not a record",
         "x=\"600000,a,1,2,5\";data:[\"300750,y,1,2,7\"]",
         {{"sz300750", "7"}}},
        {"an unclosed record is dropped",
         "data:[\"600000,a,1,2,5\",\"300750,y,1,2,7",
         {{"sh600000", "5"}}},
        {"empty records and unknown codes store nothing",
         "data:[\"\",\"\",\"999999,z,1,2,3\",\"sh600000,z,1,2,3\"]",
         {}},
        {"an empty answer", "", {}},
    };
    for (const auto& c : cases) {
        StockDirectory directory;
        LoadSmallMarket(directory);
        EXPECT_EQ(ApplyMainForcePage(c.answer, directory), static_cast<int>(c.figures.size()))
            << c.what;
        EXPECT_EQ(MainForceFigures(directory), c.figures) << c.what;
    }
}

TEST(MainForcePageTest, SurvivesAnyGarbage) {
    StockDirectory directory;
    LoadSmallMarket(directory);
    const std::string pieces[] = {
        "\"", ",", "data:[", "600000", "000001", "\x81", "\xFE", "]", std::string(1, '\0'), "-1e9"};
    std::mt19937 random(20261216);
    for (int round = 0; round < 3000; ++round) {
        std::string answer;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            if (random() % 3 == 0)
                answer.push_back(static_cast<char>(random() % 256));
            else
                answer += pieces[random() % std::size(pieces)];
        }
        const int stored = ApplyMainForcePage(answer, directory);
        EXPECT_GE(stored, 0);
        EXPECT_LE(stored, length);
    }
    EXPECT_EQ(directory.MainForceNet(directory.EntryAt(0)), "") << "never the Shanghai index";
}
