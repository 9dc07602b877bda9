#pragma once
// The ticker window "小窗": the stocks it shows, its place and size, and how
// it shows them. Kept in a file of its own, data/ticker.ini, in the key-line
// form of the other settings files (CR LF), written whole; read tolerantly: a
// missing file or key gives the default, a place that is not four numbers
// with a size gives none.
#include <optional>
#include <string>
#include <vector>

#include "base/display_settings.h"

struct TickerOptions {
    std::vector<std::string> codes;   // "[CODES]": lower case, comma-separated, each once
    std::optional<WindowRect> place;  // "[RECT]": left,top,right,bottom; none: not placed yet
    bool cycle = false;               // "[CYCLE]": one line, cycling through the stocks
    bool clickThrough = false;        // "[CLICK_THROUGH]": clicks go to the window below
    bool open = false;                // "[OPEN]": shown when the program starts
    bool operator==(const TickerOptions&) const = default;
};

TickerOptions ReadTickerOptions();
// false when the file could not be written (it stays as it was).
bool WriteTickerOptions(const TickerOptions& options);

// The code goes in when it is not there, else out; true when it went in.
bool ToggleTickerCode(TickerOptions& options, const std::string& code);
