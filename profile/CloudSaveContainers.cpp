// The save store's container files: paths, the version header, loading with fallback to the
// backups, writing through the temporary file with backups, and the settings container.
//
// The rules that keep a player's progress:
// - A container is replaced only by a rename of a complete, synced temporary file, and the directory
//   is synced after the rename.
// - A backup is made by copying the container to a temporary name and syncing it; only then are the
//   backups rotated. A failed copy (a full disk, say) changes no backup, and no backup is ever empty.
// - A container that is damaged (no regular readable file, a negative version, no valid archive) is
//   never copied over a backup and never silently replaced: it is set aside under a name that says
//   so, and the load goes on with the backups or, when none is readable, with no documents.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "core/scene/SRScene.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveArchive.h"
#include "profile/CloudSaveManager.h"
#include "profile/SetAside.h"
#include "ui/popups/MessagePopup.h"

using namespace cloudsave;

namespace {

constexpr const char* kTag = "CloudSaveManager";
constexpr size_t kHeaderSize = 8;

void makeHeader(uint8_t header[kHeaderSize], int32_t version) {
    auto v = static_cast<uint32_t>(version);
    header[0] = 'v';
    header[1] = 'r';
    header[2] = 'n';
    header[3] = static_cast<uint8_t>(v & 0xff);
    header[4] = static_cast<uint8_t>((v >> 8) & 0xff);
    header[5] = static_cast<uint8_t>((v >> 16) & 0xff);
    header[6] = static_cast<uint8_t>((v >> 24) & 0xff);
    header[7] = '$';
}

int32_t headerVersion(const uint8_t header[kHeaderSize]) {
    uint32_t v = static_cast<uint32_t>(header[3]) | (static_cast<uint32_t>(header[4]) << 8) |
                 (static_cast<uint32_t>(header[5]) << 16) | (static_cast<uint32_t>(header[6]) << 24);
    return static_cast<int32_t>(v);
}

bool isHeaded(const uint8_t* bytes, long size) {
    return size >= static_cast<long>(kHeaderSize) && bytes[0] == 'v' && bytes[1] == 'r' && bytes[2] == 'n';
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

}  // namespace

// File systems that cannot sync a directory say so with EINVAL; that is no failure of the save.
bool CloudSaveManager::syncDirectoryOf(const std::string& path) {
    int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ENGINE_ERROR(kTag, "CloudSaveManager: cannot open the directory of %s to sync it: %s", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!ok)
        ENGINE_ERROR(kTag, "CloudSaveManager: syncing the directory of %s failed: %s", path.c_str(),
                     std::strerror(errno));
    ::close(fd);
    return ok;
}

namespace {

bool flushAndClose(FILE* file) {
    bool ok = std::fflush(file) == 0;
    ok = ok && ::fsync(fileno(file)) == 0;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

enum class FileKind { Missing, Regular, Other };

FileKind fileKind(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
}

// The temporary file, opened for writing. Something other than a file at its name (a folder with
// files in it, say) would fail every write from now on: it is set aside like a damaged container.
FILE* openTempFile() {
    const std::string temp = CloudSaveManager::getTempPath();
    FILE* file = CloudSaveManager::openFile(temp, "wb");
    if (file) return file;
    const int error = errno;
    struct stat info {};
    if (::lstat(temp.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        errno = error;  // the open's error is the one to report
        return nullptr;
    }
    if (SetAside::SetAsideFile(temp, "no regular file at the temporary name").empty()) return nullptr;
    return CloudSaveManager::openFile(temp, "wb");
}

// The whole file at the temporary path, synced; the caller renames it over its target. A failed
// write leaves no temporary file behind, so a full disk gets its space back at once.
bool writeTempFile(const uint8_t* header, size_t headerSize, const uint8_t* data, int32_t length) {
    const std::string temp = CloudSaveManager::getTempPath();
    FILE* file = openTempFile();
    if (!file) return false;
    bool ok = true;
    if (headerSize > 0 && std::fwrite(header, 1, headerSize, file) != headerSize) ok = false;
    if (ok && length > 0 && std::fwrite(data, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length))
        ok = false;
    ok = flushAndClose(file) && ok;
    if (!ok) {
        const int error = errno;
        CloudSaveManager::removeFile(temp);
        errno = error;
    }
    return ok;
}

// The temporary file moved over `path`, and the move made durable.
bool commitTempFile(const std::string& path) {
    if (CloudSaveManager::renameFile(CloudSaveManager::getTempPath(), path) != 0) {
        CloudSaveManager::removeFile(CloudSaveManager::getTempPath());
        return false;
    }
    return CloudSaveManager::syncDirectoryOf(path);
}

// Damaged: the file is there but holds no usable container. Unopenable: it could not be opened
// (permissions, too many open files, an I/O error), which says nothing about what it holds.
enum class ContainerRead { Missing, Read, Damaged, Unopenable };

// Where an archive of the given size is read to, or null when it is too large for it.
using Room = std::function<uint8_t*(size_t size)>;

Room fixedRoom(uint8_t* buffer, int32_t capacity) {
    return [=](size_t size) { return size <= static_cast<size_t>(capacity) ? buffer : nullptr; };
}

// Up to the store's bound, the buffer grows to what it must hold.
Room growingRoom(std::vector<uint8_t>& buffer) {
    return [&buffer](size_t size) -> uint8_t* {
        if (size > static_cast<size_t>(CloudSaveManager::kMaxArchiveSize)) return nullptr;
        if (buffer.size() < std::max<size_t>(size, 1)) buffer.resize(std::max<size_t>(size, 1));
        return buffer.data();
    };
}

// Reads a container whole into the room given for it; `length` receives the archive's length and
// `version` the header's (headed containers), `why` what makes the file unusable and `error` (when
// given) the errno of a file that could not be opened or read.
ContainerRead readContainer(const std::string& path, bool headed, const Room& room, int32_t& length, int32_t& version,
                            std::string& why, int* error = nullptr) {
    length = 0;
    switch (fileKind(path)) {
        case FileKind::Missing:
            return ContainerRead::Missing;
        case FileKind::Other:
            why = "no regular file";
            return ContainerRead::Damaged;
        case FileKind::Regular:
            break;
    }
    FILE* file = CloudSaveManager::openFile(path, "rb");
    if (!file) {
        const int openError = errno;
        if (openError == ENOENT) return ContainerRead::Missing;
        if (error) *error = openError;
        why = std::string("cannot be opened: ") + std::strerror(openError);
        return ContainerRead::Unopenable;
    }
    long size = -1;
    if (fseeko(file, 0, SEEK_END) == 0) size = static_cast<long>(ftello(file));
    std::rewind(file);
    uint8_t header[kHeaderSize] = {};
    long archiveSize = size;
    bool ok = size >= 0;
    if (ok && headed && size >= static_cast<long>(kHeaderSize)) {
        ok = std::fread(header, 1, sizeof header, file) == sizeof header;
        if (ok && isHeaded(header, size)) {
            version = headerVersion(header);
            archiveSize = size - static_cast<long>(kHeaderSize);
        } else if (ok) {
            std::rewind(file);
        }
    }
    if (ok && headed && !isHeaded(header, size)) version = 0;
    uint8_t* target = ok ? room(static_cast<size_t>(archiveSize)) : nullptr;
    if (ok && !target) {
        ENGINE_ERROR(kTag, headed ? "CloudSaveManager::readVRNFileToMemory file to big to read into memory"
                                  : "CloudSaveManager::readFileToMemory file to big to read into memory");
        std::fclose(file);
        why = "too large";
        return ContainerRead::Damaged;
    }
    if (ok && archiveSize > 0)
        ok = std::fread(target, 1, static_cast<size_t>(archiveSize), file) == static_cast<size_t>(archiveSize);
    const int readError = errno;
    const bool failedRead = !ok && std::ferror(file);
    std::fclose(file);
    // A read the device failed says nothing of what the file holds, as a failed open does not; only
    // bytes that are missing at the end of a file that reads are damage.
    if (failedRead) {
        if (error) *error = readError;
        why = std::string("cannot be read: ") + std::strerror(readError);
        return ContainerRead::Unopenable;
    }
    if (!ok) {
        why = "reads short";
        return ContainerRead::Damaged;
    }
    length = static_cast<int32_t>(archiveSize);
    return ContainerRead::Read;
}

// A copy the system refuses for its own permissions (no access to the file, a read-only file) while
// its folder may be written: it will not open at any later start either, and left in place it would
// stop every save for good.
bool refusedForGood(const std::string& path, int error) {
    return (error == EACCES || error == EPERM || error == EROFS) && ::access(directoryOf(path).c_str(), W_OK) == 0;
}

// A copy left in place because it could not be opened is noted beside it, so that the next start can
// tell the same copy failing again from a passing fault.
std::string unopenedNotePath(const std::string& path) { return path + ".unopened"; }

// The device, inode, size and change time of the file at `path`; "" when there is none.
std::string fileIdentity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "";
    return std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
           std::to_string(info.st_ctim.tv_sec) + "." + std::to_string(info.st_ctim.tv_nsec);
}

bool failedAtTheLastStart(const std::string& path) {
    const std::string identity = fileIdentity(path);
    FILE* note = identity.empty() ? nullptr : CloudSaveManager::openFile(unopenedNotePath(path), "rb");
    if (!note) return false;
    char text[128] = {};
    const size_t got = std::fread(text, 1, sizeof text - 1, note);
    std::fclose(note);
    return std::string(text, got) == identity;
}

void noteUnopened(const std::string& path) {
    const std::string identity = fileIdentity(path);
    if (identity.empty()) return;
    CloudSaveManager::writeMemoryToFile(unopenedNotePath(path), reinterpret_cast<const uint8_t*>(identity.data()),
                                        static_cast<int32_t>(identity.size()));
}

void forgetUnopened(const std::string& path) { CloudSaveManager::removeFile(unopenedNotePath(path)); }

}  // namespace

// ---- Paths and coordinated access -------------------------------------------------------------------

std::string CloudSaveManager::getLocalSavePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "./" + kSaveFileName;
}
std::string CloudSaveManager::getCachePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "./" + kCacheFileName;
}
std::string CloudSaveManager::getSettingsPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "./" + kSettingsFileName;
}
std::string CloudSaveManager::getTempPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "./" + kTempFileName;
}
std::string CloudSaveManager::getBackupPath(const std::string& base, int index) {
    return base + ".bk" + std::to_string(index);
}

