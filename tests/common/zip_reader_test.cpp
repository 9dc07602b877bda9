/*
 * Builds small archives in memory, damages chosen bytes, and compares the cause numbers, contents,
 * modes and times that come out with the expected ones. Crafted carries the offsets of the
 * archive's parts beside its bytes, so a mutation can hit a header field without parsing. The
 * bytes then go through a TempFolder, because the reader and the extraction take paths, and an
 * extracted file lands beside its archive. The reader reports a fault by throwing CZipException,
 * while the extraction functions return a number, with 0 for success. The last test takes its
 * archives from the zip and python3 commands.
 */
#include "common/zip_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>

#include "tests/support/temp_folder.h"
#include "tests/support/zip_builder.h"

namespace {

// Reads the whole first entry the way an extraction does; the cause thrown, or 0.
int CauseOfReading(const std::string& archive, std::string* content = nullptr) {
    // CZipException alone becomes a number. Another exception, such as the std::system_error of a
    // file that cannot be opened, leaves the helper and fails the test.
    try {
        ZipReader zip;
        zip.Open(archive);
        ZipEntryInfo info;
        zip.GetCurrentEntryInfo(info);
        zip.OpenCurrentEntry();
        std::string data;
        // Smaller than the 3000 bytes of the fault table's sample, so an entry takes several reads
        // and state must carry over between them.
        char chunk[1000];
        while (const std::size_t got = zip.ReadCurrentEntry(chunk, sizeof chunk))
            data.append(chunk, got);
        // Closing stays inside the try, so a fault reported as late as here still counts as the
        // cause.
        zip.CloseCurrentEntry();
        // Reached after a whole read without a fault; on a throw the caller's string stays as it
        // was.
        if (content != nullptr) *content = data;
        return 0;
    } catch (const CZipException& error) {
        return error.Cause();
    }
}

std::string Sample(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i)
        text += "line " + std::to_string(i * 7919 % 10007) + "\r\n";
    // The loop stops at or past the size, usually inside a line, and this cuts the surplus.
    text.resize(size);
    return text;
}

TEST(ZipReaderTest, ReportsTheCauseOfEachFault) {
    using Mutation = std::function<void(std::string&, const Crafted&)>;
    // A field that both headers hold lies 2 bytes further on in the central one: the method at
    // local + 8 and central + 10, the CRC at 14 and 16, the full size at 22 and 24. Changing one
    // side makes the headers disagree; changing both gets past that comparison to a later check.
    const struct {
        const char* fault;
        // 0 stores the data as it is, 8 deflates it.
        std::uint16_t method;
        Mutation mutate;
        int cause;
    } cases[] = {
        {"sound stored entry", 0, [](std::string&, const Crafted&) {}, 0},
        {"sound deflated entry", 8, [](std::string&, const Crafted&) {}, 0},
        {"no end record", 0, [](std::string& b, const Crafted& c) { b.resize(c.end); }, 11},
        {"end record on disk 1", 0,
         [](std::string& b, const Crafted& c) { SetLe16(b, c.end + 4, 1); }, 11},
        {"entry counts differ", 0,
         [](std::string& b, const Crafted& c) { SetLe16(b, c.end + 10, 2); }, 11},
        {"directory past its record", 0,
         [](std::string& b, const Crafted& c) { SetLe32(b, c.end + 16, 5000); }, 11},
        {"central signature", 0, [](std::string& b, const Crafted& c) { b[c.central + 3] = 9; },
         11},
        {"local signature", 0, [](std::string& b, const Crafted& c) { b[c.local + 3] = 9; }, 11},
        {"unsupported method", 0,
         [](std::string& b, const Crafted& c) {
             // Both headers name method 12, so they agree and the refusal comes from the method
             // itself.
             SetLe16(b, c.local + 8, 12);
             SetLe16(b, c.central + 10, 12);
         },
         11},
        {"local method differs", 8,
         [](std::string& b, const Crafted& c) { SetLe16(b, c.local + 8, 0); }, 11},
        {"local CRC differs", 0,
         [](std::string& b, const Crafted& c) { SetLe32(b, c.local + 14, 1); }, 11},
        {"local name length differs", 0,
         [](std::string& b, const Crafted& c) { SetLe16(b, c.local + 26, 3); }, 11},
        {"encrypted entry", 0,
         [](std::string& b, const Crafted& c) { SetLe16(b, c.central + 8, 1); }, 11},
        {"stored data altered", 0, [](std::string& b, const Crafted& c) { b[c.data + 2] ^= 0x20; },
         12},
        {"deflated CRC wrong in both headers", 8,
         [](std::string& b, const Crafted& c) {
             // With the same wrong CRC in both headers nothing is amiss until the data has been
             // read and summed, hence 12 and not the 11 of a header fault.
             SetLe32(b, c.local + 14, 7);
             SetLe32(b, c.central + 16, 7);
         },
         12},
        {"deflate data broken", 8, [](std::string& b, const Crafted& c) { b[c.data] = 0x07; }, 6},
        {"deflate stream shorter than its size", 8,
         [](std::string& b, const Crafted& c) {
             // Both headers promise 99999 bytes while the stream ends after 3000. The deflate data
             // itself is sound, so the cause is 11 and not the 6 of broken data.
             SetLe32(b, c.local + 22, 99999);
             SetLe32(b, c.central + 24, 99999);
         },
         11},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        EntryLayout layout;
        layout.method = c.method;
        layout.content = Sample(3000);
        const Crafted crafted = Craft(layout);
        // The mutation works on a copy; the offsets in crafted stay those of the sound archive.
        std::string bytes = crafted.bytes;
        c.mutate(bytes, crafted);
        std::string content;
        EXPECT_EQ(CauseOfReading(folder.Write("t.zip", bytes), &content), c.cause) << c.fault;
        // After a fault the helper leaves content empty, so there is nothing to compare.
        if (c.cause == 0) {
            EXPECT_EQ(content, layout.content) << c.fault;
        }
    }
}

