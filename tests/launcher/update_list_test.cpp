/*
 * These tests cover the rules that decide what an update may do, and the step that puts a file in
 * place. Entry lines are split into their fields, their paths are turned into targets under the
 * program folder or refused, and pages and addresses are recognised by markers in their text. The
 * installation tests then work on real files and check content, mode and leftovers.
 */
#include "common/update_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "launcher/file_install.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(UpdateListTest, SplitsEntryLinesWithinTheirLimits) {
    // The digest, the path and the start of the address with their blanks take 53 bytes, so 202
    // more give the accepted 255 and 203 the refused 256. The first field has a limit of its own:
    // 51 characters pass and 52 do not.
    const std::string digest(32, 'a');  // lines of 255 and 256 bytes below
    const struct {
        std::string line;
        bool parsed;
        const char* path;
    } cases[] = {
        {digest + " data\\gpid.dat http://h/gpid.dat", true, "data\\gpid.dat"},
        {"\t" + digest + " \t  data/x.dat\thttp://h/x more fields", true, "data/x.dat"},
        {digest + " data/x.dat", false, ""},
        {digest + " data/x.dat http://h/" + std::string(202, 'p'), true, "data/x.dat"},
        {digest + " data/x.dat http://h/" + std::string(203, 'p'), false, ""},
        {std::string(51, 'a') + " x http://h/x", true, "x"},
        {std::string(52, 'a') + " x http://h/x", false, ""},
    };
    for (const auto& c : cases) {
        UpdateEntry entry;
        EXPECT_EQ(ParseUpdateEntry(c.line, entry), c.parsed) << c.line;
        // The path is compared only after success, as a refused line promises nothing about the
        // entry.
        if (c.parsed) {
            EXPECT_EQ(entry.path, c.path) << c.line;
        }
    }
}

// An empty target means refused. Backslashes count as separators, so they are checked like
// slashes. Only a component that is exactly two dots is refused, which is why ..x passes.
TEST(UpdateListTest, KeepsTargetPathsInsideTheProgramFolder) {
    const struct {
        const char* path;
        const char* target;
    } cases[] = {
        {"data\\gpid.dat", "/p/data/gpid.dat"},
        {"gplist.ini", "/p/gplist.ini"},
        {"data/new/sub/file.txt", "/p/data/new/sub/file.txt"},
        {"data/..x/file", "/p/data/..x/file"},
        {"..\\qvmain", ""},
        {"data\\..\\..\\evil", ""},
        {"/etc/passwd", ""},
        {"\\etc\\passwd", ""},
        {"C:\\evil.dat", ""},
        {"..", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TargetPathOf("/p/", c.path), c.target) << c.path;
}

TEST(UpdateListTest, RecognisesPagesListKeysAndArchives) {
    // The marker counts only after the first byte. The list key ignores case and what follows it,
    // but must start the line, while .zip is matched in lower case only.
    EXPECT_TRUE(IsAcceptedPage("x[HTML_END]"));
    EXPECT_FALSE(IsAcceptedPage("[HTML_END] and no other"));
    EXPECT_FALSE(IsAcceptedPage(""));
    EXPECT_TRUE(IsListBeginLine("[file_list_begin] anything"));
    EXPECT_FALSE(IsListBeginLine(" [FILE_LIST_BEGIN]"));
    EXPECT_TRUE(IsArchiveAddress("http://h/a.zip?x=1"));
    EXPECT_TRUE(IsArchiveAddress("http://h/get?kz1=7"));
    EXPECT_FALSE(IsArchiveAddress("http://h/a.ZIP"));
}

TEST(InstallFileTest, ReplacesTheTargetKeepingItsModeAndLeavesNothingBeside) {
    TempFolder folder;
    const std::string source = folder.Write("new.bin", "new content");
    const std::string target = folder.Write("qvmain", "old program, longer than the new one");
    // The mode of an existing target must survive the replacement, or an updated program could no
    // longer be started.
    chmod(target.c_str(), 0755);
    ASSERT_TRUE(InstallFile(source, target));
    EXPECT_EQ(folder.Read("qvmain"), "new content");
    struct stat status {};
    stat(target.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0755u);

    EXPECT_TRUE(InstallFile(source, folder / "fresh.dat"));
    stat((folder / "fresh.dat").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    // A program entry extracted from an archive made on Unix comes executable.
    const std::string program = folder.Write("entry.unz", "#!/bin/sh\n");
    chmod(program.c_str(), 0755);
    EXPECT_TRUE(InstallFile(program, folder / "qvnew"));
    stat((folder / "qvnew").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0755u);
    std::filesystem::remove(program);
    std::filesystem::remove(folder / "qvnew");

    // A failed installation must leave the existing target untouched, which the content check
    // below confirms.
    EXPECT_FALSE(InstallFile(folder / "missing", target));
    std::filesystem::create_directory(folder / "a-folder");
    EXPECT_FALSE(InstallFile(source, folder / "a-folder"));
    EXPECT_EQ(folder.Read("qvmain"), "new content");
    // A temporary file left by a success or a failure would raise the count. The source is still
    // among the four, since installing copies it.
    int entries = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 4);  // new.bin, qvmain, fresh.dat, a-folder
}

}  // namespace
