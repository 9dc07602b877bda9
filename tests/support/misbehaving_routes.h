#pragma once
// The ways a server can misbehave, as routes of the loopback test server, so
// that every worker is tried against the same list.
#include <chrono>
#include <string>
#include <vector>

#include "common/http_downloader.h"
#include "tests/support/test_http_server.h"

enum class Misbehaviour {
    kNeverAnswers,  // reads the request, sends nothing
    kDrip,          // a byte a second
    kCut,           // the connection closes in mid-body
    kNotFound,      // a 404 page
    kServerError,   // a 500 page
    kHuge,          // a body of 50 MB
    kGarbage,       // binary garbage with NUL bytes
    kEndless,       // a body that never ends
};

struct MisbehaviourCase {
    Misbehaviour what;
    const char* name;
};

// Every misbehaviour, with a name for the test's trace.
const std::vector<MisbehaviourCase>& AllMisbehaviours();

// Makes path answer that way. goodBody is the answer the path should have had:
// the drip and the cut send the start of it.
void ServeMisbehaving(TestHttpServer& server, const std::string& path, Misbehaviour what,
                      const std::string& goodBody);

// Shortened bounds for every downloader made while the object lives (the
// defaults again afterwards), so that a server that never answers or drips
// ends a transfer within seconds. The stall time is longer than the drip's
// gaps: only the rule on too little data ends a drip.
class ShortDownloadLimits {
public:
    ShortDownloadLimits() {
        using namespace std::chrono_literals;
        HttpDownloader::Limits limits;
        limits.textConnect = 2s;
        limits.textStall = 1500ms;
        limits.fileTimeout = 1500ms;
        limits.maxFileSize = 8u << 20;
        HttpDownloader::SetDefaultLimits(limits);
    }
    ~ShortDownloadLimits() { HttpDownloader::SetDefaultLimits({}); }
    ShortDownloadLimits(const ShortDownloadLimits&) = delete;
    ShortDownloadLimits& operator=(const ShortDownloadLimits&) = delete;
};
