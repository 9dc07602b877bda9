#pragma once
// Minute libraries that one thread replaces while others read them: readers
// take the libraries in place and keep them as long as they need them; a
// loader builds new ones aside and puts them in place only when all are
// complete, so no reader ever sees a half-filled one. The process-wide
// libraries of today and yesterday (one day each) and the analysis dialog's
// own (a range of days) are held this way.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "analysis/minute_library.h"

// A day's library and its date (YYYYMMDD).
struct MinuteDay {
    std::string date;
    std::shared_ptr<const MinuteLibrary> library;
};

class SharedMinuteLibrary {
public:
    // Starts with one empty library that is not ready.
    SharedMinuteLibrary();

    // The first day's library in place now; it does not change under the
    // reader. Any thread.
    std::shared_ptr<const MinuteLibrary> Current() const;
    // Every day in place now, in date order. Any thread.
    std::vector<MinuteDay> Days() const;
    // Puts complete libraries in place. Any thread.
    void Replace(std::vector<MinuteDay> days);
    void Replace(std::shared_ptr<const MinuteLibrary> library);

private:
    mutable std::mutex lock_;
    std::vector<MinuteDay> days_;
};
