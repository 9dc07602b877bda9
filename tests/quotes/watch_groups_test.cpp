#include "quotes/watch_groups.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "tests/support/temp_folder.h"

namespace {

using Codes = std::vector<std::string>;

class WatchGroupsTest : public ::testing::Test {
protected:
    // Groups "a" (sh600000, sz000001, sh600036) and "b" (sz000001) on file.
    WatchGroups TwoGroups() {
        folder.Write("gplist_group.ini", "a#sh600000#sz000001#sh600036#\r\nb#sz000001#\r\n");
        WatchGroups groups(path);
        groups.Load();
        return groups;
    }

    TempFolder folder;
    const std::string path = folder / "gplist_group.ini";
};

}  // namespace

TEST_F(WatchGroupsTest, AFileIsReadTolerantlyAndWrittenWhole) {
    folder.Write("gplist_group.ini", Gbk(" 科技 #SZ300750# sh688981 ##sz300750#\r\n"
                                         "#sz000002#\r\n"
                                         "全部#sh600000#\r\n"
                                         "科技#sh600000#\r\n"
                                         "// 注释#sh600000#\r\n"
                                         "银行\r\n"));
    WatchGroups groups(path);
    groups.Load();
    ASSERT_EQ(groups.Count(), 2);
    EXPECT_EQ(groups.Groups()[0], (WatchGroup{Gbk("科技"), {"sz300750", "sh688981"}}));
    EXPECT_EQ(groups.Groups()[1], (WatchGroup{Gbk("银行"), {}}));
    ASSERT_TRUE(groups.AddCode(1, "SH600000"));
    EXPECT_EQ(folder.Read("gplist_group.ini"),
              Gbk("科技#sz300750#sh688981#\r\n银行#sh600000#\r\n"));

    WatchGroups missing(folder / "none.ini");
    missing.Load();
    EXPECT_EQ(missing.Count(), 0);
}

TEST_F(WatchGroupsTest, NamesMustBeNewUsableAndNotTheAllTab) {
    WatchGroups groups = TwoGroups();
    using P = WatchGroups::NameProblem;
    const struct {
        const char* name;
        int renaming;
        P problem;
    } cases[] = {
        {"c", -1, P::kNone},    {"  c ", -1, P::kNone},     {"", -1, P::kEmpty},
        {"   ", -1, P::kEmpty}, {"全部", -1, P::kReserved}, {"c#d", -1, P::kHasSeparator},
        {"b", -1, P::kTaken},   {"b", 1, P::kNone},         {"b", 0, P::kTaken},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groups.CheckName(Gbk(c.name), c.renaming), c.problem) << c.name << c.renaming;

    EXPECT_FALSE(groups.Create("b"));
    EXPECT_TRUE(groups.Create(" c "));
    EXPECT_FALSE(groups.Rename(0, "c"));
    EXPECT_FALSE(groups.Rename(5, "d"));
    EXPECT_TRUE(groups.Rename(0, "d"));
    EXPECT_TRUE(groups.Remove(1));
    EXPECT_FALSE(groups.Remove(7));
    EXPECT_EQ(folder.Read("gplist_group.ini"), "d#sh600000#sz000001#sh600036#\r\nc#\r\n");
}

// A stock in several groups; leaving one, leaving the watchlist, a new code.
TEST_F(WatchGroupsTest, MembershipFollowsTheWatchlist) {
    WatchGroups groups = TwoGroups();
    EXPECT_TRUE(groups.AddCode(1, "sh600000"));
    EXPECT_FALSE(groups.AddCode(1, "SH600000"));
    EXPECT_FALSE(groups.AddCode(4, "sh600000"));
    EXPECT_TRUE(groups.Contains(0, "sh600000") && groups.Contains(1, "sh600000"));
    EXPECT_TRUE(groups.RemoveCode(1, "sh600000"));
    EXPECT_FALSE(groups.RemoveCode(1, "sh600000"));
    EXPECT_TRUE(groups.ForgetCode("SZ000001"));
    EXPECT_FALSE(groups.ForgetCode("sz000001"));
    EXPECT_EQ(groups.Groups()[0].codes, (Codes{"sh600000", "sh600036"}));
    EXPECT_EQ(groups.Groups()[1].codes, Codes{});
    // A new code takes the old one's place; where the new one is already in
    // the group, the old one just goes.
    groups.AddCode(1, "sh600036");
    groups.AddCode(1, "sh600000");
    EXPECT_TRUE(groups.RenameCode("sh600000", "sh601398"));
    EXPECT_TRUE(groups.RenameCode("sh600036", "sh601398"));
    EXPECT_EQ(groups.Groups()[0].codes, Codes{"sh601398"});
    EXPECT_EQ(groups.Groups()[1].codes, Codes{"sh601398"});
    EXPECT_FALSE(groups.RenameCode("sh601398", "SH601398"));
    EXPECT_EQ(folder.Read("gplist_group.ini"), "a#sh601398#\r\nb#sh601398#\r\n");
}

// Moves within a group: up, down, a drag over several places, after a sort
// of the list, with a code the list does not show, and what no move is.
TEST_F(WatchGroupsTest, MovesWithinAGroupFollowTheListShown) {
    const Codes listed{"sh600000", "sz000001", "sh600036"};
    const Codes sorted{"sh600036", "sh600000", "sz000001"};
    const struct {
        Codes shown;
        int from, to;
        bool moved;
        Codes order;
    } cases[] = {
        {listed, 1, 0, true, {"sz000001", "sh600000", "sh600036"}},  // 上移
        {listed, 1, 2, true, {"sh600000", "sh600036", "sz000001"}},  // 下移
        {listed, 0, 2, true, {"sz000001", "sh600036", "sh600000"}},  // dragged down
        {listed, 2, 0, true, {"sh600036", "sh600000", "sz000001"}},  // dragged up
        {sorted, 0, 1, true, {"sh600000", "sh600036", "sz000001"}},  // after a sort
        {{"sh600036", "sh600000"}, 1, 0, true, {"sh600000", "sh600036", "sz000001"}},
        {listed, 0, 0, false, listed},                    // no move
        {listed, 0, 3, false, listed},                    // past the end
        {listed, -1, 0, false, listed},                   // before the start
        {{"sh600000", "sz399001"}, 1, 0, false, listed},  // not of the group
    };
    for (const auto& c : cases) {
        WatchGroups groups = TwoGroups();
        EXPECT_EQ(groups.Move(0, c.shown, c.from, c.to), c.moved) << c.from << "->" << c.to;
        EXPECT_EQ(groups.Groups()[0].codes, c.order) << c.from << "->" << c.to;
        EXPECT_EQ(groups.Groups()[1].codes, Codes{"sz000001"});
    }
    WatchGroups groups = TwoGroups();
    EXPECT_FALSE(groups.Move(3, listed, 0, 1));
}
