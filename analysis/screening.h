#pragma once
// What a screening of the analysis dialog finds: per kept stock a line of the
// result text and the items of the dialog's two lists. Texts are GBK.
#include <string>
#include <vector>

#include "base/line_reader.h"

struct ScreeningPick {
    std::string resultLine;  // a line of the result text, without its CR LF
    std::string logItem;     // an item of the list of results and messages
    std::string stockItem;   // an item of the list of stocks; "" for none
};

struct Screening {
    std::vector<ScreeningPick> picks;

    // Every pick's result line followed by CR LF.
    std::string ResultText() const;
};

// Where the screenings that stop early stop.
inline constexpr std::size_t kScreeningLimit = 600;

// The six digits of a code ("sh600000" gives "600000").
std::string SixDigits(const std::string& code);
// The test most screenings share: the six digits begin with 3 (ChiNext).
bool IsChiNextCode(const std::string& code);

// The records of a file's lines that parse(line, record) takes, in file
// order; a missing file gives none.
template <typename Record, typename Parse>
std::vector<Record> ReadRecords(const std::string& path, Parse parse) {
    std::vector<Record> records;
    LineReader reader;
    reader.Load(path);
    std::string line;
    Record record;
    while (reader.NextRawLine(line) == 0) {
        if (parse(line, record)) records.push_back(record);
    }
    return records;
}