TEST(ZipReaderTest, RefusesOperationsWithoutAnEntry) {
    TempFolder folder;
    std::string empty;
    PutLe32(empty, 0x06054B50);
    // An end record without a comment is 22 bytes: the 4 of the signature and these 18. Zeros give
    // no entries, a directory of size 0 and no comment, so Open accepts the archive and the steps
    // after it meet the missing entry.
    empty.append(18, '\0');
    ZipReader zip;
    zip.Open(folder.Write("empty.zip", empty));
    ZipEntryInfo info;
    // Gives 0 when the step throws nothing, so a step that wrongly succeeds shows up as 0 against
    // 10.
    const auto causeOf = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const CZipException& error) {
            return error.Cause();
        }
        return 0;
    };
    EXPECT_EQ(causeOf([&] { zip.GetCurrentEntryInfo(info); }), 10);
    EXPECT_EQ(causeOf([&] { zip.OpenCurrentEntry(); }), 10);
    char buffer[4];
    EXPECT_EQ(causeOf([&] { zip.ReadCurrentEntry(buffer, sizeof buffer); }), 10);

    // A file that cannot be opened is a system error from the reader, not a CZipException.
    EXPECT_THROW(zip.Open(folder / "missing.zip"), std::system_error);
    std::string extracted;
    // Extraction lets neither kind of exception out: the missing file and the archive without
    // entries both come back as 1.
    EXPECT_EQ(ExtractFirstEntry(folder / "missing.zip", extracted), 1);
    EXPECT_EQ(ExtractFirstEntry(folder / "empty.zip", extracted), 1);
}

