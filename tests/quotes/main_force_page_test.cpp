/*
 * Checks the address of a main force page and how an answer is taken apart into figures in the
 * stock directory. Each answer is applied to a freshly loaded small market, so no case sees the
 * figures of another, and the whole set of stored figures is compared, which also catches one that
 * should not be there.
 */
#include "quotes/main_force_page.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/gbk_text.h"
#include "tests/support/small_market.h"

TEST(MainForcePageTest, AddressFillsTheTemplate) {
    // The root, page number, page size and closing rt number are filled in; the quotes and the
    // space inside js are already percent-encoded.
    EXPECT_EQ(
        MainForcePageUrl("http://127.0.0.1:8080", 3, 500, 29412345),
        "http://127.0.0.1:8080/EM_DataCenter/JS.aspx?type=FF&sty=HFF&st=4&sr=true&p=3&ps=500"
        "&js=var%20eymKlJPK={pages:(pc),date:%22(ud)%22,data:[(x)]}&mkt=1&stat=1&rt=29412345");
}

// Fields count from 0, so field four of the first record is 165580000. Records carry six digits
// without a market, and the directory's own code, such as sh600000, receives the figure.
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
        // The result is the number of figures stored, so it must match the size of the expected
        // map.
        EXPECT_EQ(ApplyMainForcePage(c.answer, directory), static_cast<int>(c.figures.size()))
            << c.what;
        EXPECT_EQ(MainForceFigures(directory), c.figures) << c.what;
    }
}

// Broken answers store what their well-formed records say and nothing else;
// any other input is the fuzz target's (tests/fuzz/main_force_page_fuzz.cpp).
TEST(MainForcePageTest, BrokenAnswersStoreOnlyWholeRecords) {
    // Texts with a NUL inside are built with their length, since a plain literal would end there.
    // The expected figure of that record is six bytes long, with the NUL and the junk after it.
    const struct {
        const char* what;
        std::string answer;
        std::map<std::string, std::string> figures;
    } cases[] = {
        {"binary junk", std::string("\x81\xFE\0\"]data:\x81", 9), {}},
        {"a lead byte before the record's quote",
         "data:[\x81\"600000,a,1,2,-1e9\"]",
         {{"sh600000", "-1e9"}}},
        {"a record cut by a NUL keeps what came before it",
         std::string("data:[\"300750,c,1,2,7\0junk\"]", 29),
         {{"sz300750", std::string("7\0junk", 6)}}},
        {"the index's six digits go to the Shenzhen stock",
         "data:[\"000001,a,1,2,3\"]",
         {{"sz000001", "3"}}},
        {"too few fields store an empty figure", "data:[\"600000,a\"]", {}},
    };
    for (const auto& c : cases) {
        StockDirectory directory;
        LoadSmallMarket(directory);
        ApplyMainForcePage(c.answer, directory);
        EXPECT_EQ(MainForceFigures(directory), c.figures) << c.what;
        // The index shares the digits 000001 with the Shenzhen stock, so its entry, the first in
        // the small market, is checked by itself.
        EXPECT_EQ(directory.MainForceNet(directory.EntryAt(0)), "") << "never the Shanghai index";
    }
}
