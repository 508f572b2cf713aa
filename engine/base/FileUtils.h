#pragma once
// Files: search paths over the bundled assets and one writable directory chosen by the host.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    /// Directories searched in order for relative names; absolute names are used as they are.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return mSearchPaths; }

    /// The existing file for `filename` along the search paths, or "" when none exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    /// Contents as text; empty for a missing file.
    std::string getStringFromFile(const std::string& filename) const;
    /// Contents as bytes; empty for a missing file.
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    long getFileSize(const std::string& filename) const;
    /// Told the full path of every file read, after it is read; for measuring tools that replay a
    /// run's reads. Empty by default.
    void setReadObserver(std::function<void(const std::string& fullPath)> observer) {
        mReadObserver = std::move(observer);
    }

    /// Ends with "/". Set by the host before launch.
    const std::string& getWritablePath() const { return mWritablePath; }
    void setWritablePath(const std::string& path);

    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    bool removeDirectory(const std::string& path) const;
    /// Renames within `dir`; an existing `newName` is replaced atomically.
    bool renameFile(const std::string& dir, const std::string& oldName, const std::string& newName) const;
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;

private:
    FileUtils() = default;
    std::vector<std::string> mSearchPaths;
    std::string mWritablePath;
    std::function<void(const std::string&)> mReadObserver;
};

}  // namespace engine
