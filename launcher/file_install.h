#pragma once
// Installs a checked file over its target: the content is written to a new
// file beside the target and renamed over it, so an interrupted update never
// leaves a half-written target, and a running program keeps its old file.
#include <string>

// Copies source to target that way. An existing target keeps its permission
// bits (an updated program stays executable); a new one gets 0644; either
// takes the execute bits of source (the extracted entry of an archive gives
// it the mode the archive recorded). False, with the target untouched and
// nothing left beside it, on any failure.
bool InstallFile(const std::string& source, const std::string& target);
