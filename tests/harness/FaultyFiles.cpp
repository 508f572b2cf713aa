/*
 * Puts itself between the save store and the C library by installing a file opener for as long as
 * the object lives. An open of a listed path either fails outright or gets a stdio stream whose
 * reads fail; other paths go straight to fopen.
 */
#include "harness/FaultyFiles.h"

#include <stdio.h>

#include <cerrno>

#include "profile/CloudSaveManager.h"

namespace testsupport {

namespace {

// A stream over a real file whose reads fail with `error`; it seeks and closes as the file does.
struct FailingReads {
    FILE* file;
    int error;
};

// Takes ownership of the file: the stream's close callback closes it and frees the cookie, and the
// failure branch does both itself.
FILE* failingReadStream(FILE* file, int error) {
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char*, size_t) -> ssize_t {
        errno = static_cast<FailingReads*>(cookie)->error;
        return -1;
    };
    functions.seek = [](void* cookie, off64_t* offset, int whence) -> int {
        FILE* file = static_cast<FailingReads*>(cookie)->file;
        if (fseeko(file, *offset, whence) != 0) return -1;
        *offset = ftello(file);
        return 0;
    };
    functions.close = [](void* cookie) -> int {
        auto* stream = static_cast<FailingReads*>(cookie);
        const int status = std::fclose(stream->file);
        delete stream;
        return status;
    };
    auto* cookie = new FailingReads{file, error};
    FILE* stream = fopencookie(cookie, "rb", functions);
    if (!stream) {
        std::fclose(file);
        delete cookie;
    }
    return stream;
}

}  // namespace

FaultyFiles::FaultyFiles() {
    // The opener captures this, so the destructor must remove it before the object goes.
    CloudSaveManager::SetFileOpener([this](const std::string& path, const char* mode) { return open(path, mode); });
}

FaultyFiles::~FaultyFiles() { CloudSaveManager::SetFileOpener(nullptr); }

FILE* FaultyFiles::open(const std::string& path, const char* mode) {
    auto fault = mFaults.find(path);
    if (fault == mFaults.end()) return std::fopen(path.c_str(), mode);
    // Counted before the real file is opened, so a read fault on a missing file still counts.
    ++mFailures;
    if (!fault->second.onRead) {
        errno = fault->second.error;
        return nullptr;
    }
    FILE* file = std::fopen(path.c_str(), mode);
    return file ? failingReadStream(file, fault->second.error) : nullptr;
}

}  // namespace testsupport
