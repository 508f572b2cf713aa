#pragma once
// A small HTTP/1.1 server for tests and benchmarks. It listens on 127.0.0.1 only, on a port the
// system picks, and serves any number of keep-alive connections from one thread. Every request
// is recorded; the reply comes from a handler, which runs on the server thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;

/// One request as the server received it.
struct HttpExchange {
    std::string method;
    std::string target;
    HttpHeaderList headers;
    std::string body;
    /// First header `name` (case-insensitive); empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

struct HttpReply {
    int status = 200;
    HttpHeaderList headers;
    std::string body;
    /// Read the request and never answer; the connection stays open until the peer gives up.
    bool stall = false;
    /// From 0: the head announces the whole body, only this many of its bytes follow, and the
    /// connection closes, as a server that dies part-way does.
    long cutAfter = -1;
    /// The body without a length: "Transfer-Encoding: chunked", sent in pieces until the peer
    /// stops reading.
    bool chunked = false;
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;

    /// "/status/N" answers status N with body "status N"; "/echo" answers 200 with the request's
    /// body and an "X-Echo-Method" header; "/stall" never answers; anything else is 200 "hello".
    static HttpReply defaultHandler(const HttpExchange& request);

    explicit LoopbackHttpServer(Handler handler = &LoopbackHttpServer::defaultHandler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isListening() const { return mListenFd >= 0; }
    uint16_t port() const { return mPort; }
    /// "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;

    std::vector<HttpExchange> received() const;
    size_t receivedCount() const;
    size_t acceptedConnections() const { return mAccepted.load(); }

private:
    struct Connection;
    void run();
    /// False when the connection must close.
    bool serve(Connection& connection);

    Handler mHandler;
    int mListenFd = -1;
    int mWakeFd = -1;
    uint16_t mPort = 0;
    std::atomic<size_t> mAccepted{0};
    mutable std::mutex mMutex;
    std::vector<HttpExchange> mReceived;
    std::thread mThread;
};

/// A port on 127.0.0.1 that refuses every connection: bound for the object's life so that no
/// one else takes it, but never listening.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    uint16_t port() const { return mPort; }
    std::string url(const std::string& path) const;

private:
    int mFd = -1;
    uint16_t mPort = 0;
};

}  // namespace testsupport
