#include <cstdio>

#include "host/HostOptions.h"
#include "host/HostRunner.h"

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!host::ParseHostOptions(args, options, error)) {
        std::fprintf(stderr, "stonerill2-host: %s\n%s", error.c_str(), host::HostUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(host::HostUsage(), stdout);
        return 0;
    }
    host::HostRunner runner(options);
    return runner.Run();
}
