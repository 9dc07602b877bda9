// The demo from end to end, offscreen: scripts/start-demo.sh starts qvmarket,
// qvstart updates from it and starts qvmain, and the window driver plays a
// newcomer in qvmain: a stock added with a limit the market crosses, its
// prices in the row, the alert popup, a detail window with its chart filled.
// When qvmain ends, the script stops the simulator.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>

#include "base/gbk_text.h"
#include "base/text_utils.h"
#include "tests/integration/process_run.h"
#include "tests/support/market_process.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

// An afternoon of the simulator's market: the chart has hours of minutes.
constexpr const char* kMarketClock = "--time '2026-12-16 14:20:00' --speed 1";

// "qvmain prices ok sh600000 ..." lines by program and step: the detail.
std::map<std::string, std::string> PassedSteps(const std::string& report) {
    std::map<std::string, std::string> passed;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string program, step, outcome;
        words >> program >> step >> outcome;
        if (outcome != "ok") continue;
        std::string detail;
        std::getline(words, detail);
        passed[program + " " + step] = TrimAscii(detail);
    }
    return passed;
}

bool PortAnswers(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

TEST(EndToEndTest, TheDemoFromTheUpdateToAFilledDetailWindow) {
    TempFolder home, out;
    const ProcessRun demo = RunProcess(
        {"/bin/bash", QV_SOURCE_DIR "/scripts/start-demo.sh", QV_PROGRAM_DIR, home.Path()},
        {"QT_QPA_PLATFORM=offscreen", "QT_PLUGIN_PATH=" QV_DRIVER_PLUGIN_PATH,
         "QT_QPA_GENERIC_PLUGINS=qvdriver", "QV_DRIVER_OUT=" + out.Path(),
         std::string("QVMARKET_ARGS=") + kMarketClock},
        240s);
    const std::string report = out.Read("report.txt");
    ASSERT_EQ(demo.exitCode, 0) << demo.output << report;

    // Every step of the newcomer passed, in qvmain started by qvstart.
    std::map<std::string, std::string> passed = PassedSteps(report);
    for (const char* step : {"main-window", "add-stock", "prices", "alert", "detail-window",
                             "chart-picture", "display_settings", "analysis_dialog", "stock-hall",
                             "alert-log", "trade-dialog", "holdings", "alert_rules", "done"}) {
        EXPECT_TRUE(passed.contains(std::string("qvmain ") + step)) << step << "\n" << report;
    }
    EXPECT_EQ(passed["qvmain simulated-mark"], "Quovix(主窗口) - 模拟行情");
    const std::string name = passed["qvmain add-stock"];
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(passed["qvmain prices"].rfind("sh600000 " + name + " ", 0), 0u) << report;
    EXPECT_GT(ParseDouble(passed["qvmain prices"].substr(("sh600000 " + name + " ").size())), 1.0);
    EXPECT_EQ(passed["qvmain alert"], name + "(sh600000) 股价提醒");
    EXPECT_EQ(passed["qvmain detail-window"].rfind(name + "(sh600000) ", 0), 0u) << report;
    // The hall lists the whole market; the day's alert log lists the alert.
    EXPECT_GE(ParseInt(passed["qvmain stock-hall"]), 5000) << report;
    EXPECT_EQ(passed["qvmain alert-log"], "1") << report;
    // A trade of 1000 shares at 10 yuan, its fee from the default rates.
    EXPECT_EQ(passed["qvmain trade-dialog"], "5.10") << report;
    EXPECT_EQ(passed["qvmain holdings"], "sh600000 1000") << report;
    EXPECT_EQ(passed["qvmain alert_rules"], "提醒管理") << report;

    // The update chain: the settings page and the market's stock list, whose
    // ZIP-packed copy came with its digest.
    EXPECT_NE(home.Read("data/main.htm").find("[HTML_END]"), std::string::npos);
    TempFolder expected;
    ASSERT_EQ(
        RunProcess({MarketProcess::Program(), "--write-directory", expected / "gpid.dat"}, {}, 60s)
            .exitCode,
        0);
    EXPECT_EQ(home.Read("data/gpid.dat"), expected.Read("gpid.dat"));
    EXPECT_NE(home.Read("gplist.ini").find("sh600000#" + Utf8ToGbk(name) + "#0.00#1.00#"),
              std::string::npos);

    // What the programs asked the simulator for.
    const std::string log = home.Read("qvmarket.log");
    for (const char* request :
         {"/qvstart/main.asp?Ver=201", "/update/gpid.zip", "/list=sh600000", "/hq/minute/sh600000",
          "/api/qt/stock/kline/get?secid=1.600000", "/newchart/daily/n/sh600000.gif"}) {
        EXPECT_NE(log.find(request), std::string::npos) << request;
    }

    // The simulator stopped with qvmain.
    const std::string config = home.Read("data/config.ini");
    const std::size_t port = config.find("http://127.0.0.1:");
    ASSERT_NE(port, std::string::npos);
    EXPECT_FALSE(PortAnswers(ParseInt(config.substr(port + 17))));
}

}  // namespace
