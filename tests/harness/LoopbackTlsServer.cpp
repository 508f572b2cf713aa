#include "harness/LoopbackTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>

namespace testsupport {

namespace {
/// A key and a one-day self-signed certificate for "127.0.0.1".
SSL_CTX* makeContext() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    bool ok = key && cert && ctx;
    if (ok) {
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        ok = X509_sign(cert, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate(ctx, cert) == 1 &&
             SSL_CTX_use_PrivateKey(ctx, key) == 1;
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok && ctx) {
        SSL_CTX_free(ctx);
        ctx = nullptr;
    }
    return ctx;
}
}  // namespace

LoopbackTlsServer::LoopbackTlsServer() {
    mContext = makeContext();
    mListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (mListenFd >= 0 &&
        (::bind(mListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
         ::getsockname(mListenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(mListenFd, 16) != 0)) {
        ::close(mListenFd);
        mListenFd = -1;
    }
    mPort = ntohs(addr.sin_port);
    mWakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (isListening() && mWakeFd >= 0) mThread = std::thread([this] { run(); });
}

LoopbackTlsServer::~LoopbackTlsServer() {
    if (mWakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(mWakeFd, &one, sizeof one);
    }
    if (mThread.joinable()) mThread.join();
    if (mListenFd >= 0) ::close(mListenFd);
    if (mWakeFd >= 0) ::close(mWakeFd);
    SSL_CTX_free(static_cast<SSL_CTX*>(mContext));
}

std::string LoopbackTlsServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(mPort) + path;
}

void LoopbackTlsServer::run() {
    for (;;) {
        pollfd fds[2] = {{mWakeFd, POLLIN, 0}, {mListenFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // A client that stalls mid-handshake must not keep the server from stopping.
        timeval limit{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        ++mAttempted;
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(mContext));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            ++mCompleted;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecret";
            SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(fd);
    }
}

}  // namespace testsupport
