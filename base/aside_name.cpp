/*
 * Picks a free name for a damaged file and creates nothing itself: "data/a.db" at 03:04:05 on 2
 * January 2024 gives "data/a_damaged_20240102_030405.db".
 */
#include "base/aside_name.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/china_time.h"

namespace fs = std::filesystem;

std::string MovedAsideName(const std::string& path, std::time_t now) {
    const fs::path original(path);
    const std::tm at = ChinaTime(now);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "_damaged_%04d%02d%02d_%02d%02d%02d", at.tm_year + 1900,
                  at.tm_mon + 1, at.tm_mday, at.tm_hour, at.tm_min, at.tm_sec);
    const std::string stem = (original.parent_path() / original.stem()).string() + stamp;
    const std::string extension = original.extension().string();
    std::string name = stem + extension;
    std::error_code error;
    // Each number is added to the stamped stem, not to the previous try. When exists fails it
    // returns false instead of throwing, so the loop ends.
    for (int copy = 2; fs::exists(name, error) || fs::exists(name + "-wal", error); ++copy)
        name = stem + "_" + std::to_string(copy) + extension;
    return name;
}
