#pragma once
// An HTTPS server on 127.0.0.1 only, with a freshly made self-signed certificate that no client
// trusts: a client that verifies its peer must refuse it.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackTlsServer {
public:
    LoopbackTlsServer();
    ~LoopbackTlsServer();
    LoopbackTlsServer(const LoopbackTlsServer&) = delete;
    LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

    bool isListening() const { return mListenFd >= 0 && mContext; }
    uint16_t port() const { return mPort; }
    /// "https://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;

    size_t attemptedHandshakes() const { return mAttempted.load(); }
    /// Handshakes that completed; each is answered with 200 "secret".
    size_t completedHandshakes() const { return mCompleted.load(); }

private:
    void run();

    void* mContext = nullptr;
    int mListenFd = -1;
    int mWakeFd = -1;
    uint16_t mPort = 0;
    std::atomic<size_t> mAttempted{0};
    std::atomic<size_t> mCompleted{0};
    std::thread mThread;
};

}  // namespace testsupport
