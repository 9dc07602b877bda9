#pragma once
// The launcher's progress as the window shows it: the worker writes the
// latest status text, range and position (and the end) here, many times a
// second while a file arrives; the window takes the latest values on a short
// timer instead of receiving a call for every block.
#include <mutex>
#include <optional>
#include <string>

#include "launcher/updater.h"

class LatestProgress : public UpdateListener {
public:
    struct State {
        std::string statusText;  // GBK
        int range = 100;
        int position = 0;
        bool finished = false;
    };

    void SetStatusText(const std::string& text) override;
    void SetRange(int total) override;
    void SetPosition(int position) override;
    void UpdateFinished() override;

    // The values when they changed since the last call, else nothing.
    std::optional<State> TakeChanged();

private:
    std::mutex lock_;
    State state_;
    bool changed_ = false;
};
