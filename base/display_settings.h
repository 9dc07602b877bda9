#pragma once
// The two small settings files under data/ of the working folder:
// opt.ini, the display options of the detail windows, and genconfig.ini, the
// main window's rectangle. Both are written whole, then renamed into place; a
// file that cannot be written is left as it was, without a message.
#include <array>
#include <string>

// Option words in the order they are written: the display modes "最小模式",
// "紧凑模式" and "标准模式", then the chart-picture window and the stay-on-top
// options of a detail window.
inline constexpr std::array<const char*, 5> kShowOptionWords = {
    "show_title", "show_min", "show_standar", "show_k", "show_top"};

// The value of "[SHOW]" in data/opt.ini; empty when the file or key is missing.
std::string ReadShowOptions();
// An option is on when its word occurs anywhere in the options text.
bool HasShowOption(const std::string& options, const std::string& word);
// Each word whose flag is set, followed by "|", in the order of kShowOptionWords.
std::string JoinShowOptions(const std::array<bool, kShowOptionWords.size()>& on);
void WriteShowOptions(const std::string& options);

// Screen pixels: right and bottom are the edges just outside the window.
struct WindowRect {
    int left = 0, top = 0, right = 1, bottom = 1;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const WindowRect&) const = default;
};

// "[RECT]" of data/genconfig.ini as "%d,%d,%d,%d"; (0, 0, 1, 1) when it is
// missing or does not hold four numbers.
WindowRect ReadWindowRect();
void WriteWindowRect(const WindowRect& rect);

// Where the main window opens: the saved rectangle, unless it lies off the
// top or left by more than 15 pixels, is narrower than 400 or lower than 300
// pixels, or reaches below the screen; then the screen with its right side
// 15 and its bottom 39 pixels in.
WindowRect PlaceMainWindow(const WindowRect& saved, const WindowRect& screen);

// The widths of a window's frame (title bar and borders) around its client
// rectangle.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The client rectangle moved, and shrunk where it must be, so that with its
// frame it lies inside area (the screen's available area, without panels):
// a window taller or wider than the area loses the difference, then one that
// reaches past an edge moves back inside. A rectangle that fits stays.
WindowRect FitIntoArea(const WindowRect& client, const FrameMargins& frame, const WindowRect& area);
