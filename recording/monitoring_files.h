#pragma once
// Where the monitoring files of a day lie and what they are called: files
// named "股票监测列表_" + date + "_" + anything + ".txt", in the analysis
// dialog's gpdata3/ folder or in the folder "[GP_MIN_SAVE_PATH]" names for
// the main window's loads; such a file may also be kept compressed, its name
// then ending ".txt.zst" (LineSource reads both). Paths are UTF-8.
#include <string>
#include <vector>

// "股票监测列表_" + date + "_1500.txt": a day's file as written at the close.
std::string MonitoringFileName(const std::string& date);
// The ending of a compressed file's name, after the plain name.
inline constexpr const char* kCompressedSuffix = ".zst";

// folder + "gpdata3/股票监测列表_" + date + "_".
std::string MonitoringPathPrefix(const std::string& folder, const std::string& date);

// The value of "[GP_MIN_SAVE_PATH]" in data/config.ini (a GBK path, "\" read
// as "/") + "股票监测列表_" + date + "_". A relative value is taken from the
// current folder.
std::string MinuteSavePathPrefix(const std::string& date);

// Where the recorder keeps a finished day: MinuteSavePathPrefix(date)'s
// folder, MonitoringFileName(date) compressed.
std::string RecordedDayPath(const std::string& date);

// The regular files whose path is pathPrefix, then anything, then ".txt" or
// ".txt.zst", in the order of their names (as a search of the folder returns
// them on the system the files come from). Of a file kept both plain and
// compressed only the compressed one is read: the same day twice would be
// read once and then skipped stock by stock.
std::vector<std::string> FindMonitoringFiles(const std::string& pathPrefix);