std::string CloudSaveManager::getSavePathForReading() const {
    if (isCloudStorageInUse()) return mpCloudSave->getCloudDirectory() + "/" + kSaveFileName;
    return getLocalSavePath();
}

std::string CloudSaveManager::getSavePathForWriting() const { return getSavePathForReading(); }

void CloudSaveManager::coordinatedRead(const std::string& path, const FileCallback& callback) const {
    if (isCloudStorageInUse()) {
        mpCloudSave->coordinatedCloudFileRead(path, callback);
        return;
    }
    callback(path, true);
}

void CloudSaveManager::coordinatedWrite(const std::string& path, const FileCallback& callback) const {
    if (isCloudStorageInUse()) {
        mpCloudSave->coordinatedCloudFileWriteWithLocalWorkingCopy(path, callback);
        return;
    }
    callback(path, true);
}

void CloudSaveManager::coordinatedCacheRead(const FileCallback& callback) const { callback(getCachePath(), true); }

void CloudSaveManager::coordinatedCacheWrite(const FileCallback& callback) const { callback(getCachePath(), true); }

// ---- Damaged containers -------------------------------------------------------------------------------

void CloudSaveManager::setAsideDamaged(const std::string& path, const std::string& why, bool* stillThere) {
    ENGINE_ERROR(kTag, "CloudSaveManager: %s is no readable container (%s)", path.c_str(), why.c_str());
    bool moved = !SetAside::SetAsideFile(path, why).empty();
    if (stillThere) *stillThere = !moved;
}

