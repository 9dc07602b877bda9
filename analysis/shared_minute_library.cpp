/*
 * Guards a list of day libraries with one mutex, held just while the list is copied from or
 * swapped, so readers keep what they took while a replacement goes in.
 */
#include "analysis/shared_minute_library.h"

SharedMinuteLibrary::SharedMinuteLibrary() {
    days_.push_back({{}, std::make_shared<MinuteLibrary>()});
}

std::shared_ptr<const MinuteLibrary> SharedMinuteLibrary::Current() const {
    std::lock_guard lock(lock_);
    // Replace accepts an empty list; the fresh library stands in for it.
    return days_.empty() ? std::make_shared<MinuteLibrary>() : days_.front().library;
}

std::vector<MinuteDay> SharedMinuteLibrary::Days() const {
    std::lock_guard lock(lock_);
    return days_;
}

void SharedMinuteLibrary::Replace(std::vector<MinuteDay> days) {
    std::lock_guard lock(lock_);
    days_.swap(days);
    // The old libraries go when their last reader lets them go, outside the lock.
}

void SharedMinuteLibrary::Replace(std::shared_ptr<const MinuteLibrary> library) {
    Replace(std::vector<MinuteDay>{{{}, std::move(library)}});
}
