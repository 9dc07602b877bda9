/*
 * Splits a key at its first two '#' marks.
 */
#include "detail_window/detail_key.h"

std::string DetailKeyCode(const std::string& key) {
    // Without a '#' find gives npos, and substr then takes the whole key.
    return key.substr(0, key.find('#'));
}

std::string DetailKeyNote(const std::string& key) {
    const std::size_t first = key.find('#');
    if (first == std::string::npos) return {};
    const std::size_t second = key.find('#', first + 1);
    // For "600000#Name#x" the marks are at 6 and 11, so 4 characters from 7 are taken.
    return key.substr(first + 1,
                      second == std::string::npos ? std::string::npos : second - first - 1);
}
