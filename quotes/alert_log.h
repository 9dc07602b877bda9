#pragma once
// Every alert of a day, one line each, appended to the day's file
// "alerts/提醒记录_<date>.txt" under the working folder (China date): time,
// code, name, price and the limit reached, separated by TABs; GBK, CR LF. A
// line goes out in one write, so a crash loses at most the line being
// written, never the lines before it.
#include <ctime>
#include <string>
#include <vector>

#include "quotes/alert_event.h"
#include "quotes/quote_service.h"

struct AlertRecord {
    std::string time;  // HH:MM:SS, China time
    std::string code;
    std::string name;   // GBK
    std::string price;  // "%.2f"
    std::string limit;  // AlertLimitText, GBK
    bool operator==(const AlertRecord&) const = default;
};

// folder ends with "/"; date is "%04d%02d%02d".
std::string AlertLogPath(const std::string& folder, const std::string& date);

// Appends the event at instant to the file of its China date; false when it
// could not be written.
bool AppendAlert(const std::string& folder, const AlertEvent& event, std::time_t instant);
// Notes in the same file that the prices come from source from instant on:
// a record with no code or price, named "行情源切换", whose limit field says
// QuoteSourceText.
bool AppendSourceChange(const std::string& folder, QuoteSource source, std::time_t instant);

// The day's records in their order; none for a missing file. Lines that are
// not records are skipped.
std::vector<AlertRecord> ReadAlertLog(const std::string& folder, const std::string& date);