bool CloudSaveManager::clearWayForContainer(const std::string& path, bool& knownDamaged, bool unopenable,
                                            bool& fitForBackup) {
    fitForBackup = false;
    // A container that could not be opened when it was loaded may hold a newer save than the one in
    // memory: it stays as it is, however it answers now.
    if (unopenable) {
        ENGINE_ERROR(kTag, "CloudSaveManager: %s could not be opened when it was loaded; not written over",
                     path.c_str());
        return false;
    }
    FileKind kind = fileKind(path);
    if (kind == FileKind::Missing) {
        knownDamaged = false;
        return true;
    }
    if (kind == FileKind::Regular && !knownDamaged) {
        if (FILE* file = openFile(path, "rb")) {
            std::fclose(file);
            fitForBackup = true;
            return true;
        }
        const int error = errno;
        if (error == ENOENT) return true;
        // What the memory holds was read from it at the load: nothing is lost by keeping it aside.
        if (refusedForGood(path, error)) {
            setAsideDamaged(path, std::string("cannot be opened: ") + std::strerror(error), &knownDamaged);
            return !knownDamaged;
        }
        ENGINE_ERROR(kTag, "CloudSaveManager: %s cannot be opened (%s); left in place and not written over",
                     path.c_str(), std::strerror(error));
        return false;
    }
    setAsideDamaged(path, knownDamaged ? "found damaged when loaded" : "no regular file", &knownDamaged);
    return !knownDamaged;
}

