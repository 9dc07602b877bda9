/*
 * Runs a child process, collects what its pipe delivers and waits for its end within a time bound.
 * RunProcess alternates between short reads and a non-blocking waitpid, then drains the pipe and
 * decodes the status. A child still running at the bound gets SIGTERM and is waited for.
 */
#include "tests/integration/process_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/spawn_child.h"

ProcessRun RunProcess(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment,
                      std::chrono::seconds bound) {
    ProcessRun run;
    const SpawnedChild child = SpawnChild(arguments, extraEnvironment);
    if (child.pid < 0) return run;
    const pid_t pid = child.pid;
    const int output = child.outputFd;
    // Output until the process ends or the bound passes. Programs the run
    // leaves behind may keep the pipe open: the process's end counts.
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    int status = 0;
    bool ended = false;
    bool open = true;
    const auto readSome = [&](int waitMs) {
        pollfd readable{output, POLLIN, 0};
        if (poll(&readable, 1, waitMs) <= 0) return false;
        char block[4096];
        const ssize_t count = read(output, block, sizeof block);
        if (count <= 0) return open = false;
        run.output.append(block, static_cast<std::size_t>(count));
        return true;
    };
    while (!ended && std::chrono::steady_clock::now() < giveUp) {
        // Once the pipe has reached its end, poll on it would return at once and the loop would
        // spin, so it just sleeps 100 ms.
        if (open)
            readSome(100);
        else
            poll(nullptr, 0, 100);
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    // Fetches what was written just before the end, without waiting for more.
    while (open && readSome(0)) {
    }
    close(output);
    if (!ended) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        return run;
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
