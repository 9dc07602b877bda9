#pragma once
// The day's figures of the followed stocks beyond their quotes, as last
// known: the limit prices, the volume ratio (量比) and the turnover. The
// second quote service sends them with its quotes; with the first they are
// worked out: the limits by the board's rule (LimitPricesOf), the ratio from
// the day's volume per minute traded against the average daily volume of the
// last five days before the quote's day (their volumes kept here by
// DailyVolumeLoader). The first service gives no share count, so no turnover.
// The lists' columns and the alert rules read them here.
//
// Threads: any; one lock guards the table. The listener is called with the
// lock held, on the thread that recorded: it copies and hands over, and never
// calls back into the book.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/quote_service.h"

// 0 where a figure is not known (or, for the limits, where the stock has
// none: an index, a new listing's first days).
struct DayFigures {
    double limitUp = 0, limitDown = 0;
    double volumeRatio = 0;
    double turnover = 0;  // percent of the float traded today
    bool operator==(const DayFigures&) const = default;
};

struct DailyVolume {
    std::string date;   // YYYY-MM-DD
    double volume = 0;  // shares
};

// The average volume of the last five days of days (oldest first) before
// date; fewer days when fewer are kept; 0 with none.
double AverageVolumeBefore(const std::vector<DailyVolume>& days, std::string_view date);

class DayFiguresListener {
public:
    virtual ~DayFiguresListener() = default;
    virtual void DayFiguresChanged(const std::string& code, const DayFigures& figures) = 0;
};

class DayFiguresBook {
public:
    void SetListener(DayFiguresListener* listener);

    // The quotes of an answer in the first service's form, with the second
    // service's figures of the same answer (none from the first): each
    // stock's figures anew, told to the listener.
    void Record(std::string_view lines, const std::vector<ServiceFigures>& figures);
    // The daily volumes of code (oldest first), loaded on date (China): the
    // ratio of its last quote is worked out again.
    void SetDailyVolumes(const std::string& code, std::vector<DailyVolume> days,
                         const std::string& loadedOn);
    // The date the volumes of code were loaded on; "" when never.
    std::string VolumesLoadedOn(const std::string& code) const;

    // The figures of code as last known; none before its first quote.
    std::optional<DayFigures> Of(const std::string& code) const;

private:
    struct Entry {
        bool quoted = false;
        DayFigures figures;
        // What the ratio is worked out from when the service sends none.
        double serviceRatio = 0;
        double volume = 0;
        std::string time, date;
        std::vector<DailyVolume> days;
        std::string loadedOn;
    };
    // With the lock held: whether the ratio changed.
    static bool WorkOutRatio(Entry& entry);
    void Changed(const std::string& code, const DayFigures& figures) const;

    mutable std::mutex lock_;
    DayFiguresListener* listener_ = nullptr;
    std::map<std::string, Entry> entries_;
};
