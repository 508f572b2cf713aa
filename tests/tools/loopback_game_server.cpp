// The loopback game server as a program, for the demo: `loopback_game_server` prints its address
// ("http://127.0.0.1:<port>") on its first line, then one line per exchange, "<method> <target>
// <status>" (the bodies are not printed: they carry the players' push tokens), until SIGTERM or
// SIGINT ends it with status 0.

#include <signal.h>

#include <cstdio>

#include "harness/LoopbackGameServer.h"

int main() {
    // Blocked before the server's thread starts, so that only sigwait below takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    testsupport::LoopbackGameServer server;
    if (!server.isListening()) {
        std::fprintf(stderr, "loopback_game_server: could not listen on 127.0.0.1\n");
        return 1;
    }
    server.setExchangeObserver([](const testsupport::HttpExchange& exchange, int status) {
        std::printf("%s %s %d\n", exchange.method.c_str(), exchange.target.c_str(), status);
        std::fflush(stdout);
    });
    std::printf("%s\n", server.baseUrl().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
