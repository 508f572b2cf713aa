#pragma once
// Counts the replacements of the save container file, so that a test can tell how many container
// writes an operation made.

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "profile/CloudSaveManager.h"

namespace testsupport {

/// Counts the replacements of the save container (it is written by a rename over it).
class ContainerWrites {
public:
    ContainerWrites() {
        const std::filesystem::path path = CloudSaveManager::getLocalSavePath();
        msName = path.filename().string();
        std::filesystem::create_directories(path.parent_path());
        miFd = inotify_init1(IN_NONBLOCK);
        if (miFd >= 0) inotify_add_watch(miFd, path.parent_path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~ContainerWrites() {
        if (miFd >= 0) close(miFd);
    }
    ContainerWrites(const ContainerWrites&) = delete;
    ContainerWrites& operator=(const ContainerWrites&) = delete;
    /// Replacements since the last call.
    int Take() {
        int count = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = read(miFd, buffer, sizeof buffer);
            if (length <= 0) break;
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && msName == event->name && (event->mask & IN_MOVED_TO)) ++count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }
    bool Works() const { return miFd >= 0; }

private:
    int miFd = -1;
    std::string msName;
};

}  // namespace testsupport
