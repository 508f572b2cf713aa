/*
 * Parses the arguments, answers the runs that end early, and otherwise hands the options to a
 * HostRunner whose status it returns.
 */
#include "host/HostMain.h"

#include <cstdio>

#include "host/HostOptions.h"
#include "host/HostRunner.h"

namespace host {

int HostMain(const std::vector<std::string>& args) {
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(args, options, error)) {
        std::fprintf(stderr, "stonerill2-host: %s\n%s", error.c_str(), HostUsage());
        return 2;
    }
    // Tested before help, so with both options nothing is printed.
    if (options.checkOptions) return 0;
    if (options.help) {
        std::fputs(HostUsage(), stdout);
        return 0;
    }
    HostRunner runner(options);
    return runner.Run();
}

}  // namespace host
