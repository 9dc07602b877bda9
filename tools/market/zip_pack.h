#pragma once
// A ZIP archive of one deflated entry, written by minizip into memory.
#include <string>
#include <string_view>

// The archive bytes, or "" when minizip fails.
std::string ZipOneEntry(const std::string& entryName, std::string_view content);
