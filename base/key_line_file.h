#pragma once
// Updates keys of a key-line settings file (a key such as "[NOTIFY]" on a line
// of its own, its value on the next line) without losing the keys of others:
// the options of several parts of the program share data/quovix.ini.
#include <string>
#include <utility>
#include <vector>

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// Sets each key to its value: a key already in the file keeps its place and
// gets the new value, a new key is appended; every other line stays. Written
// whole with CR LF line ends; false when the file could not be written. A value
// must not be empty: the readers skip blank lines and would take the next key
// for it.
bool UpdateKeyLines(const std::string& path, const KeyValues& values);
