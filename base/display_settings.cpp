/*
 * Keeps the display options and the main window's rectangle in two files and works out where a
 * window may lie. The paths are relative, so the working folder must be set before any read or
 * write. The placement functions only calculate and touch neither file.
 */
#include "base/display_settings.h"

#include <algorithm>
#include <cstdio>

#include "base/atomic_file.h"
#include "base/section_file.h"
#include "base/settings_keys.h"

namespace {

constexpr char kOptionsPath[] = "data/opt.ini";
constexpr char kPlacementPath[] = "data/genconfig.ini";

}  // namespace

std::string ReadShowOptions() {
    SectionFile file;
    file.Load(kOptionsPath);
    return file.GetValue(kDisplayOptionsKey);
}

bool HasShowOption(const std::string& options, const std::string& word) {
    // A plain search is enough because none of the option words is part of another.
    return options.find(word) != std::string::npos;
}

std::string JoinShowOptions(const std::array<bool, kShowOptionWords.size()>& on) {
    std::string options;
    for (std::size_t i = 0; i < kShowOptionWords.size(); ++i) {
        // With only show_min and show_top on, the text is "show_min|show_top|".
        if (on[i]) options += std::string(kShowOptionWords[i]) + "|";
    }
    return options;
}

void WriteShowOptions(const std::string& options) {
    WriteFileAtomically(kOptionsPath, KeyLines(kDisplayOptionsKey, options));
}

WindowRect ReadWindowRect() {
    SectionFile file;
    file.Load(kPlacementPath);
    const std::string value = file.GetValue(kWindowRectKey);
    WindowRect rect;
    if (std::sscanf(value.c_str(), "%d,%d,%d,%d", &rect.left, &rect.top, &rect.right,
                    &rect.bottom) != 4) {
        // sscanf may have filled some fields already, as "5,6" sets left and top, so a fresh
        // rectangle is returned.
        return WindowRect{};
    }
    return rect;
}

void WriteWindowRect(const WindowRect& rect) {
    char line[96];
    std::snprintf(line, sizeof line, "%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
    WriteFileAtomically(kPlacementPath, KeyLines(kWindowRectKey, line));
}

WindowRect PlaceMainWindow(const WindowRect& saved, const WindowRect& screen) {
    if (saved.left < -15 || saved.top < -15 || saved.Width() < 400 || saved.Height() < 300 ||
        saved.bottom > screen.bottom) {
        // A 1920 by 1080 screen at the origin gives (0, 0, 1905, 1041).
        return {screen.left, screen.top, screen.right - 15, screen.bottom - 39};
    }
    return saved;
}

WindowRect FitIntoArea(const WindowRect& client, const FrameMargins& frame,
                       const WindowRect& area) {
    // The size is limited first, so the upper bounds of the clamps below cannot fall under the
    // lower ones. In an area from 0 to 1000, a client from 300 to 1250 with 5-pixel borders is 960
    // wide framed; its left edge moves from 295 to 40, and the client becomes 45 to 995.
    const int width = std::min(client.Width() + frame.left + frame.right, area.Width());
    const int height = std::min(client.Height() + frame.top + frame.bottom, area.Height());
    const int left = std::clamp(client.left - frame.left, area.left, area.right - width);
    const int top = std::clamp(client.top - frame.top, area.top, area.bottom - height);
    return {left + frame.left, top + frame.top, left + width - frame.right,
            top + height - frame.bottom};
}
