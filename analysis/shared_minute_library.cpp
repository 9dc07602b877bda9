#include "analysis/shared_minute_library.h"

SharedMinuteLibrary::SharedMinuteLibrary() : library_(std::make_shared<MinuteLibrary>()) {}

std::shared_ptr<const MinuteLibrary> SharedMinuteLibrary::Current() const {
    std::lock_guard lock(lock_);
    return library_;
}

void SharedMinuteLibrary::Replace(std::shared_ptr<const MinuteLibrary> library) {
    std::lock_guard lock(lock_);
    library_.swap(library);
    // The old library goes when its last reader lets it go, outside the lock.
}