TEST(ZipReaderTest, MapsZlibResultsToCauses) {
    // The last three results have no cause of their own and share 1. Z_NEED_DICT and Z_STREAM_END
    // are not errors in zlib, and -7 lies below its error codes.
    const struct {
        int zlibResult;
        int cause;
    } cases[] = {{Z_ERRNO, 4},     {Z_STREAM_ERROR, 5},  {Z_DATA_ERROR, 6}, {Z_MEM_ERROR, 7},
                 {Z_BUF_ERROR, 8}, {Z_VERSION_ERROR, 9}, {Z_NEED_DICT, 1},  {-7, 1},
                 {Z_STREAM_END, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CZipException::FromZlib(c.zlibResult, "a").Cause(), c.cause) << c.zlibResult;
}

TEST(ZipReaderTest, FindsTheEndRecordBehindTheLongestComment) {
    TempFolder folder;
    // The record's fixed part is 22 bytes, so a comment of 65513 puts its start 65535 bytes before
    // the end of the file, where it is still found. One more byte makes it 65536, and the archive
    // counts as having no end record.
    const struct {
        std::size_t commentLength;
        int cause;
    } cases[] = {{0, 0}, {1021, 0}, {1022, 0}, {65535 - 22, 0}, {65535 - 21, 11}};
    for (const auto& c : cases) {
        EntryLayout layout;
        layout.archiveComment.assign(c.commentLength, 'c');
        EXPECT_EQ(CauseOfReading(folder.Write("t.zip", Craft(layout).bytes)), c.cause)
            << c.commentLength;
    }
}

TEST(ZipReaderTest, CopiesNameExtraAndCommentCutToTheirBuffers) {
    TempFolder folder;
    EntryLayout layout;
    layout.name = "payload.dat";
    // The length is given because the bytes contain a NUL, which would end a plain literal early.
    layout.extra = std::string("\x55\x54\x01\x00\x07", 5);
    layout.entryComment = "note";
    ZipReader zip;
    zip.Open(folder.Write("t.zip", Craft(layout).bytes));
    ZipEntryInfo info;
    // The three buffers cover the three cases: a name longer than its buffer, an extra field
    // shorter, and a comment that fits exactly with its NUL.
    char name[4];
    char extra[16];
    char comment[5];
    zip.GetCurrentEntryInfo(info, name, sizeof name, extra, sizeof extra, comment, sizeof comment);
    // The cut name fills its buffer and has no NUL, so it must be read by length and not as a C
    // string.
    EXPECT_EQ(std::string(name, sizeof name), "payl");
    // The sixth byte shows that a NUL follows the 5 copied ones where there is room.
    EXPECT_EQ(std::string(extra, 6), layout.extra + '\0');
    EXPECT_STREQ(comment, "note");
    // The length is that of the stored name, not of the 4 bytes copied, so a caller can tell that
    // the name was cut.
    EXPECT_EQ(info.nameLength, 11);
    EXPECT_EQ(info.uncompressedSize, layout.content.size());
}

TEST(ExtractFirstEntryTest, ExtractsWholeEntriesOverAnExistingFile) {
    TempFolder folder;
    for (const std::uint16_t method : {0, 8}) {
        EntryLayout layout;
        layout.method = method;
        layout.content = Sample(20480);
        layout.name = "entry.dat";
        // The older file is longer than the 20480 bytes of the entry; if it were overwritten
        // without being cut, its tail would remain and the comparison would fail.
        folder.Write("entry.dat", Sample(30000) + "older and longer");
        std::string extracted;
        ASSERT_EQ(ExtractFirstEntry(folder.Write("t.zip", Craft(layout).bytes), extracted), 0)
            << method;
        EXPECT_EQ(extracted, folder / "entry.dat");
        EXPECT_EQ(folder.Read("entry.dat"), layout.content) << method;
    }
}

TEST(ExtractFirstEntryTest, ClearsReadOnlyAndKeepsTheEntryTime) {
    // The high byte of madeBy names the system: 0 for MS-DOS, 3 for Unix. With Unix the upper 16
    // bits of the attributes hold the file mode, hence the shift. The owner's write bit is added
    // and the rest stays: 0444 becomes 0644, 0555 becomes 0755.
    const struct {
        const char* how;
        std::uint16_t madeBy;
        std::uint32_t attributes;
        mode_t mode;
    } cases[] = {
        {"read-only flag of MS-DOS", 0x0014, 0x01, 0644},
        {"Unix mode 0444", 0x0314, 0100444u << 16, 0644},
        {"Unix mode 0555 keeps execution", 0x0314, 0100555u << 16, 0755},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        EntryLayout layout;
        layout.madeBy = c.madeBy;
        layout.externalAttributes = c.attributes;
        std::string extracted;
        ASSERT_EQ(ExtractFirstEntry(folder.Write("t.zip", Craft(layout).bytes), extracted), 0)
            << c.how;
        struct stat status {};
        ASSERT_EQ(stat(extracted.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.mode) << c.how;
        // This spells out the time that the default layout stores. A ZIP time has no zone and is
        // taken as local, so mktime gives the expected value. It counts in steps of 2 seconds,
        // which the even 52 survives.
        std::tm entryTime{};
        entryTime.tm_year = 120;
        entryTime.tm_mon = 2;
        entryTime.tm_mday = 14;
        entryTime.tm_hour = 9;
        entryTime.tm_min = 26;
        entryTime.tm_sec = 52;
        // Leaves it to mktime to find out whether summer time applied.
        entryTime.tm_isdst = -1;
        EXPECT_EQ(status.st_mtime, std::mktime(&entryTime)) << c.how;
    }
}

TEST(ExtractFirstEntryTest, NeverWritesOutsideTheArchiveFolder) {
    TempFolder folder;
    // The archive lies one level down, so a name that climbs out would land in the test's own
    // folder, where it can be looked for.
    const std::string inner = folder.Path() + "inner/";
    const char* names[] = {"../evil.dat", "sub/../../evil.dat", "..\\evil.dat",
                           "C:evil.dat",  "/evil.dat",          ".."};
    for (const char* name : names) {
        EntryLayout layout;
        layout.name = name;
        // A file at the real root could not be looked for in the folder, so the absolute name is
        // made to point into it.
        if (layout.name == "/evil.dat") layout.name = folder / "evil.dat";
        std::string extracted;
        EXPECT_EQ(ExtractFirstEntry(folder.Write("inner/t.zip", Craft(layout).bytes), extracted), 1)
            << name;
        EXPECT_EQ(access((folder / "evil.dat").c_str(), F_OK), -1) << name;
    }
    // On Unix a backslash and a drive prefix are ordinary characters, so such a name could also
    // become an odd file beside the archive. That must not appear either.
    EXPECT_EQ(access((inner + "..\\evil.dat").c_str(), F_OK), -1);
    EXPECT_EQ(access((inner + "C:evil.dat").c_str(), F_OK), -1);
}

TEST(ExtractFirstEntryTest, ExtractsToAGivenNameWhateverTheStoredOne) {
    TempFolder folder;
    EntryLayout layout;
    layout.name = "../evil.dat";
    // The caller's path replaces the stored name altogether, so a name that ExtractFirstEntry
    // refuses with 1 does no harm here.
    ASSERT_EQ(
        ExtractFirstEntryTo(folder.Write("t.zip", Craft(layout).bytes), folder / "chosen.tmp"), 0);
    EXPECT_EQ(folder.Read("chosen.tmp"), layout.content);
    EXPECT_EQ(access((folder / "../evil.dat").c_str(), F_OK), -1);
}

// Archives as real tools make them, built at run time from one payload.
TEST(ExtractFirstEntryTest, ReadsArchivesOfRealTools) {
    TempFolder folder;
    // More than 65536 bytes, so the size does not fit in 16 bits.
    const std::string payload = Sample(70000);
    folder.Write("payload.dat", payload);
    // With "-" the archive goes to standard output, a pipe in these cases. zipfile cannot seek
    // back there to fill in the header and writes the CRC and sizes after the data.
    folder.Write(
        "make.py",
        "import sys, zipfile\n"
        "method = zipfile.ZIP_DEFLATED if sys.argv[1] == 'deflated' else zipfile.ZIP_STORED\n"
        "target = sys.stdout.buffer if sys.argv[2] == '-' else sys.argv[2]\n"
        "with zipfile.ZipFile(target, 'w', method) as z:\n"
        "    z.write('payload.dat')\n"
        "    if len(sys.argv) > 3: z.comment = b'c' * int(sys.argv[3])\n");
    // Put in front of a finished archive, it makes each stored offset 5000 bytes too small, and
    // the reader has to find the shift itself.
    folder.Write("stub", std::string(5000, 'S'));
    const struct {
        const char* tool;
        const char* command;  // run in the folder, writes out.zip
        bool dataDescriptor;
    } cases[] = {
        {"zip stored", "zip -q -0 out.zip payload.dat", false},
        {"zip deflated", "zip -q -9 out.zip payload.dat", false},
        {"zip with comment", "echo a trailing comment | zip -q -z out.zip payload.dat", false},
        {"zip into a pipe", "zip -q - payload.dat | cat > out.zip", true},
        {"zip behind a stub", "zip -q plain.zip payload.dat && cat stub plain.zip > out.zip",
         false},
        {"zipfile stored", "python3 make.py stored out.zip", false},
        {"zipfile deflated, long comment", "python3 make.py deflated out.zip 60000", false},
        {"zipfile deflated into a pipe", "python3 make.py deflated - | cat > out.zip", true},
        {"zipfile stored into a pipe", "python3 make.py stored - | cat > out.zip", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        // Leftovers go first: zip would update an existing out.zip, and an old out/payload.dat
        // could pass for a new one. The archive then moves into out/, so that extraction does not
        // write over the payload it is compared with.
        const std::string command = "cd '" + folder.Path() +
                                    "' && rm -rf out out.zip plain.zip && (" + c.command +
                                    ") && mkdir out && mv out.zip out/";
        // A tool that is not installed ends the test here, except in front of a pipe, where the
        // shell reports the status of cat.
        ASSERT_EQ(std::system(command.c_str()), 0);
        ZipReader zip;
        zip.Open(folder / "out/out.zip");
        ZipEntryInfo info;
        zip.GetCurrentEntryInfo(info);
        // Bit 3 of the flags says that the CRC and sizes follow the data, so this confirms that
        // the tool made the kind of archive the case is about.
        EXPECT_EQ((info.flags & 0x08) != 0, c.dataDescriptor);
        zip.Close();
        std::string extracted;
        ASSERT_EQ(ExtractFirstEntry(folder / "out/out.zip", extracted), 0);
        EXPECT_EQ(extracted, folder / "out/payload.dat");
        // Compared inside EXPECT_TRUE, so a failure does not print 70000 bytes twice.
        EXPECT_TRUE(ReadWholeFile(extracted) == payload);
    }
}

}  // namespace
