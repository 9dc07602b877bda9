#pragma once
// A program or script run to its end by a test, with more environment.
#include <chrono>
#include <string>
#include <vector>

struct ProcessRun {
    int exitCode = -1;   // -1: killed, or not ended within the bound
    std::string output;  // what it wrote to standard output
};

// Runs arguments[0] with the arguments and the environment plus extra
// ("NAME=value" each); kills it when it runs longer than bound.
ProcessRun RunProcess(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment, std::chrono::seconds bound);
