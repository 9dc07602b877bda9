// The headers of an answer: those of the final answer count, a redirect's do not.
#include <gtest/gtest.h>

#include <string>

#include "common/http_downloader.h"
#include "tests/support/test_http_server.h"

namespace {

// Each fetch replaces the headers of the one before, whether it succeeds, is redirected or fails.
TEST(HttpResponseHeaderTest, TheFinalAnswersHeadersInAnyCase) {
    TestHttpServer server;
    server.Handle("/marked", [](const httplib::Request&, httplib::Response& response) {
        // The blanks around the value are dropped, so "  1 " reads back as "1".
        response.set_header("X-Mark", "  1 ");
        response.set_content("body", "text/plain");
    });
    server.Handle("/moved", [&server](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Mark", "from the redirect");
        // The target sets no X-Mark, so a value found after this fetch could only come from the
        // redirect.
        response.set_redirect(server.Url("/plain"));
    });
    server.Serve("/plain", "body");

    HttpDownloader http;
    std::string text;
    ASSERT_EQ(http.FetchText(server.Url("/marked"), text), 0);
    EXPECT_EQ(http.ResponseHeader("x-mark"), "1");
    EXPECT_EQ(http.ResponseHeader("X-Other"), "");

    ASSERT_EQ(http.FetchText(server.Url("/moved"), text), 0);
    EXPECT_EQ(text, "body");
    EXPECT_EQ(http.ResponseHeader("X-Mark"), "");

    // Fetched again so that there is a header for the failing request to clear.
    ASSERT_EQ(http.FetchText(server.Url("/marked"), text), 0);
    EXPECT_NE(http.FetchText("http://127.0.0.1:1/", text), 0);
    EXPECT_EQ(http.ResponseHeader("X-Mark"), "");
}

}  // namespace
