/*
 * Checks the functions that create folders and find the working folder and the folder of the
 * executable, on the real file system inside temporary folders.
 */
#include "base/program_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

TEST(ProgramPathsTest, MakePathCreatesTheFoldersOfAnAbsolutePath) {
    TempFolder folder;
    const std::string root = folder.Path();
    // What follows the last separator is taken for a file name and not created; a backslash
    // separates like a slash, so "x\\y" below creates only x.
    EXPECT_EQ(MakePath(root + "a/b/c.txt"), 0);
    EXPECT_TRUE(fs::is_directory(root + "a/b"));
    EXPECT_FALSE(fs::exists(root + "a/b/c.txt"));
    EXPECT_EQ(MakePath(root + "x\\y"), 0);
    EXPECT_TRUE(fs::is_directory(root + "x"));
    EXPECT_FALSE(fs::exists(root + "x/y"));
    EXPECT_EQ(MakePath(root + "p//q///"), 0);
    EXPECT_TRUE(fs::is_directory(root + "p/q"));
    // A path that is relative or empty is refused with 1, and nothing is created.
    EXPECT_EQ(MakePath("data/x/"), 1);
    EXPECT_EQ(MakePath(""), 1);
    EXPECT_FALSE(fs::exists("data/x"));
}

TEST(ProgramPathsTest, WorkingFolderFollowsQuovixHome) {
    TempFolder folder;
    const auto previous = fs::current_path();
    ::setenv("QUOVIX_HOME", (folder / "profile").c_str(), 1);
    EXPECT_EQ(GetProgramFolder(true), folder / "profile/");
    EXPECT_EQ(fs::current_path(), fs::path(folder / "profile"));
    // A relative profile names a folder under the current one, and keeps
    // naming it once that folder is current.
    fs::current_path(folder.Path());
    ::setenv("QUOVIX_HOME", "relative", 1);
    EXPECT_EQ(GetProgramFolder(true), folder / "relative/");
    EXPECT_EQ(GetProgramFolder(true), folder / "relative/");
    EXPECT_TRUE(fs::is_directory(folder / "relative"));
    ::unsetenv("QUOVIX_HOME");
    // GetProgramFolder(true) changed the current folder, so it is put back before the temporary
    // one is removed.
    fs::current_path(previous);
    const std::string exeFolder = ExecutableFolder();
    EXPECT_EQ(exeFolder.back(), '/');
    // Holds only while the test program is itself named base_tests.
    EXPECT_TRUE(fs::exists(exeFolder + "base_tests"));
}
