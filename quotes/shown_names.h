#pragma once
// Stock names as the look shows them: the name itself, or in the discreet
// look (see figure_colour.h) the short alias the user gave the stock, else the
// pinyin initials of its name, so a glance at the screen tells no onlooker
// which stock it is.
//
// The aliases are kept beside gplist.ini in a file of their own,
// "gplist_alias.ini": one stock a line, code#alias# (GBK, CR LF), written
// whole; read tolerantly (a line without a code or an alias is skipped). GUI
// thread only.
#include <map>
#include <string>

class StockAliases {
public:
    // At most this many bytes of GBK (eight Chinese characters).
    static constexpr std::size_t kMaxBytes = 16;

    explicit StockAliases(std::string path = "gplist_alias.ini") : path_(std::move(path)) {}

    // Replaces the aliases by the file's; a missing file gives none.
    void Load();
    // "" when the stock has none.
    std::string Of(const std::string& code) const;
    // Sets (trimmed, without "#", cut to kMaxBytes at a character) or, with an
    // empty alias, drops the stock's alias, and saves when it changed; false
    // when the file could not be written.
    bool Set(const std::string& code, const std::string& alias);

private:
    std::string path_;
    std::map<std::string, std::string> aliases_;  // by lower-case code
};

// The program's aliases, which ShownName reads.
StockAliases& ProgramAliases();

// name (GBK) of the stock of code as the look shows it.
std::string ShownName(const std::string& code, const std::string& name);
