/*
 * Holds the fixed tables and rules behind a window's display mode: its size, its successor on a
 * double-click and the choice made from the option text.
 */
#include "detail_window/display_mode.h"

#include "base/display_settings.h"

WindowSize WindowSizeOf(DisplayMode mode, bool index) {
    switch (mode) {
        case DisplayMode::Standard:
            // 249 and the 60 of the volume band make 309 pixels.
            return {index ? 493 : 638, 249 + kVolumeBandHeight};
        case DisplayMode::Compact:
            return {518, 169};
        case DisplayMode::Minimal:
            return {268, 72};
    }
    return {};
}

DisplayMode NextDisplayMode(DisplayMode mode) {
    switch (mode) {
        case DisplayMode::Compact:
            return DisplayMode::Standard;
        case DisplayMode::Standard:
            return DisplayMode::Minimal;
        case DisplayMode::Minimal:
            return DisplayMode::Compact;
    }
    return DisplayMode::Standard;
}

ShowChoice ChooseShowOptions(const std::string& options) {
    ShowChoice choice;
    if (HasShowOption(options, "show_title")) choice.mode = DisplayMode::Minimal;
    if (HasShowOption(options, "show_min")) choice.mode = DisplayMode::Compact;
    if (options.empty() || HasShowOption(options, "show_standar"))
        choice.mode = DisplayMode::Standard;
    // Both flags are set from the text on each call, whatever the mode, so a word that has gone
    // turns its flag off.
    choice.showChart = HasShowOption(options, "show_k");
    choice.topMost = HasShowOption(options, "show_top");
    return choice;
}
