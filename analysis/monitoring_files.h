#pragma once
// Where the monitoring files of a day lie: files named
// "股票监测列表_" + date + "_" + anything + ".txt", in the analysis dialog's
// gpdata3/ folder or in the folder "[GP_MIN_SAVE_PATH]" names for the main
// window's loads. Paths are UTF-8.
#include <string>
#include <vector>

// folder + "gpdata3/股票监测列表_" + date + "_".
std::string MonitoringPathPrefix(const std::string& folder, const std::string& date);

// The value of "[GP_MIN_SAVE_PATH]" in data/config.ini (a GBK path, "\" read
// as "/") + "股票监测列表_" + date + "_". A relative value is taken from the
// current folder.
std::string MinuteSavePathPrefix(const std::string& date);

// The regular files whose path is pathPrefix, then anything, then ".txt", in
// the order of their names (as a search of the folder returns them on the
// system the files come from).
std::vector<std::string> FindMonitoringFiles(const std::string& pathPrefix);
