/*
 * Runs the market simulator as a child process and learns its port from the first line it prints.
 * The same program, run to its end through the shell, also writes the stock directory that the two
 * static writers thin out for tests. A failed spawn leaves pid_ at -1, so Stop and the destructor
 * then have no process to signal.
 */
#include "tests/support/market_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "tests/support/spawn_child.h"

std::string MarketProcess::Program() {
    return QV_MARKET_PROGRAM;
}

namespace {

// Every step-th line of the market's gpid.dat, up to count of them.
bool WriteDirectoryLines(const std::string& path, int step, int count) {
    const std::string whole = path + ".whole";
    if (std::system((MarketProcess::Program() + " --seed 3 --write-directory " + whole).c_str()) !=
        0)
        return false;
    std::ifstream in(whole, std::ios::binary);
    std::string text, line;
    for (int i = 0, kept = 0; kept < count && std::getline(in, line); ++i) {
        if (i % step != 0) continue;
        text += line + "\n";
        ++kept;
    }
    std::remove(whole.c_str());
    return static_cast<bool>(std::ofstream(path, std::ios::binary) << text);
}

}  // namespace

bool MarketProcess::WriteDirectoryHead(const std::string& path, int count) {
    return WriteDirectoryLines(path, 1, count);
}

bool MarketProcess::WriteDirectorySample(const std::string& path, int step) {
    // The largest int stands for no limit, so the end of the file ends the copy.
    return WriteDirectoryLines(path, step, std::numeric_limits<int>::max());
}

MarketProcess::MarketProcess(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{Program(), "--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const SpawnedChild child = SpawnChild(words);
    if (child.pid < 0) return;
    pid_ = child.pid;
    // The first line is "qvmarket listening on http://127.0.0.1:PORT".
    std::string line;
    // Reading byte by byte stops right at the newline; a child that exits without printing ends
    // the loop too, and port_ stays -1.
    char c = 0;
    while (read(child.outputFd, &c, 1) == 1 && c != '\n') line += c;
    close(child.outputFd);
    // The last colon, because the first one belongs to "http:".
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
    // A second Stop, such as the destructor's, now returns -1 instead of signalling a pid the
    // system may have given to another process.
    pid_ = -1;
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
