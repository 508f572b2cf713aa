/*
 * Passes the command-line arguments, without the program name, to HostMain.
 */
#include <string>
#include <vector>

#include "host/HostMain.h"

int main(int argc, char** argv) { return host::HostMain(std::vector<std::string>(argv + 1, argv + argc)); }
