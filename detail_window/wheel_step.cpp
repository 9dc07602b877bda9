/*
 * Turns one wheel turn into the neighbouring row of a list, or into the reason there is none, and
 * gives the words for the two ends.
 */
#include "detail_window/wheel_step.h"

WheelStep StepInList(int selected, int rowCount, int wheel) {
    if (selected < 0) return {};
    const int row = wheel > 0 ? selected - 1 : (wheel < 0 ? selected + 1 : selected);
    if (row < 0) return {WheelStep::Stop::kAtFirst, -1};
    // Of 5 rows, selected 4 and a downward turn give row 5, past the last index 4.
    if (row >= rowCount) return {WheelStep::Stop::kAtLast, -1};
    return {WheelStep::Stop::kMoved, row};
}

std::string WheelStopMessage(WheelStep::Stop stop) {
    switch (stop) {
        case WheelStep::Stop::kAtFirst:
            return "己到第一个";
        case WheelStep::Stop::kAtLast:
            return "己到最后一个";
        case WheelStep::Stop::kMoved:
        case WheelStep::Stop::kNoSelection:
            break;
    }
    return {};
}
