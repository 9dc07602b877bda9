// ZipReader reads the archives the update server sends, and ExtractFirstEntry
// writes their first entry. Every input is extracted into a fresh folder; no
// file may appear outside it, and nothing but CZipException or a file error
// may leave the reader.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "common/zip_reader.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process that holds only the extraction folder "box".
struct Scratch {
    fs::path root = fs::path(ScratchFolder()) / ("qv-zip-fuzz-" + std::to_string(getpid()));
    fs::path box = root / "box";
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

bool Inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = fs::path(path).lexically_normal().lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

void ReadEveryPart(const std::string& archive) {
    try {
        ZipReader zip;
        zip.Open(archive);
        ZipEntryInfo info;
        char name[8], extra[8], comment[8];
        zip.GetCurrentEntryInfo(info, name, sizeof name, extra, sizeof extra, comment,
                                sizeof comment);
        zip.OpenCurrentEntry();
        std::vector<char> chunk(4096);
        while (zip.ReadCurrentEntry(chunk.data(), chunk.size()) == chunk.size()) {
        }
        zip.CloseCurrentEntry();
        zip.GoToFirstEntry();
    } catch (const CZipException&) {
    } catch (const std::system_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Scratch scratch;
    fs::remove_all(scratch.box);
    fs::create_directories(scratch.box);
    const std::string archive = (scratch.box / "data_tmp.dat").string();
    {
        std::ofstream file(archive, std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    ReadEveryPart(archive);
    const int toResult = ExtractFirstEntryTo(archive, (scratch.box / "data_tmp.unz").string());
    std::string extracted;
    const int result = ExtractFirstEntry(archive, extracted);
    if ((toResult != 0 && toResult != 1) || (result != 0 && result != 1)) __builtin_trap();
    if (result == 0 && !Inside(extracted, scratch.box)) __builtin_trap();
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(scratch.root)) {
        if (item.path() != scratch.box && !Inside(item.path(), scratch.box)) __builtin_trap();
    }
    return 0;
}
