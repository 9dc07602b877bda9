#pragma once
// Where a damaged file is kept when it is moved or copied aside, so that a
// fresh one can take its place and nothing the user had is lost.
#include <ctime>
#include <string>

// "<stem>_damaged_YYYYMMDD_HHMMSS<extension>" beside path (China time), "_2",
// "_3", ... added while such a file, or a database journal of it ("-wal"),
// exists.
std::string MovedAsideName(const std::string& path, std::time_t now);
