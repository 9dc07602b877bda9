#pragma once
// Starts a program as a child whose standard output is a pipe to the caller.
#include <sys/types.h>

#include <string>
#include <vector>

struct SpawnedChild {
    pid_t pid = -1;     // -1: not started
    int outputFd = -1;  // the read end of its standard output; the caller closes it
};

// Runs arguments[0] with the arguments and this process's environment plus
// extraEnvironment ("NAME=value" each, taking precedence).
SpawnedChild SpawnChild(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& extraEnvironment = {});
