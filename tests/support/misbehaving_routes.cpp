/*
 * Turns each kind of misbehaviour into a route of the test server, so a test can loop over
 * AllMisbehaviours and hand each entry to ServeMisbehaving before it starts the transfer. The good
 * body matters just to the drip and the cut; the other cases ignore it.
 */
#include "tests/support/misbehaving_routes.h"

#include <chrono>

namespace {

// 50 * 1048576 = 52428800 bytes, well past the 8 MB file limit that ShortDownloadLimits sets.
constexpr std::size_t kHugeSize = 50u << 20;

std::string Garbage() {
    std::string bytes(4096, '\0');
    // The fixed start value gives the same bytes on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition, and the shift takes higher bits because the low
    // ones of such a generator repeat quickly.
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

}  // namespace

const std::vector<MisbehaviourCase>& AllMisbehaviours() {
    static const std::vector<MisbehaviourCase> cases = {
        {Misbehaviour::kNeverAnswers, "never answers"},
        {Misbehaviour::kDrip, "drips a byte a second"},
        {Misbehaviour::kCut, "cuts the connection in mid-body"},
        {Misbehaviour::kNotFound, "answers a 404 page"},
        {Misbehaviour::kServerError, "answers a 500 page"},
        {Misbehaviour::kHuge, "answers 50 MB"},
        {Misbehaviour::kGarbage, "answers binary garbage"},
        {Misbehaviour::kEndless, "sends a body that never ends"},
    };
    return cases;
}

void ServeMisbehaving(TestHttpServer& server, const std::string& path, Misbehaviour what,
                      const std::string& goodBody) {
    // There is no default: a new enumerator needs a case here, or its path gets no route, and a
    // row in AllMisbehaviours, or tests that loop over the list pass it by.
    switch (what) {
        case Misbehaviour::kNeverAnswers:
            server.ServeStall(path);
            return;
        case Misbehaviour::kDrip:
            server.ServeDrip(path, goodBody, std::chrono::seconds(1));
            return;
        case Misbehaviour::kCut:
            // Half the body goes with the full size: a good body of 101 bytes gives 50 bytes and
            // the size 101.
            server.ServeCut(path, goodBody.substr(0, goodBody.size() / 2), goodBody.size());
            return;
        case Misbehaviour::kNotFound:
            server.Serve(path, "<html><body>404 Not Found</body></html>", 404, "text/html");
            return;
        case Misbehaviour::kServerError:
            server.Serve(path, "<html><body>500 Internal Server Error</body></html>", 500,
                         "text/html");
            return;
        case Misbehaviour::kHuge:
            server.ServeGenerated(path, kHugeSize);
            return;
        case Misbehaviour::kGarbage:
            server.Serve(path, Garbage(), 200, "application/octet-stream");
            return;
        case Misbehaviour::kEndless:
            server.ServeEndless(path);
            return;
    }
}
