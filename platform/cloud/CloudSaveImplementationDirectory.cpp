/*
 * Plays the cloud with plain files in one directory. Sign-ins and synchronisations go through
 * Answer, which either calls back at once or queues the callback in mvPending until Advance has
 * aged it enough; the signed-in state changes only when a sign-in's answer is delivered. The other
 * operations finish before they return and use error codes rather than exceptions for file errors.
 * Moves, sign-ins and synchronisations enter their name in mvCalls before doing any work, so a
 * failed one is recorded too.
 */
#include "platform/cloud/CloudSaveImplementationDirectory.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "CloudSaveImplementationDirectory";
constexpr const char* kSaveFileName = "sr2.vrnsave";

// A move that also works across file systems; the source stays when the copy fails.
bool MoveFile(const std::string& from, const std::string& to) {
    // A rename cannot cross file systems, so any failure falls back to copy and remove. The copy
    // overwrites an existing target, as a POSIX rename would, and resets the error the rename
    // left.
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error) return true;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        ENGINE_ERROR(kTag, "cannot move %s to %s: %s", from.c_str(), to.c_str(), error.message().c_str());
        return false;
    }
    std::filesystem::remove(from, error);
    return true;
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

CloudSaveImplementationDirectory::CloudSaveImplementationDirectory(std::string directory)
    : msDirectory(std::move(directory)) {
    std::error_code error;
    std::filesystem::create_directories(msDirectory, error);
}

void CloudSaveImplementationDirectory::SetConflict(bool inConflict, std::string betterCopy) {
    mbConflict = inConflict;
    msBetterCopy = std::move(betterCopy);
}

std::string CloudSaveImplementationDirectory::GetCloudSavePath() const { return msDirectory + "/" + kSaveFileName; }

void CloudSaveImplementationDirectory::Advance(float seconds) {
    // With a delay of 2, Advance(1.5) leaves 0.5 and a further Advance(0.5) leaves 0, which counts
    // as due.
    for (Pending& pending : mvPending) pending.mfRemaining -= seconds;
    // An answer may ask for another; it waits for the next call.
    std::vector<Pending> due;
    for (auto it = mvPending.begin(); it != mvPending.end();) {
        if (it->mfRemaining <= 0.f) {
            due.push_back(std::move(*it));
            it = mvPending.erase(it);
        } else {
            ++it;
        }
    }
    // Run only after the walk over mvPending has ended: a callback that reaches Answer may append
    // to that vector, which would invalidate the iterators.
    for (Pending& pending : due) pending.mCallback();
}

// The delay is read when the answer is asked for; changing it later leaves queued answers as they
// are. With no delay the callback runs before authenticate or syncCloudSave returns.
void CloudSaveImplementationDirectory::Answer(std::function<void()> callback) {
    if (mfAnswerDelay <= 0.f) {
        callback();
        return;
    }
    mvPending.push_back({mfAnswerDelay, std::move(callback)});
}

bool CloudSaveImplementationDirectory::isFileAlreadyInCloud(const std::string& fileName) const {
    std::error_code error;
    return std::filesystem::is_regular_file(msDirectory + "/" + fileName, error);
}

void CloudSaveImplementationDirectory::authenticate(std::function<void(bool)> callback) {
    mvCalls.emplace_back("authenticate");
    if (meSignIn == SignIn::NoAnswer) return;
    // Fixed at the time of asking, so a later SetSignInAnswer does not change an answer already
    // queued.
    const bool succeeded = meSignIn == SignIn::Succeed;
    Answer([this, succeeded, callback = std::move(callback)]() {
        // Set before the callback runs, so isCloudTurnedOnForApp already agrees with the result it
        // is given; a failed sign-in also ends an earlier one.
        mbSignedIn = succeeded;
        if (callback) callback(succeeded);
    });
}

void CloudSaveImplementationDirectory::moveFileToCloud(const std::string& path, bool) {
    mvCalls.emplace_back("moveFileToCloud");
    MoveFile(path, msDirectory + "/" + FileNameOf(path));
}

void CloudSaveImplementationDirectory::moveFileFromCloud(const std::string& path, bool) {
    mvCalls.emplace_back("moveFileFromCloud");
    const std::string cloud = msDirectory + "/" + FileNameOf(path);
    std::error_code error;
    if (std::filesystem::is_regular_file(cloud, error)) MoveFile(cloud, path);
}

bool CloudSaveImplementationDirectory::resolveCloudSaveConflicts() {
    mvCalls.emplace_back("resolveCloudSaveConflicts");
    if (!mbConflict) return false;
    // Cleared before the copy, so the conflict counts as settled whatever follows and a second
    // call answers false.
    mbConflict = false;
    if (msBetterCopy.empty()) return false;
    std::error_code error;
    std::filesystem::copy_file(msBetterCopy, GetCloudSavePath(), std::filesystem::copy_options::overwrite_existing,
                               error);
    return !error;
}

void CloudSaveImplementationDirectory::syncCloudSave(std::function<void()> callback) {
    mvCalls.emplace_back("syncCloudSave");
    Answer([callback = std::move(callback)]() {
        if (callback) callback();
    });
}

void CloudSaveImplementationDirectory::coordinatedCloudFileRead(const std::string& path, FileCallback callback) const {
    // The callback runs even when access is refused and has to look at the flag before touching
    // the file.
    if (callback) callback(path, mbFileAccessAllowed);
}

void CloudSaveImplementationDirectory::coordinatedCloudFileWrite(const std::string& path, FileCallback callback) const {
    if (callback) callback(path, mbFileAccessAllowed);
}

void CloudSaveImplementationDirectory::coordinatedCloudFileWriteWithLocalWorkingCopy(const std::string& path,
                                                                                     FileCallback callback) const {
    // The directory is the cloud itself: the written file is already where the cloud keeps it.
    if (callback) callback(path, mbFileAccessAllowed);
}

void CloudSaveImplementationDirectory::deleteCloud() {
    mvCalls.emplace_back("deleteCloud");
    std::error_code error;
    std::filesystem::remove(GetCloudSavePath(), error);
}

void CloudSaveImplementationDirectory::printDebugInfo() const { ENGINE_LOG(kTag, "%s", getDebugInfoString().c_str()); }

std::string CloudSaveImplementationDirectory::getDebugInfoString() const {
    return "cloud directory " + msDirectory + (mbSignedIn ? ", signed in" : ", not signed in") +
           (mbConflict ? ", in conflict" : "");
}