void CloudSaveManager::leaveUnopenable(const std::string& path, const std::string& why) {
    ENGINE_ERROR(kTag, "CloudSaveManager: %s %s; left in place and not written over", path.c_str(), why.c_str());
}

void CloudSaveManager::tellPlayerSaveNotWritten(const std::string& file, int error) {
    ENGINE_ERROR(kTag, "CloudSaveManager: the save is not written: %s (%s)", file.c_str(),
                 error != 0 ? std::strerror(error) : "it could not be opened when the save was loaded");
    if (mbPlayerToldSaveNotWritten) return;
    // Without a scene yet, the next failed save tries again.
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!scene) return;
    if (scene->TryToAddPopup(kSRPopupTypeSavesNotWritten, new MessagePopupData(nullptr), true) ||
        scene->HasPopupInQueue(kSRPopupTypeSavesNotWritten))
        mbPlayerToldSaveNotWritten = true;
}

// ---- Loading ------------------------------------------------------------------------------------------

void CloudSaveManager::loadSaveContainer() {
    mpSaveEntries->clear();
    coordinatedRead(getSavePathForReading(), [this](const std::string& path, bool usable) {
        if (!usable) SR_SAVE_FATAL("Reading save failed. Exiting app.");
        const std::string candidates[3] = {path, getBackupPath(getLocalSavePath(), 0),
                                           getBackupPath(getLocalSavePath(), 1)};
        int32_t version = 0;
        bool valid = false;
        bool damaged = false;
        mbSaveContainerDamaged = false;
        bool unopenable = false;
        for (int index = 0; index < 3 && !valid; ++index) {
            if (index == 1)
                ENGINE_LOG(kTag,
                           "CloudSaveManager::readSave problem with save, trying to use backup. "
                           "miSaveMemoryArchiveUsed=%li",
                           static_cast<long>(miSaveMemoryArchiveUsed));
            std::string why;
            int32_t length = 0;
            int error = 0;
            ContainerRead read =
                readContainer(candidates[index], true, growingRoom(mvSaveMemoryArchive), length, version, why, &error);
            if (read == ContainerRead::Unopenable &&
                (refusedForGood(candidates[index], error) || failedAtTheLastStart(candidates[index]))) {
                // It will not open again: kept aside, the load goes on as for damage and the game saves anew.
                why += refusedForGood(candidates[index], error) ? "" : ", as at the last start";
                read = ContainerRead::Damaged;
            }
            if (read == ContainerRead::Unopenable)
                noteUnopened(candidates[index]);
            else
                forgetUnopened(candidates[index]);
            miSaveMemoryArchiveUsed = read == ContainerRead::Damaged ? -1 : length;
            if (read == ContainerRead::Missing) continue;
            if (read == ContainerRead::Unopenable) {
                // No sign of damage: the copy stays, and the container is not replaced this session.
                leaveUnopenable(candidates[index], why);
                mbSaveContainerUnopenable = mbSaveContainerUnopenable || index == 0;
                unopenable = damaged = true;
                continue;
            }
            if (read == ContainerRead::Read) {
                if (version < 0)
                    why = "negative version";
                else if (!isValidArchive(mvSaveMemoryArchive.data(), length))
                    why = "no valid archive";
                else
                    valid = true;
            }
            if (valid) {
                if (index > 0) ENGINE_LOG(kTag, "  using backup index %d.", index - 1);
            } else {
                damaged = true;
                setAsideDamaged(candidates[index], why, index == 0 ? &mbSaveContainerDamaged : nullptr);
            }
        }
        ENGINE_LOG(kTag, "CloudSaveManager::readSave isValid=%d vrnversion=%d", valid ? 1 : 0, version);
        // What was found unreadable stays said until a load finds a save again; the loads in between
        // find nothing, since the damaged copies are aside (a copy that could not be opened counts
        // as unreadable too, so that the game does not take the missing save for a first start).
        if (valid || damaged) mbSaveUnreadable = !valid;
        // With nothing read, a copy that could not be opened may be the only save there is: no
        // write replaces or rotates any of them.
        if (!valid && unopenable) mbSaveContainerUnopenable = true;
        if (!valid) {
            // Nothing readable: the game goes on without documents, and what could not be read is
            // kept aside. The next read looks again, and finds what a write has stored by then.
            std::fill(mvSaveMemoryArchive.begin(), mvSaveMemoryArchive.end(), 0);
            miSaveMemoryArchiveUsed = 0;
        }
    });
}

