/*
 * Appends records to a day's text file and reads them back. Both kinds of record go through one
 * function, which takes the date in the file name and the time in the line from the same instant,
 * so they agree around midnight. The file is opened and closed for each record, and no state is
 * kept between calls.
 */
#include "quotes/alert_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "base/china_time.h"
#include "base/field_list.h"
#include "base/file_io.h"
#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "base/number_format.h"
#include "base/program_paths.h"

std::string AlertLogPath(const std::string& folder, const std::string& date) {
    return folder + "alerts/提醒记录_" + date + ".txt";
}

namespace {

// The record's fields after its time, at instant, in one write.
bool AppendRecord(const std::string& folder, const std::string& fields, std::time_t instant) {
    const std::tm at = ChinaTime(instant);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", at.tm_hour, at.tm_min, at.tm_sec);
    const std::string line = std::string(time) + "\t" + fields + "\r\n";
    const std::string path = AlertLogPath(folder, ChinaDateText(instant));
    // O_CREAT makes the file but not its folder, so the path is prepared first.
    MakePath(path);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, line);
    // close comes first in the expression so that the descriptor is released even after a failed
    // write; an error from either makes the result false.
    return close(fd) == 0 && written;
}

}  // namespace

bool AppendAlert(const std::string& folder, const AlertEvent& event, std::time_t instant) {
    return AppendRecord(folder,
                        event.code + "\t" + event.name + "\t" + FormatFixed(event.price, 2) + "\t" +
                            AlertLimitText(event),
                        instant);
}

bool AppendSourceChange(const std::string& folder, QuoteSource source, std::time_t instant) {
    // The empty code and price keep their TABs, so the line still has the five fields that
    // ReadAlertLog asks for.
    return AppendRecord(folder, "\t" + Gbk("行情源切换") + "\t\t" + QuoteSourceText(source),
                        instant);
}

std::vector<AlertRecord> ReadAlertLog(const std::string& folder, const std::string& date) {
    std::vector<AlertRecord> records;
    LineReader reader;
    if (reader.Load(AlertLogPath(folder, date)) != 0) return records;
    FieldList fields;
    std::string line;
    while (reader.NextRawLine(line) == 0) {
        if (fields.Split(line, '\t') != 5) continue;
        records.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return records;
}
