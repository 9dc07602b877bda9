// Where the monitoring files of a day are looked for, and which are read.
#include "recording/monitoring_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// Checks the two steps that lead to a day's monitoring files: a path prefix made from a setting
// and the date, then the files on disk that begin with that prefix. Each test works in its own
// temporary folder. The first one also moves the process's working directory, because the settings
// are found relative to it.
TEST(MonitoringFilesTest, TheMinuteSaveFolderComesFromTheSettings) {
    TempFolder folder;
    folder.Write("data/config.ini", "[GP_MIN_SAVE_PATH]\r\n" + folder.Path() + "min\\\r\n");
    // The working directory belongs to the whole process, so it is put back right after the one
    // call that needs it.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const std::string prefix = MinuteSavePathPrefix("20261216");
    std::filesystem::current_path(previous);
    EXPECT_EQ(prefix, folder.Path() + "min/股票监测列表_20261216_");
    const std::string file = folder.Write("min/股票监测列表_20261216_a.txt", "");
    EXPECT_EQ(FindMonitoringFiles(prefix), std::vector<std::string>{file});
    EXPECT_TRUE(FindMonitoringFiles(folder / "none/股票监测列表_").empty());
}

TEST(MonitoringFilesTest, PlainAndCompressedFilesAreFoundAndATwinIsReadOnce) {
    TempFolder folder;
    for (const char* name : {"股票监测列表_20261216_1500.txt", "股票监测列表_20261216_1500.txt.zst",
                             "股票监测列表_20261216_0930.txt.zst", "股票监测列表_20261216_1130.txt",
                             "股票监测列表_20261216_x.zst", "股票监测列表_20261216_.txt",
                             "股票监测列表_20261217_1500.txt.zst", "其他_20261216_1500.txt"})
        folder.Write(name, "");
    std::filesystem::create_directory(folder / "股票监测列表_20261216_dir.txt");
    // For 1500 both forms exist and the compressed one is kept. The directory, the name without
    // .txt, the other day and the other prefix drop out, which leaves four paths sorted by name.
    EXPECT_EQ(FindMonitoringFiles(folder / "股票监测列表_20261216_"),
              (std::vector<std::string>{folder / "股票监测列表_20261216_.txt",
                                        folder / "股票监测列表_20261216_0930.txt.zst",
                                        folder / "股票监测列表_20261216_1130.txt",
                                        folder / "股票监测列表_20261216_1500.txt.zst"}));
    EXPECT_EQ(MonitoringFileName("20261216") + kCompressedSuffix,
              "股票监测列表_20261216_1500.txt.zst");
}

}  // namespace
