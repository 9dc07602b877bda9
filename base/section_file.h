#pragma once
// Reader of the key-line settings files: a key such as "[GP_DATA]" on a line of
// its own, its value on the next line that is not a "//" comment. A file is
// read afresh by every SectionFile, so a changed file counts at the next lookup.
#include <string>
#include <vector>

#include "base/line_reader.h"

class SectionFile {
public:
    // As LineReader::Load; a file that cannot be read behaves as an empty one.
    int Load(const std::string& path) { return reader_.Load(path); }
    void SetText(const std::string& text) { reader_.SetText(text); }

    // The trimmed value of key (found in any letter case), or the empty text.
    std::string GetValue(const std::string& key);
    // True when a line equal to key exists, whatever follows it.
    bool HasKey(const std::string& key);
    // Value lines after beginKey up to the line equal to endKey (exact case),
    // the end of the text or `capacity` items; returns how many were stored.
    int GetList(const std::string& beginKey, const std::string& endKey,
                std::vector<std::string>& items, int capacity);

private:
    LineReader reader_;
};

// The two lines that key and its value take in a key-line file (CR LF ends).
std::string KeyLines(const std::string& key, const std::string& value);

// The value of key in data/config.ini under the current folder.
std::string ReadConfigValue(const std::string& key);
