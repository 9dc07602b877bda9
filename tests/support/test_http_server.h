#pragma once
// A loopback HTTP server for tests. It listens on 127.0.0.1 on a free port,
// serves the routes a test registers from threads of its own, records every
// request it receives, and stops when destroyed, also while a route stalls,
// drips or streams without end. Each connection serves one request.
//
//     TestHttpServer server;
//     server.Serve("/list=sh600000", "var hq_str_sh600000=\"...\";\n");
//     downloader.FetchText(server.Url("/list=sh600000"), text);
//     EXPECT_EQ(server.Requests().at(0).referer, "...");
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
public:
    struct Request {
        std::string path;    // decoded, without the query
        std::string target;  // as sent: path and query
        std::string referer;
        std::string userAgent;
        bool hasReferer = false;
    };
    using Handler = httplib::Server::Handler;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by target.
    std::string Url(const std::string& target) const;

    // Each route answers GET of exactly that path (any query). Register routes
    // before the requests that need them.
    void Serve(const std::string& path, std::string body, int status = 200,
               std::string contentType = "text/plain");
    // The chunks in chunked transfer coding, without Content-Length.
    void ServeChunked(const std::string& path, std::vector<std::string> chunks);
    // Reads the request and never answers, until the server stops.
    void ServeStall(const std::string& path);
    // Content-Length of the whole body, then one byte per interval.
    void ServeDrip(const std::string& path, std::string body, std::chrono::milliseconds interval);
    // Headers claiming claimedLength bytes, then only sent, then the connection closes.
    void ServeCut(const std::string& path, std::string sent, std::size_t claimedLength);
    // size bytes of PatternBytes with Content-Length, generated as they are sent.
    void ServeGenerated(const std::string& path, std::size_t size);
    // A chunked body of PatternBytes that never ends.
    void ServeEndless(const std::string& path);
    // Any other answer: pathPattern is a regular expression over the path.
    void Handle(const std::string& pathPattern, Handler handler);

    // Bytes offset .. offset+count of the generated bodies.
    static std::string PatternBytes(std::size_t offset, std::size_t count);

    // Requests received so far, in order of arrival (recorded before answering).
    std::vector<Request> Requests() const;
    std::size_t RequestCount() const;

private:
    // Waits up to duration; false once the server is stopping.
    bool WaitWhileRunning(std::chrono::milliseconds duration);

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> listenEnded_ = false;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    std::atomic<bool> stopped_ = false;
    std::vector<Request> requests_;
};
