// The probe by which ./run.sh chooses live prices or the demo.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/service_settings.h"
#include "tests/integration/process_run.h"
#include "tests/support/market_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_http_server.h"

namespace {

using namespace std::chrono_literals;

// Runs the shell probe as a child process against a fake market, a server that answers without
// quotes and a port with no listener. Each case writes its own data/config.ini, then compares the
// exit code, 0 for live prices and 1 otherwise, and the start of the printed line. The last part
// leaves settings out to see which defaults the script falls back to.
TEST(QuoteProbeTest, LiveOnlyWhenTheServiceAnswersWithQuotes) {
    MarketProcess market({"--require-referer"});
    ASSERT_TRUE(market.Started());
    TestHttpServer refusing;
    refusing.Serve("/list=sh000001", "var hq_str_sys_auth=\"FAILED\";\n");
    const struct {
        const char* what;
        std::string config;
        int exitCode;
        std::string says;
    } cases[] = {
        {"the service with its Referer", "[QUOTE_SERVICE]\r\n" + market.Base() + "/\r\n", 0,
         "The quote service " + market.Base() + " answers: live prices\n"},
        {"no Referer", "[QUOTE_SERVICE]\r\n" + market.Base() + "\r\n[QUOTE_REFERER]\r\n\r\n", 1,
         "The quote service " + market.Base() + " answered HTTP 403\n"},
        {"a refusal", "[QUOTE_SERVICE]\r\n" + refusing.Url("") + "\r\n", 1,
         "The quote service " + refusing.Url("") + " answered without quotes\n"},
        {"nobody there", "[QUOTE_SERVICE]\r\nhttp://127.0.0.1:1\r\n", 1,
         "The quote service http://127.0.0.1:1 does not answer"},
    };
    // A new folder for each case keeps one case's settings out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        folder.Write("data/config.ini", c.config);
        const ProcessRun probe = RunProcess(
            {"/bin/bash", QV_SOURCE_DIR "/scripts/probe-quotes.sh", folder.Path()}, {}, 60s);
        EXPECT_EQ(probe.exitCode, c.exitCode);
        // Only the beginning is compared, because the last case gives just the start of its
        // message.
        EXPECT_EQ(probe.output.substr(0, c.says.size()), c.says);
    }
    // Without settings the probe asks what qvmain asks, as qvmain asks it.
    ASSERT_EQ(refusing.RequestCount(), 1u);
    // Only the refusal case points at this server, and its config has no QUOTE_REFERER section, so
    // its single request must carry the default Referer.
    EXPECT_EQ(refusing.Requests()[0].referer, DefaultServiceSetting(kQuoteRefererKey));
    TempFolder empty;
    const ProcessRun probe =
        RunProcess({"/bin/bash", QV_SOURCE_DIR "/scripts/probe-quotes.sh", empty.Path()}, {}, 60s);
    // The real service may or may not be reachable from here, so the text stops before the verdict
    // and the exit code is not checked.
    const std::string says = "The quote service " + DefaultServiceSetting(kQuoteServiceKey) + " ";
    EXPECT_EQ(probe.output.substr(0, says.size()), says);
}

}  // namespace
