#pragma once
// A faulting file layer under the save store, for tests of what the store does when the device fails
// it: the store's own code runs, only the opens of the files a test names fail.

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace testsupport {

/// A faulting file layer under the store, through its file opener: opens of the paths it is given
/// fail with an errno, or give a stream whose every read fails with one; every other open is the
/// C library's. Removed with the object.
class FaultyFiles {
public:
    FaultyFiles();
    ~FaultyFiles();
    FaultyFiles(const FaultyFiles&) = delete;
    FaultyFiles& operator=(const FaultyFiles&) = delete;
    void failOpens(const std::string& path, int error) { mFaults[path] = {error, false}; }
    void failReads(const std::string& path, int error) { mFaults[path] = {error, true}; }
    void clear() { mFaults.clear(); }
    /// Opens the layer failed since the last call.
    int takeFailures() { return std::exchange(mFailures, 0); }

private:
    struct Fault {
        int error;
        bool onRead;
    };
    FILE* open(const std::string& path, const char* mode);
    std::map<std::string, Fault> mFaults;
    int mFailures = 0;
};

}  // namespace testsupport
