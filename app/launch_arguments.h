#pragma once
// How qvmain was started: the launcher passes "runmain"; qvmain refuses to run
// without it.
#include <string>
#include <vector>

// True when the first argument that does not begin with "/" or "-" contains
// "runmain" (the program's own name is not among the arguments).
bool StartedByLauncher(const std::vector<std::string>& arguments);
