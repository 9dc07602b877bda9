/*
 * Takes a watch entry's text apart by field position, splitting it afresh at each call; nothing is
 * kept between calls.
 */
#include "quotes/watch_entry.h"

#include "base/field_list.h"
#include "base/text_utils.h"

std::string EntryCode(const std::string& entry) {
    const std::size_t hash = entry.find('#');
    return hash != std::string::npos && hash > 0 ? entry.substr(0, hash) : entry;
}

std::string EntryName(const std::string& entry) {
    FieldList fields;
    fields.Split(entry, '#');
    return fields[1];
}

WatchLimits LimitsOf(const std::string& entry) {
    FieldList fields;
    fields.Split(entry, '#');
    return {ParseDouble(fields[2]), ParseDouble(fields[3])};
}

std::string WithoutLimits(const std::string& entry) {
    FieldList fields;
    fields.Split(entry, '#');
    // No "#" is added at the end: sh600000#name#5.00#6.00# becomes sh600000#name.
    return fields[0] + "#" + fields[1];
}
