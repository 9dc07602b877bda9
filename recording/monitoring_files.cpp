/*
 * Builds the names and path prefixes of a day's monitoring files and searches a folder for files
 * that fit such a prefix. A path from RecordedDayPath begins with MinuteSavePathPrefix of the same
 * date, so FindMonitoringFiles finds the recorded day through that prefix.
 */
#include "recording/monitoring_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/gbk_text.h"
#include "base/section_file.h"
#include "base/settings_keys.h"

namespace fs = std::filesystem;

namespace {

const std::string kFilePrefix = "股票监测列表_";
const std::string kPlainEnding = ".txt";

}  // namespace

std::string MonitoringFileName(const std::string& date) {
    return kFilePrefix + date + "_1500" + kPlainEnding;
}

std::string MonitoringPathPrefix(const std::string& folder, const std::string& date) {
    return folder + "gpdata3/" + kFilePrefix + date + "_";
}

namespace {

// The conversion must come before the replacement: the second byte of a GBK character can be the
// code of a backslash. No closing slash is added here.
std::string MinuteSaveFolder() {
    std::string folder = GbkToUtf8(ReadConfigValue(kMinuteSavePathKey));
    std::replace(folder.begin(), folder.end(), '\\', '/');
    return folder;
}

}  // namespace

std::string MinuteSavePathPrefix(const std::string& date) {
    return MinuteSaveFolder() + kFilePrefix + date + "_";
}

std::string RecordedDayPath(const std::string& date) {
    return MinuteSaveFolder() + MonitoringFileName(date) + kCompressedSuffix;
}

std::vector<std::string> FindMonitoringFiles(const std::string& pathPrefix) {
    const std::size_t slash = pathPrefix.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : pathPrefix.substr(0, slash + 1);
    const std::string namePrefix = pathPrefix.substr(folder.size());
    const std::string compressedEnding = kPlainEnding + kCompressedSuffix;
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened sets error at once, and the result is an empty list.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;  // a dangling link is skipped, not the end
        const bool plain = name.ends_with(kPlainEnding);
        const bool compressed = name.ends_with(compressedEnding);
        const std::size_t ending = compressed ? compressedEnding.size() : kPlainEnding.size();
        // The length test keeps prefix and ending from sharing characters: the prefix "a.txt" does
        // not match a file "a.txt".
        if ((plain || compressed) && name.size() >= namePrefix.size() + ending &&
            name.starts_with(namePrefix) && it->is_regular_file(typeError))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // Needs the sorted names. "a.txt" goes when "a.txt.zst" is present; the compressed name would
    // need "a.txt.zst.zst", which the filter above does not let in.
    const auto twinned = [&names](const std::string& name) {
        return std::binary_search(names.begin(), names.end(), name + kCompressedSuffix);
    };
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        if (!twinned(name)) paths.push_back(folder + name);
    }
    return paths;
}
