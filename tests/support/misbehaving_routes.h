#pragma once
// The ways a server can misbehave, as routes of the loopback test server, so
// that every worker is tried against the same list.
#include <string>
#include <vector>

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

// True for the ways that end only by a bound or a stop request.
bool EndsOnlyByABound(Misbehaviour what);
