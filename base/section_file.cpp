/*
 * Looks up keys and lists in a text. Each lookup rewinds the reader and searches from the top, so
 * the order of calls does not matter and the first matching key wins.
 */
#include "base/section_file.h"

std::string SectionFile::GetValue(const std::string& key) {
    reader_.Rewind();
    if (reader_.FindLine(key) != 0) return {};
    std::string value;
    // The next line that is no comment is taken whatever it holds, even if it is another key.
    if (reader_.NextValueLine(value) != 0) return {};
    return value;
}

bool SectionFile::HasKey(const std::string& key) {
    reader_.Rewind();
    return reader_.FindLine(key) == 0;
}

int SectionFile::GetList(const std::string& beginKey, const std::string& endKey,
                         std::vector<std::string>& items, int capacity) {
    items.clear();
    reader_.Rewind();
    if (reader_.FindLine(beginKey) != 0) return 0;
    std::string line;
    while (static_cast<int>(items.size()) < capacity && reader_.NextValueLine(line) == 0) {
        // The end key is tested before storing, so it never becomes an item.
        if (line == endKey) break;
        items.push_back(line);
    }
    return static_cast<int>(items.size());
}

std::string ReadConfigValue(const std::string& key) {
    SectionFile file;
    file.Load("data/config.ini");
    return file.GetValue(key);
}

std::string KeyLines(const std::string& key, const std::string& value) {
    return key + "\r\n" + value + "\r\n";
}
