#pragma once
// The day's minute history of one stock: answer lines of the quote service's
// form, one or more per minute, read into minute slots.
#include <string>

#include "quotes/minute_series.h"

// Each line with an "=" and a ":" goes into the slot labelled by the five
// characters before its last ":" (no clamping: minutes outside trading time
// are dropped), whatever code stands before its "=". A slot that took a line
// has an updateCount above 0. The series' current index is not used.
MinuteSeries ParseMinuteHistory(const std::string& answer);
