#pragma once
// How the windows above the detail window reach it, and how it reaches back:
// the lists that open detail windows (the stock hall, the analysis dialog) are
// its openers and move through their entries on the window's mouse wheel; the
// application's detail-window service opens the windows. Keys and entries are
// GBK texts: a stock code, optionally followed by "#" and more.
#include <string>

class DetailOpener {
public:
    virtual ~DetailOpener() = default;
    // Moves the opener's selection one entry up (wheel > 0) or down (wheel <
    // 0) and returns the new entry's text, the window's next key. At the first
    // or last entry the opener tells the user so and returns "".
    virtual std::string MoveInList(int wheel) = 0;
    // True for an opener whose windows are always new ones (the analysis
    // dialog), even when a window is open for the code.
    virtual bool AlwaysOpensNewWindow() const { return false; }
};

class DetailWindowService {
public:
    virtual ~DetailWindowService() = default;
    // Opens the detail window of key. A window already open for the key's
    // code is raised instead, unless the opener always opens new windows.
    virtual void OpenDetailWindow(const std::string& key, DetailOpener* opener) = 0;
    // Opens (or raises) the detail window of key, as OpenDetailWindow does,
    // and shows its drawn K-line chart.
    virtual void OpenKlineWindow(const std::string& key, DetailOpener* opener) = 0;
};
