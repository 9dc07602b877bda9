#pragma once
// Which bars a K-line chart shows and how wide each is, as trading terminals
// move through them: zoom in and out on the mouse wheel and the up and down
// keys (the right edge stays), scroll by dragging and with the left and right
// keys, Home to the first bars, End to the latest. A chart opens at its
// latest bars; new bars keep the right edge on the latest one while it is shown.
#include <vector>

class KlineViewport {
public:
    // Pixels per bar, narrowest first.
    static const std::vector<int>& Pitches();
    static constexpr int kDefaultPitch = 8;

    // A new bar count; the view stays at the latest bar when it was there.
    void SetBarCount(int count);
    // The plot's width in pixels, which decides how many bars fit.
    void SetWidth(int pixels);

    void Zoom(int steps);   // > 0: wider bars, fewer of them
    void Scroll(int bars);  // > 0: later bars
    // A drag by dx pixels: dragging right brings earlier bars in.
    void Drag(int dx);
    void Home();
    void End();

    int Pitch() const { return pitch_; }
    // How many bars fit in the width.
    int Capacity() const;
    // The bars shown: first .. last (last < first when there are none).
    int First() const;
    int Last() const { return count_ == 0 ? -1 : last_; }
    int Count() const { return count_; }

private:
    void Clamp();

    int count_ = 0;
    int width_ = 0;
    int pitch_ = kDefaultPitch;
    int last_ = -1;
    bool atEnd_ = true;
    int dragRest_ = 0;  // pixels of a drag that have not yet made a whole bar
};
