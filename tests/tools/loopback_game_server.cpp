// The loopback game server as a program, for the demo:
// `loopback_game_server [--time SECONDS] [--world FILE]` prints its address ("http://127.0.0.1:<port>") on its first
// line, then one line per exchange,
// "<method> <target> <status>" (the bodies are not printed: they carry the players' push tokens),
// until SIGTERM, SIGINT or SIGHUP ends it with status 0. With --time its ping always reports that
// time, so that a seeded run of the game repeats; without, the machine's clock. With --world it starts
// with the users, kingdoms, presents and quests of FILE (see GameServerWorld.h). Bad arguments, or
// a FILE that cannot be read or is malformed ("FILE:LINE: what" on stderr): 2, before listening.

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "harness/GameServerWorld.h"
#include "harness/LoopbackGameServer.h"

int main(int argc, char** argv) {
    long long time = -1;
    const char* world = nullptr;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        errno = 0;
        if (std::strcmp(argv[i], "--time") == 0 && i + 1 < argc) {
            time = std::strtoll(argv[++i], &end, 10);
            if (*argv[i] && *end == '\0' && errno == 0 && time >= 0) continue;
        } else if (std::strcmp(argv[i], "--world") == 0 && i + 1 < argc && !world) {
            world = argv[++i];
            continue;
        }
        std::fprintf(stderr, "usage: loopback_game_server [--time SECONDS] [--world FILE]\n");
        return 2;
    }

    // Blocked before the server's thread starts, so that only sigwait below takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    testsupport::LoopbackGameServer server;
    std::string error;
    if (world && !testsupport::GameServerWorld::Load(world, server, error)) {
        std::fprintf(stderr, "loopback_game_server: %s\n", error.c_str());
        return 2;
    }
    if (!server.isListening()) {
        std::fprintf(stderr, "loopback_game_server: could not listen on 127.0.0.1\n");
        return 1;
    }
    if (time >= 0) server.setTimestamp(time);
    server.setExchangeObserver([](const testsupport::HttpExchange& exchange, int status) {
        std::printf("%s %s %d\n", exchange.method.c_str(), exchange.target.c_str(), status);
        std::fflush(stdout);
    });
    std::printf("%s\n", server.baseUrl().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stop, &received);
    return 0;
}
