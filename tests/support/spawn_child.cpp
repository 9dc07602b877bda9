/*
 * Starts a program with its standard output on a pipe and returns its pid with the read end. The
 * caller then owns both: it has to close the descriptor and wait for the process, as MarketProcess
 * does.
 */
#include "tests/support/spawn_child.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

SpawnedChild SpawnChild(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& extraEnvironment) {
    // The argument array needs writable char pointers, hence the copy; words must not change once
    // argv points into it.
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Extra variables go first, so a lookup that takes the first match finds them before an
    // inherited one of the same name.
    std::vector<std::string> variables = extraEnvironment;
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    for (char** inherited = environ; *inherited != nullptr; ++inherited) envp.push_back(*inherited);
    envp.push_back(nullptr);

    // Close-on-exec: children spawned at the same time by other threads never
    // hold this pipe open; the dup2 onto standard output clears the flag.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    SpawnedChild child;
    const int spawned =
        posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held the write end, a read would never see the end of the output, even
    // after the child exits.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return {};
    }
    child.outputFd = pipeEnds[0];
    return child;
}
