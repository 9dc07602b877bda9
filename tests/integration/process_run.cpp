#include "tests/integration/process_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

ProcessRun RunProcess(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& extraEnvironment,
                      std::chrono::seconds bound) {
    ProcessRun run;
    std::vector<std::string> words = arguments;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = extraEnvironment;
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    for (char** inherited = environ; *inherited != nullptr; ++inherited) envp.push_back(*inherited);
    envp.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return run;
    }
    // Output until the process ends or the bound passes. Programs the run
    // leaves behind may keep the pipe open: the process's end counts.
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    int status = 0;
    bool ended = false;
    bool open = true;
    const auto readSome = [&](int waitMs) {
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (poll(&readable, 1, waitMs) <= 0) return false;
        char block[4096];
        const ssize_t count = read(pipeEnds[0], block, sizeof block);
        if (count <= 0) return open = false;
        run.output.append(block, static_cast<std::size_t>(count));
        return true;
    };
    while (!ended && std::chrono::steady_clock::now() < giveUp) {
        if (open)
            readSome(100);
        else
            poll(nullptr, 0, 100);
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    while (open && readSome(0)) {
    }
    close(pipeEnds[0]);
    if (!ended) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        return run;
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