void CloudSaveManager::loadCacheContainer() {
    mpCacheEntries->clear();
    coordinatedCacheRead([this](const std::string& path, bool usable) {
        if (!usable) SR_SAVE_FATAL("Problem reading cache. Exiting app.");
        std::string why;
        int32_t length = 0;
        int32_t version = 0;
        mbCacheContainerDamaged = false;
        int error = 0;
        ContainerRead read =
            readContainer(path, false, growingRoom(mvCacheMemoryArchive), length, version, why, &error);
        if (read == ContainerRead::Unopenable && (refusedForGood(path, error) || failedAtTheLastStart(path)))
            read = ContainerRead::Damaged;
        if (read == ContainerRead::Unopenable)
            noteUnopened(path);
        else
            forgetUnopened(path);
        if (read == ContainerRead::Read && !isValidArchive(mvCacheMemoryArchive.data(), length)) {
            why = "no valid archive";
            read = ContainerRead::Damaged;
        }
        if (read == ContainerRead::Read) {
            miCacheMemoryArchiveUsed = length;
            return;
        }
        // The cache holds nothing the server cannot send again; a damaged one is kept aside and the
        // game goes on with an empty cache.
        if (read == ContainerRead::Damaged) setAsideDamaged(path, why, &mbCacheContainerDamaged);
        if (read == ContainerRead::Unopenable) {
            leaveUnopenable(path, why);
            mbCacheContainerUnopenable = true;
        }
        std::fill(mvCacheMemoryArchive.begin(), mvCacheMemoryArchive.end(), 0);
        miCacheMemoryArchiveUsed = 0;
    });
}

// ---- Writing ------------------------------------------------------------------------------------------

bool CloudSaveManager::writeSaveContainer() {
    bool result = false;
    // The file that stopped the write and the errno of that step, for the player's notice.
    std::string failedFile;
    int error = 0;
    coordinatedWrite(getSavePathForWriting(), [&](const std::string& path, bool usable) {
        if (!usable) return;
        auto failed = [&](const std::string& file) {
            error = errno;
            failedFile = file;
        };
        uint8_t header[kHeaderSize];
        makeHeader(header, GetCurrentVRNFileVersion());
        // The new container is complete on the disk before anything else changes: a failure at any
        // step leaves the previous container and its backups as they were.
        if (!writeTempFile(header, sizeof header, mvSaveMemoryArchive.data(), miSaveMemoryArchiveUsed)) {
            failed(getTempPath());
            ENGINE_ERROR(kTag,
                         "CloudSaveManager::dumpSaveContentsToFile - Error with writeMemoryArchiveToFile. Container "
                         "kept as it was.");
            return;
        }
        bool fitForBackup = false;
        if (!clearWayForContainer(path, mbSaveContainerDamaged, mbSaveContainerUnopenable, fitForBackup)) {
            failed(path);
            if (mbSaveContainerUnopenable) error = 0;
            removeFile(getTempPath());
            ENGINE_ERROR(kTag, "CloudSaveManager::dumpSaveContentsToFile - container in the way; not written");
            return;
        }
        if (fitForBackup && !backupFile(path, getLocalSavePath())) {
            failed(getBackupPath(getLocalSavePath(), 0));
            removeFile(getTempPath());
            ENGINE_ERROR(kTag, "CloudSaveManager::dumpSaveContentsToFile - Problem with creating backups");
            return;
        }
        // rename() replaces the container atomically: there is never a moment without one.
        if (!commitTempFile(path)) {
            failed(path);
            ENGINE_ERROR(kTag,
                         "CloudSaveManager::dumpSaveContentsToFile - Error with writeMemoryArchiveToFile. Container "
                         "kept as it was.");
            return;
        }
        result = true;
    });
    if (!failedFile.empty()) tellPlayerSaveNotWritten(failedFile, error);
    return result;
}

bool CloudSaveManager::writeCacheContainer() {
    bool result = false;
    coordinatedCacheWrite([this, &result](const std::string& path, bool usable) {
        if (!usable) return;
        bool fitForBackup = false;
        if (!clearWayForContainer(path, mbCacheContainerDamaged, mbCacheContainerUnopenable, fitForBackup)) return;
        result = writeMemoryToFile(path, mvCacheMemoryArchive.data(), miCacheMemoryArchiveUsed);
    });
    return result;
}

// ---- Container files --------------------------------------------------------------------------------

