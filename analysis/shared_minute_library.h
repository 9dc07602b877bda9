#pragma once
// A minute library that one thread replaces while others read it: readers
// take the current library and keep it as long as they need it; a loader
// builds a new library aside and puts it in place only when it is complete,
// so no reader ever sees a half-filled one. The process-wide libraries of
// today and yesterday, and the analysis dialog's own, are held this way.
#include <memory>
#include <mutex>

#include "analysis/minute_library.h"

class SharedMinuteLibrary {
public:
    // Starts with an empty library that is not ready.
    SharedMinuteLibrary();

    // The library in place now; it does not change under the reader. Any thread.
    std::shared_ptr<const MinuteLibrary> Current() const;
    // Puts a complete library in place. Any thread.
    void Replace(std::shared_ptr<const MinuteLibrary> library);

private:
    mutable std::mutex lock_;
    std::shared_ptr<const MinuteLibrary> library_;
};
