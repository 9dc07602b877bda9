#pragma once
// The text a detail window is opened for: a stock code, optionally followed by
// "#" and more text (a watchlist entry, or a typed code and "#打开股票").
#include <string>

// Everything before the first "#" (the whole key when it has none).
std::string DetailKeyCode(const std::string& key);
// The text between the first and the second "#" (a name, or "打开股票"); empty
// when the key has no "#".
std::string DetailKeyNote(const std::string& key);
