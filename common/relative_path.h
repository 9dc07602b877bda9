#pragma once
// Paths that come from outside (archive entry names, the update list) are
// taken only when they stay below the folder they are meant for.
#include <string_view>

// False for an empty path, an absolute one ("/" or "\" first), one with a
// drive ("C:") and one with a ".." step; "/" and "\" both separate steps.
bool IsSafeRelativePath(std::string_view path);
