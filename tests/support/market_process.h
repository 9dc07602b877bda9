#pragma once
// The market simulator build/qvmarket run as a child process on a free port
// of 127.0.0.1, for tests that talk to it over the network.
#include <sys/types.h>

#include <string>
#include <vector>

class MarketProcess {
public:
    // Starts qvmarket --port 0 with the arguments and reads the port it prints.
    explicit MarketProcess(const std::vector<std::string>& arguments = {});
    // Stops the process (SIGTERM) unless Stop was called.
    ~MarketProcess();
    MarketProcess(const MarketProcess&) = delete;
    MarketProcess& operator=(const MarketProcess&) = delete;

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Sends SIGTERM and waits; the exit status (or -1 when it did not exit normally).
    int Stop();

    // Path of the program.
    static std::string Program();
    // Writes the first count stocks of the market's gpid.dat (seed 3, as the
    // tests use it) to path; false when qvmarket could not write it.
    static bool WriteDirectoryHead(const std::string& path, int count);
    // The same with every step-th stock of the whole gpid.dat from its first
    // (an index leads it), so a day of every board stays small.
    static bool WriteDirectorySample(const std::string& path, int step);

private:
    pid_t pid_ = -1;
    int port_ = -1;
};
