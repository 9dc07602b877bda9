/*
 * Runs an httplib server on a background thread and answers with bodies that arrive whole, slowly,
 * cut short or without end. The constructor binds, starts the thread and returns once the server
 * is listening. Each Serve call turns its path into an exact pattern and registers a handler
 * through Handle; the long-running handlers watch stopped_, directly or through WaitWhileRunning.
 * One mutex guards the request log and pairs with the condition variable that wakes waiting
 * handlers. The destructor must raise the flag and wake them before it stops the server and joins
 * the thread.
 */
#include "tests/support/test_http_server.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Caps how much one provider call generates; the prebuilt run in PatternBytes is sized from it
// too.
constexpr std::size_t kGeneratedBlock = 64 * 1024;

// A route pattern that matches exactly path.
std::string ExactPath(const std::string& path) {
    std::string pattern;
    for (char c : path) {
        // "/a.txt" becomes "/a\.txt", so the dot matches nothing but a dot. The '\0' test is
        // needed because strchr also finds the terminator of its search string and would report a
        // match.
        if (c != '\0' && std::strchr(".^$|()[]{}*+?\\", c) != nullptr) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

}  // namespace

TestHttpServer::TestHttpServer() {
    // A proxy named by the environment must not stand between a test and its server.
    setenv("no_proxy", "127.0.0.1", 1);
    // Short waits for a request, so that a client that connects and then says
    // nothing cannot hold the destructor for long.
    server_.set_keep_alive_max_count(1);
    server_.set_keep_alive_timeout(1);
    server_.set_read_timeout(1, 0);
    // Runs ahead of route matching, so a request for an unregistered path is recorded as well.
    // Returning Unhandled lets the routes answer.
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        Request record{request.path, request.target, request.get_header_value("Referer"),
                       request.get_header_value("User-Agent"), request.has_header("Referer")};
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(record));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Binding happens here, before the thread starts, so the port is known to Url as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server cannot bind to 127.0.0.1");
    thread_ = std::thread([this] {
        server_.listen_after_bind();
        // Lets the constructor's wait end when listening fails at once and is_running never turns
        // true.
        listenEnded_ = true;
    });
    // A stop before the listening loop runs would be lost.
    while (!server_.is_running() && !listenEnded_) std::this_thread::yield();
    if (listenEnded_) {
        // The destructor does not run when a constructor throws, and destroying a joinable
        // std::thread terminates the program, so the join comes first.
        thread_.join();
        throw std::runtime_error("the test server cannot listen");
    }
}

TestHttpServer::~TestHttpServer() {
    {
        // The flag is atomic, yet it is set under the mutex: otherwise a handler that has just
        // tested it but not yet begun to wait would miss the notification and sleep out its full
        // duration, up to an hour in ServeStall.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_.stop();
    // The join returns after listen_after_bind does, so handlers that still wait must have been
    // woken above.
    thread_.join();
}

std::string TestHttpServer::Url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(port_) + target;
}

bool TestHttpServer::WaitWhileRunning(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // wait_for gives the predicate's value, true when stopping, hence the negation. The mutex is
    // released during the wait, so other requests can still be recorded.
    return !stopping_.wait_for(lock, duration, [this] { return stopped_.load(); });
}

void TestHttpServer::Serve(const std::string& path, std::string body, int status,
                           std::string contentType) {
    Handle(ExactPath(path), [body = std::move(body), status, contentType = std::move(contentType)](
                                const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, contentType.c_str());
    });
}

void TestHttpServer::ServeChunked(const std::string& path, std::vector<std::string> chunks) {
    Handle(ExactPath(path),
           [chunks = std::move(chunks)](const httplib::Request&, httplib::Response& response) {
               // The provider runs after this handler has returned, so it holds its own copy of
               // the chunks. One call writes them in order, and done() ends the body.
               response.set_chunked_content_provider(
                   "text/plain", [chunks](std::size_t, httplib::DataSink& sink) {
                       for (const std::string& chunk : chunks) {
                           if (!sink.write(chunk.data(), chunk.size())) return false;
                       }
                       sink.done();
                       return true;
                   });
           });
}

