/*
 * Finds files by name and reads, writes, renames and removes them. Reads and existence checks go
 * through one lookup, in which an absolute name stands as it is and a relative one is tried
 * against the search paths in order. The calls that write, create, rename or remove skip that
 * lookup and hand their path to the system unchanged. Failures come back as empty results, -1 or
 * false rather than exceptions from the file calls.
 */
#include "engine/base/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace engine {

namespace {
FileUtils* gFileUtils = nullptr;
namespace fs = std::filesystem;

// Lets callers join directory and name by plain concatenation: "assets" becomes "assets/", and
// "assets/" stays. An empty path stays empty, since a slash there would turn a relative lookup
// into one from the root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}
}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!gFileUtils) gFileUtils = new FileUtils();
    return gFileUtils;
}

// The next getInstance() builds a fresh object, without the search paths, writable path or read
// observer set before.
void FileUtils::destroyInstance() {
    delete gFileUtils;
    gFileUtils = nullptr;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    mSearchPaths.clear();
    for (const auto& p : paths) mSearchPaths.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        mSearchPaths.insert(mSearchPaths.begin(), withSlash(path));
    else
        mSearchPaths.push_back(withSlash(path));
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    struct stat st {};
    if (isAbsolutePath(filename)) return ::stat(filename.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? filename : "";
    for (const auto& dir : mSearchPaths) {
        std::string candidate = dir + filename;
        // The regular-file test passes over a directory of the same name, so a later search path
        // can still supply the file.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st {};
    if (isAbsolutePath(path)) return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    for (const auto& dir : mSearchPaths) {
        std::string candidate = dir + path;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    }
    return false;
}

// A missing file, an unreadable one and an empty one all give an empty vector; getFileSize() tells
// missing (-1) from empty (0).
std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> data;
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return data;
    std::ifstream in(path, std::ios::binary);
    if (!in) return data;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // An empty file gives 0 and a failed tellg() gives -1; both skip the read, and the observer is
    // still told of the path.
    if (size > 0) {
        data.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(data.data()), size);
        // Trims to the bytes really read, in case the file shrank after it was measured.
        data.resize(static_cast<size_t>(in.gcount()));
    }
    if (mReadObserver) mReadObserver(path);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

long FileUtils::getFileSize(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long>(st.st_size);
}

void FileUtils::setWritablePath(const std::string& path) { mWritablePath = withSlash(path); }

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeDataToFile(std::vector<unsigned char>(data.begin(), data.end()), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    int fd = ::open(fullPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ENGINE_ERROR("FileUtils", "cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        // write() may take fewer bytes than asked, so the loop goes on from `done`: with 4096 of
        // 10000 written, the next call offers the remaining 5904.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal came before anything was written; the same range is tried again.
            if (errno == EINTR) continue;
            ENGINE_ERROR("FileUtils", "write failed for %s: %s", fullPath.c_str(), std::strerror(errno));
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a delayed write error only at close, so its result counts too.
    return ::close(fd) == 0;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories() returns false for a directory that already exists, so success is judged
    // by the error code and by what is at the path now.
    return !ec && fs::is_directory(path, ec);
}

bool FileUtils::removeFile(const std::string& path) const { return ::unlink(path.c_str()) == 0; }

bool FileUtils::removeDirectory(const std::string& path) const {
    std::error_code ec;
    fs::remove_all(path, ec);
    // Removing a directory that does not exist counts as success, unlike removeFile(), which
    // returns false for a missing file.
    return !ec;
}

bool FileUtils::renameFile(const std::string& dir, const std::string& oldName, const std::string& newName) const {
    std::string d = withSlash(dir);
    return renameFile(d + oldName, d + newName);
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
    // rename(2) replaces an existing target atomically.
    if (::rename(oldFullPath.c_str(), newFullPath.c_str()) != 0) {
        ENGINE_ERROR("FileUtils", "rename %s -> %s failed: %s", oldFullPath.c_str(), newFullPath.c_str(),
                     std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine
