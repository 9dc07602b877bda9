#pragma once
// The step of a detail window's mouse wheel through its opener's list (the
// stock hall, the analysis dialog): one rule for every opener, so each stops
// at its ends with the same words.
#include <string>

// Where the wheel moves the selection of a list of rowCount rows: one row up
// for wheel > 0, down for wheel < 0, the same row for 0. At either end, or
// without a selection (selected < 0), there is no row.
struct WheelStep {
    enum class Stop { kMoved, kNoSelection, kAtFirst, kAtLast };
    Stop stop = Stop::kNoSelection;
    int row = -1;
};
WheelStep StepInList(int selected, int rowCount, int wheel);

// What the opener tells the user when the wheel stops: "己到第一个" or
// "己到最后一个" (UTF-8); empty when it moved or nothing was selected.
std::string WheelStopMessage(WheelStep::Stop stop);