void TestHttpServer::ServeStall(const std::string& path) {
    Handle(ExactPath(path), [this](const httplib::Request&, httplib::Response& response) {
        // An hour passing merely starts another wait; the loop ends when the server stops, and the
        // handler can then return.
        while (WaitWhileRunning(std::chrono::hours(1))) {
        }
        response.status = 503;
    });
}

void TestHttpServer::ServeDrip(const std::string& path, std::string body,
                               std::chrono::milliseconds interval) {
    Handle(ExactPath(path), [this, body = std::move(body), interval](const httplib::Request&,
                                                                     httplib::Response& response) {
        response.set_content_provider(
            body.size(), "text/plain",
            [this, body, interval](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // The server calls the provider again with offset advanced by what was written, so
                // each call waits once and sends one byte: a 3-byte body at 100 ms takes at least
                // 300 ms. False, on a stop or a failed write, abandons the response.
                return WaitWhileRunning(interval) && sink.write(body.data() + offset, 1);
            });
    });
}

void TestHttpServer::ServeCut(const std::string& path, std::string sent,
                              std::size_t claimedLength) {
    Handle(ExactPath(path), [sent = std::move(sent), claimedLength](const httplib::Request&,
                                                                    httplib::Response& response) {
        response.set_content_provider(
            claimedLength, "text/plain",
            [sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // With claimedLength 100 and 10 bytes in sent, the client gets 10 bytes and then
                // the end of the connection, 90 short of its Content-Length.
                if (offset == 0 && !sent.empty()) sink.write(sent.data(), sent.size());
                return false;  // closes the connection
            });
    });
}

void TestHttpServer::ServeGenerated(const std::string& path, std::size_t size) {
    Handle(ExactPath(path), [this, size](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(
            size, "application/octet-stream",
            [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                // length is what remains of the body, so the last block may be shorter: 150000
                // bytes go out as 65536, 65536 and 18928.
                const std::string block = PatternBytes(offset, std::min(length, kGeneratedBlock));
                return !stopped_ && sink.write(block.data(), block.size());
            });
    });
}

void TestHttpServer::ServeEndless(const std::string& path) {
    Handle(ExactPath(path), [this](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(
            "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                const std::string block = PatternBytes(offset, kGeneratedBlock);
                // This provider never calls done(), so the body ends when the server stops or a
                // write fails.
                return !stopped_ && sink.write(block.data(), block.size());
            });
    });
}

void TestHttpServer::Handle(const std::string& pathPattern, Handler handler) {
    server_.Get(pathPattern, std::move(handler));
}

std::string TestHttpServer::PatternBytes(std::size_t offset, std::size_t count) {
    // Printable bytes with a prime period, so a block out of place shows. A
    // generated block is cut from a run made once: sanitizer builds are slow
    // at many small appends.
    constexpr std::size_t kPeriod = 89;
    // Whole periods are added until the run holds at least a block plus one period: 738 periods,
    // 65682 bytes. A cut starting at 88 at the latest and 65536 long therefore stays inside it.
    static const std::string run = [] {
        std::string bytes;
        bytes.reserve(kGeneratedBlock + 2 * kPeriod);
        while (bytes.size() < kGeneratedBlock + kPeriod) {
            for (std::size_t i = 0; i < kPeriod; ++i) bytes += static_cast<char>('!' + i);
        }
        return bytes;
    }();
    std::string bytes;
    bytes.reserve(count);
    // Offset 65536 gives 65536 % 89 = 32, so the second block starts with '!' + 32, which is 'A'.
    std::size_t at = offset % kPeriod;
    while (bytes.size() < count) {
        const std::size_t length = std::min(count - bytes.size(), kGeneratedBlock);
        bytes.append(run, at, length);
        // Counts above one block take several cuts; the next one resumes at the phase where this
        // one ended.
        at = (at + length) % kPeriod;
    }
    return bytes;
}

std::vector<TestHttpServer::Request> TestHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller can go through it while requests keep
    // arriving.
    return requests_;
}

std::size_t TestHttpServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}
