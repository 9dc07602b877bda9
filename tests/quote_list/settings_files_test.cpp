// The files the user may protect: a read-only gplist.ini, data/opt.ini or
// data/genconfig.ini is left as it is; a writable one keeps its mode when it
// is written again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/display_settings.h"
#include "quote_list/watchlist.h"
#include "tests/support/working_folder.h"

namespace fs = std::filesystem;

namespace {

// The mask drops the file type bits that st_mode also carries, so the result compares directly
// with an octal mode such as 0440.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(SettingsFilesTest, ReadOnlyFilesStayAndWritableOnesKeepTheirMode) {
    struct Case {
        const char* file;
        std::function<void()> write;
    };
    // The writers take no path, so they depend on the working folder created in the loop. The text
    // "kept" has no begin marker, so the watchlist loads no entry from it, and AddEntry does the
    // saving by itself.
    const Case cases[] = {
        {"gplist.ini",
         [] {
             Watchlist list;
             list.LoadWatchlist();
             list.AddEntry("sh600000#x#1.00#2.00#");
         }},
        {"data/opt.ini", [] { WriteShowOptions("show_min|"); }},
        {"data/genconfig.ini",
         [] {
             WriteWindowRect({1, 2, 500, 400});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WorkingFolder home;
        const std::string path = home.Write(c.file, "kept\r\n");
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        c.write();
        EXPECT_EQ(home.Read(c.file), "kept\r\n");
        EXPECT_EQ(ModeOf(path), 0440u);

        // This replaces the earlier mode, so the group's read right goes too. The result, 0600,
        // differs from the usual mode of a new file, so a rewrite that lost the old mode would
        // show.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        c.write();
        EXPECT_NE(home.Read(c.file), "kept\r\n");
        EXPECT_EQ(ModeOf(path), 0600u);
    }
}

}  // namespace
