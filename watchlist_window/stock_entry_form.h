#pragma once
// The rules behind the add/modify dialog and the main window's code box, on
// GBK texts as typed.
#include <string>

class StockDirectory;

// What the name box does after an edit of the code box.
struct CodeBoxLookup {
    // Six characters that are not all digits: the code message, and the name
    // box keeps its text.
    bool badCode = false;
    std::string name;  // the name box's new text otherwise
};

// Six digits: the directory's name or "无数据"; more than five characters
// otherwise: the name found for the text as typed, or "无数据"; five or fewer:
// the empty text.
CodeBoxLookup LookUpCodeBox(const std::string& code, const StockDirectory& directory);

// The code box of the add mode: the last six characters of an eight-character
// code, any other text as it is.
std::string PrefillCode(const std::string& code);

// OK of the dialog: code#name#lower#upper# with the limits as "%.2f". A code of
// six digits gets "sh" or "sz" and the directory's name ("股票名称" when it has
// none); eight characters are taken as typed with the name box's text (or
// "股票名称"). False for any other code: the code message, the dialog stays.
bool BuildWatchEntry(const std::string& code, const std::string& nameBox, const std::string& lower,
                     const std::string& upper, const StockDirectory& directory, std::string& entry);

// The code box of the main window: six or eight characters of digits and the
// letters s, h, z in any case; six digits get "sh" or "sz". False for
// anything else (the code message).
bool CodeToOpen(const std::string& text, std::string& code);
