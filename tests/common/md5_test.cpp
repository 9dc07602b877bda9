/*
 * Checks MD5 digests of files and of text in memory against published values and against the
 * md5sum tool. The tests write their data to a temporary folder, pass the path to DigestFile() and
 * compare the 32 hex digits it appends. Files that cannot be read must give -1 and leave the text
 * alone.
 */
#include "common/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// The digest md5sum gives for a file, for comparison with a tool of its own.
std::string Md5sumOf(const std::string& path) {
    std::string command = "md5sum '" + path + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    // An empty result can never equal a digest, so a tool that fails to run fails the test.
    if (pipe == nullptr) return {};
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    // md5sum prints the 32 hex digits first and the file name after them.
    return read ? std::string(line, 32) : std::string();
}

TEST(DigestFileTest, GivesTheRfc1321SuiteDigests) {
    const struct {
        const char* message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        std::string digest;
        EXPECT_EQ(DigestFile(folder.Write("m.txt", c.message), digest), 0);
        EXPECT_EQ(digest, c.digest) << '"' << c.message << '"';
        EXPECT_EQ(Md5::HexOf(c.message), c.digest);
    }
}

// MD5 adds one byte and an 8-byte length: 55 bytes fill a 64-byte block exactly, 56 need a second
// one.
TEST(DigestFileTest, AgreesWithMd5sumAroundPieceAndBlockBorders) {
    TempFolder folder;
    for (const std::size_t size :
         {std::size_t{55}, std::size_t{56}, std::size_t{64}, std::size_t{1023}, std::size_t{1024},
          std::size_t{2048}, std::size_t{3'000'017}}) {
        std::string bytes(size, '\0');
        // The i / 7 term keeps the pattern from repeating every 256 bytes, so pieces read twice or
        // out of order would change the digest. Byte 10 is (1310 + 1) & 0xFF = 31.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xFF);
        const std::string path = folder.Write("data.bin", bytes);
        std::string digest;
        EXPECT_EQ(DigestFile(path, digest), 0);
        EXPECT_EQ(digest, Md5sumOf(path)) << size << " bytes";
    }
}

TEST(DigestFileTest, AppendsToTheTextAndLeavesItForAFileThatCannotBeRead) {
    TempFolder folder;
    std::string digest = "x";
    EXPECT_EQ(DigestFile(folder.Write("abc", "abc"), digest), 0);
    EXPECT_EQ(digest, "x900150983cd24fb0d6963f7d28e17f72");

    std::string missing;
    EXPECT_EQ(DigestFile(folder / "missing.dat", missing), -1);
    EXPECT_EQ(missing, "");
    std::string ofFolder;
    // Linux lets a folder be opened for reading and fails only the read itself.
    EXPECT_EQ(DigestFile(folder.Path(), ofFolder), -1);
    EXPECT_EQ(ofFolder, "");
}

}  // namespace