namespace {

// The public readers' results: the archive's length, 0 for a file that cannot be opened, -1 for one
// that is too large, reads short or is no regular file.
int32_t readResult(ContainerRead read, int32_t length) {
    if (read == ContainerRead::Read) return length;
    if (read == ContainerRead::Missing || read == ContainerRead::Unopenable) return 0;
    return -1;
}

}  // namespace

int32_t CloudSaveManager::readVRNFileToMemory(const std::string& path, uint8_t* buffer, int32_t capacity,
                                              int32_t& version) {
    std::string why;
    int32_t length = 0;
    ContainerRead read = readContainer(path, true, fixedRoom(buffer, capacity), length, version, why);
    return readResult(read, length);
}

int32_t CloudSaveManager::readVRNFileToBuffer(const std::string& path, std::vector<uint8_t>& buffer, int32_t& version) {
    std::string why;
    int32_t length = 0;
    ContainerRead read = readContainer(path, true, growingRoom(buffer), length, version, why);
    return read == ContainerRead::Read ? length : read == ContainerRead::Missing ? 0 : -1;
}

int32_t CloudSaveManager::getVRNFileVersion(const std::string& path) {
    // A directory opens for reading too, but holds no version; like a missing file it leaves the
    // answer to the backups, as the load does.
    if (fileKind(path) != FileKind::Regular) return -1;
    FILE* file = openFile(path, "rb");
    if (!file) return -1;
    uint8_t header[kHeaderSize] = {};
    size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return isHeaded(header, static_cast<long>(got)) ? headerVersion(header) : 0;
}

bool CloudSaveManager::writeMemoryToVRNFile(const std::string& path, const uint8_t* data, int32_t length,
                                            int32_t version) {
    uint8_t header[kHeaderSize];
    makeHeader(header, version);
    return writeTempFile(header, sizeof header, data, length) && commitTempFile(path);
}

int32_t CloudSaveManager::readFileToMemory(const std::string& path, uint8_t* buffer, int32_t capacity) {
    std::string why;
    int32_t length = 0;
    int32_t version = 0;
    ContainerRead read = readContainer(path, false, fixedRoom(buffer, capacity), length, version, why);
    return readResult(read, length);
}

bool CloudSaveManager::writeMemoryToFile(const std::string& path, const uint8_t* data, int32_t length) {
    return writeTempFile(nullptr, 0, data, length) && commitTempFile(path);
}

bool CloudSaveManager::backupFile(const std::string& path, const std::string& base) {
    const std::string newest = getBackupPath(base, 0);
    const std::string copy = newest + ".tmp";
    // Something other than a file at the copy's name (a folder, say) would fail every backup, and
    // every save with it: it is set aside as one at the temporary save name is.
    if (fileKind(copy) == FileKind::Other &&
        SetAside::SetAsideFile(copy, "no regular file at the backup's temporary name").empty())
        return false;
    if (!copyFile(path, copy)) {
        removeFile(copy);
        return false;
    }
    // Something other than a file where a backup goes (a directory, say) would block the rotation,
    // and every save with it, for good: it is set aside like any damaged container.
    for (int index = 0; index < 2; ++index) {
        const std::string backup = getBackupPath(base, index);
        if (fileKind(backup) == FileKind::Other && SetAside::SetAsideFile(backup, "no regular file").empty()) {
            removeFile(copy);
            return false;
        }
    }
    // Renaming over backup 1 replaces it in one step; until the copy moves in, backup 1 holds what
    // backup 0 held, so every generation but the oldest is on the disk at every moment.
    if (fileKind(newest) == FileKind::Regular && renameFile(newest, getBackupPath(base, 1)) != 0) {
        removeFile(copy);
        return false;
    }
    if (renameFile(copy, newest) != 0) {
        removeFile(copy);
        return false;
    }
    // Beside the container, the sync after the container's own rename makes these renames durable
    // too (a journal keeps them in order); elsewhere (a cloud container) they are synced here, first.
    return directoryOf(path) == directoryOf(newest) || syncDirectoryOf(newest);
}

bool CloudSaveManager::copyFile(const std::string& from, const std::string& to) {
    FILE* source = openFile(from, "rb");
    if (!source) return false;
    FILE* target = openFile(to, "wb");
    if (!target) {
        std::fclose(source);
        return false;
    }
    bool ok = true;
    char block[kCopyBlock];
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, source);
        if (n > 0 && std::fwrite(block, 1, n, target) != n) {
            ok = false;
            break;
        }
        if (n < sizeof block) {
            ok = !std::ferror(source);
            break;
        }
    }
    std::fclose(source);
    return flushAndClose(target) && ok;
}

