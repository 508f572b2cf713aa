#include "harness/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>

namespace testsupport {

namespace {
bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

/// A socket bound to 127.0.0.1 on a system-chosen port; never any other address.
int bindLoopback(uint16_t* port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::string HttpExchange::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (equalsNoCase(key, name)) return value;
    return {};
}

bool HttpExchange::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return equalsNoCase(h.first, name); });
}

HttpReply LoopbackHttpServer::defaultHandler(const HttpExchange& request) {
    HttpReply reply;
    const std::string statusPrefix = "/status/";
    if (request.target.rfind(statusPrefix, 0) == 0) {
        reply.status = std::atoi(request.target.c_str() + statusPrefix.size());
        reply.body = "status " + std::to_string(reply.status);
    } else if (request.target == "/echo") {
        reply.body = request.body;
        reply.headers.emplace_back("X-Echo-Method", request.method);
    } else if (request.target == "/stall") {
        reply.stall = true;
    } else {
        reply.body = "hello";
    }
    return reply;
}

struct LoopbackHttpServer::Connection {
    int fd;
    std::string input;
    bool stalled = false;
};

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : mHandler(std::move(handler)) {
    mListenFd = bindLoopback(&mPort);
    if (mListenFd >= 0 && ::listen(mListenFd, 64) != 0) {
        ::close(mListenFd);
        mListenFd = -1;
    }
    mWakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (mListenFd >= 0 && mWakeFd >= 0) mThread = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    if (mWakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(mWakeFd, &one, sizeof one);
    }
    if (mThread.joinable()) mThread.join();
    if (mListenFd >= 0) ::close(mListenFd);
    if (mWakeFd >= 0) ::close(mWakeFd);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::vector<HttpExchange> LoopbackHttpServer::received() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived;
}

size_t LoopbackHttpServer::receivedCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceived.size();
}

void LoopbackHttpServer::run() {
    std::list<Connection> connections;
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({mWakeFd, POLLIN, 0});
        fds.push_back({mListenFd, POLLIN, 0});
        for (const Connection& c : connections) fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                int on = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                connections.push_back(Connection{fd, {}, false});
                ++mAccepted;
            }
        }
        size_t index = 2;
        for (auto it = connections.begin(); it != connections.end(); ++index) {
            // Connections accepted in this pass have no poll entry yet.
            if (index >= fds.size() || !fds[index].revents) {
                ++it;
                continue;
            }
            char buffer[16384];
            ssize_t n = ::recv(it->fd, buffer, sizeof buffer, 0);
            bool keep = n > 0;
            if (keep) {
                it->input.append(buffer, static_cast<size_t>(n));
                keep = serve(*it);
            }
            if (keep) {
                ++it;
            } else {
                ::close(it->fd);
                it = connections.erase(it);
            }
        }
    }
    for (Connection& c : connections) ::close(c.fd);
}

bool LoopbackHttpServer::serve(Connection& connection) {
    for (;;) {
        // A stalled connection swallows whatever else comes, answering nothing.
        if (connection.stalled) {
            connection.input.clear();
            return true;
        }
        size_t headEnd = connection.input.find("\r\n\r\n");
        if (headEnd == std::string::npos) return connection.input.size() < 1 << 20;

        HttpExchange exchange;
        const std::string head = connection.input.substr(0, headEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        size_t sp1 = requestLine.find(' ');
        size_t sp2 = requestLine.find(' ', sp1 == std::string::npos ? 0 : sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
        exchange.method = requestLine.substr(0, sp1);
        exchange.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t end = head.find("\r\n", pos);
            if (end == std::string::npos) end = head.size();
            const std::string line = head.substr(pos, end - pos);
            pos = end + 2;
            size_t colon = line.find(':');
            if (colon == std::string::npos) return false;
            exchange.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
        }
        size_t length = 0;
        const std::string lengthText = exchange.header("Content-Length");
        if (!lengthText.empty()) length = std::strtoul(lengthText.c_str(), nullptr, 10);
        if (connection.input.size() < headEnd + 4 + length) return true;
        exchange.body = connection.input.substr(headEnd + 4, length);
        connection.input.erase(0, headEnd + 4 + length);

        HttpReply reply = mHandler(exchange);
        const bool close = equalsNoCase(exchange.header("Connection"), "close");
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mReceived.push_back(std::move(exchange));
        }
        if (reply.stall) {
            connection.stalled = true;
            continue;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonPhrase(reply.status) + "\r\n";
        out += reply.chunked ? std::string("Transfer-Encoding: chunked\r\n")
                             : "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        for (const auto& [key, value] : reply.headers) out += key + ": " + value + "\r\n";
        out += "\r\n";
        if (reply.chunked) {
            constexpr size_t kPiece = 64 * 1024;
            bool open = sendAll(connection.fd, out);
            for (size_t at = 0; open && at < reply.body.size(); at += kPiece) {
                const std::string piece = reply.body.substr(at, kPiece);
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                open = sendAll(connection.fd, size + piece + "\r\n");
            }
            if (!open || !sendAll(connection.fd, "0\r\n\r\n") || close) return false;
            continue;
        }
        if (reply.cutAfter >= 0 && static_cast<size_t>(reply.cutAfter) < reply.body.size()) {
            out.append(reply.body, 0, static_cast<size_t>(reply.cutAfter));
            sendAll(connection.fd, out);
            return false;
        }
        out += reply.body;
        if (!sendAll(connection.fd, out) || close) return false;
    }
}

RefusingPort::RefusingPort() { mFd = bindLoopback(&mPort); }

RefusingPort::~RefusingPort() {
    if (mFd >= 0) ::close(mFd);
}

std::string RefusingPort::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

}  // namespace testsupport
