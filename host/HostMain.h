#pragma once
// The host's command line from arguments to exit status, apart from main() so that tests run it
// as a user would: bad options print the message and the usage to stderr and give 2; --help prints
// the usage to stdout and gives 0; --check-options gives 0 once the options hold, printing nothing;
// otherwise the run's own status (HostRunner::Run).

#include <string>
#include <vector>

namespace host {

int HostMain(const std::vector<std::string>& args);

}  // namespace host