int CloudSaveManager::renameFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str());
}

int CloudSaveManager::removeFile(const std::string& path) { return std::remove(path.c_str()); }

namespace {
CloudSaveManager::FileOpener& fileOpener() {
    static CloudSaveManager::FileOpener opener;
    return opener;
}
}  // namespace

FILE* CloudSaveManager::openFile(const std::string& path, const char* mode) {
    const FileOpener& opener = fileOpener();
    return opener ? opener(path, mode) : std::fopen(path.c_str(), mode);
}

void CloudSaveManager::SetFileOpener(FileOpener opener) { fileOpener() = std::move(opener); }

bool CloudSaveManager::doesFileExist(const std::string& path) {
    FILE* file = openFile(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

void CloudSaveManager::createEmptyArchiveIfPossible(const std::string& path) {
    // A file that is there but cannot be opened is not replaced either.
    if (doesFileExist(path) || fileKind(path) != FileKind::Missing) return;
    FILE* file = openTempFile();
    if (!file) return;
    int error = 0;
    archive* writer = openEncryptedArchiveWriterOnFile(file, error);
    CHECK_ARCHIVE_ERROR(writer, error);
    int status = error | closeWriter(writer);
    CHECK_CLOSED_ARCHIVE_ERROR(status);
    bool written = flushAndClose(file);
    if (status == 0 && written)
        commitTempFile(path);
    else
        removeFile(getTempPath());
}

int32_t CloudSaveManager::getSaveVRNFileVersion() {
    if (!IsSaveInitialized()) return 0;
    int32_t result = 0;
    coordinatedRead(getSavePathForReading(), [&result](const std::string& path, bool usable) {
        if (!usable) {
            result = 0;
            return;
        }
        // A negative version is damage, which the load passes over for the backups too.
        result = getVRNFileVersion(path);
        for (int index = 0; index < 2 && result < 0; ++index)
            result = getVRNFileVersion(getBackupPath(getLocalSavePath(), index));
    });
    return result;
}

// ---- The settings container ---------------------------------------------------------------------------

namespace {

// Whether the file at `path` is a container the readers take: within the size bound, and an archive
// that passes the validity test.
bool readersAccept(const std::string& path) {
    std::vector<uint8_t> bytes;
    int32_t version = 0;
    const int32_t length = CloudSaveManager::readVRNFileToBuffer(path, bytes, version);
    return length > 0 && CloudSaveManager::isValidArchive(bytes.data(), length);
}

}  // namespace

bool CloudSaveManager::writeArchive(const std::string& path, const std::string& name, const char* text,
                                    int64_t length) {
    std::string entry = normalizeEntryName(name);
    if (entry.empty()) return false;
    Rebuild rebuild{&entry, text ? text : "", dataLength(text, length), true};
    // The readers refuse a document past their bound, and then the whole container with it.
    if (rebuild.size > kMaxEntryData) {
        ENGINE_ERROR(kTag,
                     "CloudSaveManager::writeArchive %s in %s: %zu bytes is more than a container may hold; "
                     "the container is kept as it was",
                     entry.c_str(), path.c_str(), rebuild.size);
        return false;
    }
    FILE* container = openFile(path, "rb");
    if (!container && errno != ENOENT) {
        ENGINE_ERROR(kTag,
                     "CloudSaveManager::writeArchive %s cannot be opened (%s); left in place and not written over",
                     path.c_str(), std::strerror(errno));
        return false;
    }
    FILE* temp = openTempFile();
    if (!temp) {
        if (container) std::fclose(container);
        return false;
    }
    int writeError = 0;
    archive* writer = openEncryptedArchiveWriterOnFile(temp, writeError);
    CHECK_ARCHIVE_ERROR(writer, writeError);
    int readError = 0;
    bool replaced = false;
    if (container) {
        if (writeError == 0) {
            FileSource source;
            archive* reader = openArchiveReaderOnFile(container, source, readError);
            CHECK_ARCHIVE_ERROR(reader, readError);
            if (readError == 0) replaced = copyEntries(reader, writer, rebuild, readError, writeError);
            int freed = archive_read_free(reader);
            CHECK_CLOSED_ARCHIVE_ERROR(freed);
            readError |= freed;
        }
        std::fclose(container);
    }
    if (writeError == 0 && !replaced) writeNewEntry(writer, entry, rebuild.data, rebuild.size, writeError);
    int closed = closeWriter(writer);
    CHECK_CLOSED_ARCHIVE_ERROR(closed);
    writeError |= closed;
    bool written = flushAndClose(temp);
    // A failed or short write of the new container never replaces the old one.
    if (writeError != 0 || !written) {
        removeFile(getTempPath());
        return false;
    }
    // Nor does one that the readers would refuse (past the bounds on the entries together).
    if (!readersAccept(getTempPath())) {
        ENGINE_ERROR(kTag,
                     "CloudSaveManager::writeArchive %s with %s would not read back; the container is kept as "
                     "it was",
                     path.c_str(), entry.c_str());
        removeFile(getTempPath());
        return false;
    }
    // An old container that could not be read is kept aside rather than replaced; the new one holds
    // what could be read of it. The result still says that something was wrong.
    if (readError != 0) {
        bool stillThere = false;
        setAsideDamaged(path, "settings container does not read", &stillThere);
        if (stillThere) {
            removeFile(getTempPath());
            return false;
        }
    }
    return commitTempFile(path) && readError == 0;
}

std::string CloudSaveManager::readArchive(const std::string& path, const std::string& name) {
    FILE* container = openFile(path, "rb");
    if (!container) {
        if (errno != ENOENT)
            ENGINE_ERROR(kTag, "CloudSaveManager::readArchive %s cannot be opened (%s)", path.c_str(),
                         std::strerror(errno));
        return "";
    }
    std::string wanted = normalizeEntryName(name);
    FileSource source;
    int error = 0;
    archive* reader = openArchiveReaderOnFile(container, source, error);
    CHECK_ARCHIVE_ERROR(reader, error);
    std::string data;
    if (error == 0) {
        archive_entry* entry = nullptr;
        for (;;) {
            Step step = nextEntry(reader, &entry);
            if (step != Step::Entry) {
                if (step == Step::Error) CHECK_ARCHIVE_ERROR(reader, ARCHIVE_FATAL);
                break;
            }
            if (entryName(entry) == wanted) {
                if (!readEntryData(reader, data)) {
                    CHECK_ARCHIVE_ERROR(reader, ARCHIVE_FATAL);
                    data.clear();
                }
                break;
            }
            if (!discardEntryData(reader)) {
                CHECK_ARCHIVE_ERROR(reader, ARCHIVE_FATAL);
                break;
            }
        }
    }
    CHECK_CLOSED_ARCHIVE_ERROR(archive_read_free(reader));
    std::fclose(container);
    if (error != 0) ENGINE_ERROR(kTag, "CloudSaveManager::readArchive %s is no readable archive", path.c_str());
    return data;
}

bool CloudSaveManager::removeArchive(const std::string& path, const std::string& name) {
    FILE* container = openFile(path, "rb");
    if (!container) return false;
    FILE* temp = openTempFile();
    if (!temp) {
        std::fclose(container);
        return false;
    }
    std::string entry = normalizeEntryName(name);
    Rebuild rebuild{&entry, nullptr, 0, false};
    int writeError = 0;
    archive* writer = openEncryptedArchiveWriterOnFile(temp, writeError);
    CHECK_ARCHIVE_ERROR(writer, writeError);
    int readError = 0;
    FileSource source;
    archive* reader = openArchiveReaderOnFile(container, source, readError);
    CHECK_ARCHIVE_ERROR(reader, readError);
    if (writeError == 0 && readError == 0) copyEntries(reader, writer, rebuild, readError, writeError);
    int closed = closeWriter(writer);
    CHECK_CLOSED_ARCHIVE_ERROR(closed);
    writeError |= closed;
    bool written = flushAndClose(temp);
    int freed = archive_read_free(reader);
    CHECK_CLOSED_ARCHIVE_ERROR(freed);
    readError |= freed;
    std::fclose(container);
    // A container that does not read keeps what it holds: a removal is no reason to lose the rest.
    if (writeError != 0 || !written || readError != 0) {
        removeFile(getTempPath());
        return false;
    }
    return commitTempFile(path);
}

bool CloudSaveManager::doesArchiveExist(const std::string& path, const std::string& name) {
    FILE* container = openFile(path, "rb");
    if (!container) return false;
    std::string wanted = normalizeEntryName(name);
    FileSource source;
    int error = 0;
    archive* reader = openArchiveReaderOnFile(container, source, error);
    CHECK_ARCHIVE_ERROR(reader, error);
    bool matched = error == 0 && walkFindsEntry(reader, wanted);
    CHECK_CLOSED_ARCHIVE_ERROR(archive_read_free(reader));
    std::fclose(container);
    return matched;
}
