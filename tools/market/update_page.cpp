/*
 * Reads the TARGET=PATH arguments of published files and puts together the settings page. The page
 * is plain concatenation around bracketed section markers, with the two address templates first
 * and the update list after them.
 */
#include "tools/market/update_page.h"

#include <filesystem>

std::optional<PublishedFile> ParsePublishedFile(std::string_view argument) {
    PublishedFile file;
    // The first "=" splits, so "a=b=c" gives target "a" and path "b=c"; a bare path that contains
    // "=" is split as well.
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        file.path = argument;
        file.target = std::filesystem::path(file.path).filename().string();
    } else {
        file.target = argument.substr(0, equals);
        file.path = argument.substr(equals + 1);
    }
    // The list's fields are separated by white space, and the launcher refuses
    // paths that leave its folder: such targets could never be installed.
    const std::filesystem::path target(file.target);
    if (file.target.empty() || file.path.empty() || target.is_absolute() ||
        file.target.find_first_of(" \t\r\n") != std::string::npos)
        return std::nullopt;
    // Compares whole path components: "a/../b" is refused, while "a..b" passes as an ordinary
    // name.
    for (const auto& part : target) {
        if (part == "..") return std::nullopt;
    }
    return file;
}

// Only the base is filled in here; the ***...*** placeholders stay in the text, in this template
// and the next.
std::string MinuteHistoryTemplate(const std::string& base) {
    return base + "/hq/minute/***ID***";
}

std::string MoneyFlowTemplate(const std::string& base) {
    return base + "/moneyflow/***S_ID***.html?code=***ID***&tm=***TM***";
}

std::string SettingsPage(const std::string& base, const std::vector<UpdateEntry>& entries) {
    std::string page =
        "<html>\r\n<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
        "<title>Quovix</title></head>\r\n<body>\r\n"
        "[GP_DATA]\r\n" +
        MinuteHistoryTemplate(base) +
        "\r\n"
        "[GP_MONEY_DATA]\r\n" +
        MoneyFlowTemplate(base) +
        "\r\n"
        "[FILE_LIST_BEGIN]\r\n"
        "// digest  file  address\r\n";
    // Single spaces separate the three fields, so none of them may contain white space.
    for (const UpdateEntry& entry : entries)
        page += entry.digest + ' ' + entry.path + ' ' + entry.address + "\r\n";
    page += "[FILE_LIST_END]\r\n[HTML_END]\r\n</body>\r\n</html>\r\n";
    return page;
}
