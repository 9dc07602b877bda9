/*
 * Each setter overwrites its field and raises one shared flag under the lock, so many writes
 * between two polls arrive as one state.
 */
#include "launcher/latest_progress.h"

void LatestProgress::SetStatusText(const std::string& text) {
    std::lock_guard guard(lock_);
    state_.statusText = text;
    changed_ = true;
}

void LatestProgress::SetRange(int total) {
    std::lock_guard guard(lock_);
    state_.range = total;
    changed_ = true;
}

void LatestProgress::SetPosition(int position) {
    std::lock_guard guard(lock_);
    state_.position = position;
    changed_ = true;
}

void LatestProgress::UpdateFinished() {
    std::lock_guard guard(lock_);
    state_.finished = true;
    changed_ = true;
}

std::optional<LatestProgress::State> LatestProgress::TakeChanged() {
    std::lock_guard guard(lock_);
    if (!changed_) return std::nullopt;
    // Cleared under the same lock as the copy, so a later write raises it again.
    changed_ = false;
    return state_;
}
