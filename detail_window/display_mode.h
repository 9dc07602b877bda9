#pragma once
// The three display modes of a detail window, their window sizes, the
// double-click cycle, and how the display options of data/opt.ini choose them.
#include <optional>
#include <string>

enum class DisplayMode {
    Standard,  // "标准模式": figures, chart with volume band, order book and money flow
    Compact,   // "紧凑模式": figures and the range chart
    Minimal,   // "最小模式": three rows of figures
};

struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

// Height of the volume band under the chart of the standard mode.
inline constexpr int kVolumeBandHeight = 60;

// The outer size of the window in a mode; an index has no order book.
WindowSize WindowSizeOf(DisplayMode mode, bool index);

// A double-click on the body: compact -> standard -> minimal -> compact.
DisplayMode NextDisplayMode(DisplayMode mode);

// What the display options ask of a window at each reload.
struct ShowChoice {
    // The mode to switch to; none when the options name no mode and are not
    // empty (the window keeps its mode).
    std::optional<DisplayMode> mode;
    bool showChart = false;  // "show_k": the chart picture below the window
    bool topMost = false;    // "show_top"
};

// Looks for the option words as substrings: "show_title", then "show_min",
// then an empty text or "show_standar"; of several modes the last one counts.
ShowChoice ChooseShowOptions(const std::string& options);
