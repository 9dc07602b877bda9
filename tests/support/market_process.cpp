#include "tests/support/market_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

std::string MarketProcess::Program() {
    return QV_MARKET_PROGRAM;
}

MarketProcess::MarketProcess(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{Program(), "--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        pid_ = -1;
        close(pipeEnds[0]);
        return;
    }
    // The first line is "qvmarket listening on http://127.0.0.1:PORT".
    std::string line;
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') line += c;
    close(pipeEnds[0]);
    const std::size_t colon = line.rfind(':');
    if (line.starts_with("qvmarket listening on http://127.0.0.1:") && colon != std::string::npos)
        port_ = std::atoi(line.c_str() + colon + 1);
}

MarketProcess::~MarketProcess() {
    Stop();
}

int MarketProcess::Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    const pid_t waited = waitpid(pid_, &status, 0);
    pid_ = -1;
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
