/*
 * Keeps the view as its right-hand bar, last_, and a pitch; the first bar shown follows from these
 * and the width. Changes to the bar count, width, zoom or position end in Clamp, which restores
 * the valid range and decides afresh whether the view is at the latest bar.
 */
#include "detail_window/kline_viewport.h"

#include <algorithm>

const std::vector<int>& KlineViewport::Pitches() {
    static const std::vector<int> pitches = {1, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25, 32, 40};
    return pitches;
}

void KlineViewport::SetBarCount(int count) {
    count_ = std::max(0, count);
    // atEnd_ still describes the old count here, so this must come before Clamp.
    if (atEnd_) last_ = count_ - 1;
    Clamp();
}

void KlineViewport::SetWidth(int pixels) {
    width_ = std::max(0, pixels);
    Clamp();
}

void KlineViewport::Zoom(int steps) {
    const std::vector<int>& pitches = Pitches();
    const auto at = std::lower_bound(pitches.begin(), pitches.end(), pitch_) - pitches.begin();
    const auto next =
        std::clamp<std::ptrdiff_t>(at + steps, 0, static_cast<std::ptrdiff_t>(pitches.size()) - 1);
    pitch_ = pitches[static_cast<std::size_t>(next)];
    Clamp();
}

void KlineViewport::Scroll(int bars) {
    last_ += bars;
    atEnd_ = false;
    Clamp();
}

void KlineViewport::Drag(int dx) {
    dragRest_ += dx;
    // At pitch 8 a drag of 20 pixels scrolls two bars back and keeps 4 pixels for the next move.
    const int bars = dragRest_ / pitch_;
    dragRest_ -= bars * pitch_;
    if (bars != 0) Scroll(-bars);
}

void KlineViewport::Home() {
    last_ = 0;
    atEnd_ = false;
    Clamp();
}

void KlineViewport::End() {
    last_ = count_ - 1;
    Clamp();
}

int KlineViewport::Capacity() const {
    return std::max(1, width_ / pitch_);
}

int KlineViewport::First() const {
    return count_ == 0 ? 0 : std::max(0, last_ - Capacity() + 1);
}

void KlineViewport::Clamp() {
    if (count_ == 0) {
        last_ = -1;
        atEnd_ = true;
        return;
    }
    // The first bars fill the view from its left edge; the latest is the furthest right.
    last_ = std::clamp(last_, std::min(count_, Capacity()) - 1, count_ - 1);
    atEnd_ = last_ == count_ - 1;
}
