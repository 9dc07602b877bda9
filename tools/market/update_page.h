#pragma once
// The update server's settings page: the minute-history and money-flow
// address templates, the update list and the "[HTML_END]" marker.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/update_list.h"

// A file given with --publish: TARGET=PATH installs PATH as TARGET (relative to
// the program folder); a bare PATH installs it under its own file name.
struct PublishedFile {
    std::string target;
    std::string path;
};
std::optional<PublishedFile> ParsePublishedFile(std::string_view argument);

// Address templates that point back at the server at base (http://host:port).
std::string MinuteHistoryTemplate(const std::string& base);
std::string MoneyFlowTemplate(const std::string& base);

// The whole page, CR LF lines; entries name their file with "/" separators.
std::string SettingsPage(const std::string& base, const std::vector<UpdateEntry>& entries);
