// The launcher reads the update list of a settings page that the update server
// sends; every path in it must stay inside the program folder.
#include <filesystem>

#include "common/update_list.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::filesystem::path kFolder = "/p/quovix/";

bool HasBlank(const std::string& field) {
    return field.find_first_of(" \t") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page = AsText(data, size);
    IsAcceptedPage(page);
    for (const UpdateEntry& entry : ReadUpdateList(page)) {
        if (entry.digest.size() > 51 || entry.address.empty() || HasBlank(entry.digest) ||
            HasBlank(entry.path) || HasBlank(entry.address)) {
            __builtin_trap();
        }
        IsArchiveAddress(entry.address);
        const std::string target = TargetPathOf(kFolder.string(), entry.path);
        if (target.empty()) continue;
        const std::filesystem::path normal = std::filesystem::path(target).lexically_normal();
        const std::filesystem::path inside = normal.lexically_relative(kFolder);
        if (inside.empty() || *inside.begin() == "..") __builtin_trap();
    }
    return 0;
}
