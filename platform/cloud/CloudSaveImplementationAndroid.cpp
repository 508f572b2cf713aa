/*
 * Carries cloud saves between the game and a Java listener. A synchronisation signs the player in
 * if needed, queues its callback and asks the host to read the cloud file; the host's answer is
 * posted to the main thread, which then runs the whole queue. Three registered native functions
 * take the host's calls and reach the current bridge, where they need one, through a static
 * pointer. Sign-in answers that arrive late are matched by serial before they touch a bridge.
 */
#include "platform/cloud/CloudSaveImplementationAndroid.h"

#include <jni.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/games/PlayGamesImplementationAndroid.h"
#include "platform/jni/JavaHostClasses.h"
#include "profile/SaveHelper.h"

CloudSaveImplementationAndroid* CloudSaveImplementationAndroid::spInstance = nullptr;
uint64_t CloudSaveImplementationAndroid::siLastSerial = 0;

namespace {
using engine::JniEnvironment;

constexpr const char* kTag = "CloudSaveImplementationAndroid";

std::string listenerClassPath() { return JavaHostClasses::Path(CloudSaveImplementationAndroid::kListenerClass); }

// Method name and JNI descriptor in one string: for the class path a/b/C it gives
// "getInstance()La/b/C;".
std::string listenerGetter() { return "getInstance()L" + listenerClassPath() + ";"; }

// Answered on the host's thread: a constant.
jstring JNICALL getSaveFilename(JNIEnv* env, jclass) {
    return JniEnvironment::NewString(env, CloudSaveImplementationAndroid::kSaveFilename);
}

// Answered on the host's thread, which waits for the index: the ranking reads only the files and
// asks the host for its cloud directory itself, touching no state of the game.
jint JNICALL resolveConflicts(JNIEnv* env, jclass, jobjectArray savePaths) {
    // The order must stay as the host gave it, since the number returned is a position in its
    // array, or -1 for no choice.
    const std::vector<std::string> paths = JniEnvironment::ToStringList(env, savePaths);
    const std::string directory = JniEnvironment::CallInstanceStringMethod(
        listenerClassPath().c_str(), listenerGetter().c_str(), "getCloudDirectory", "()Ljava/lang/String;");
    return CloudSaveImplementationAndroid::rankConflictingSaves(paths, directory);
}

void JNICALL syncCloudCallback(JNIEnv*, jclass) {
    // The pending queue has no lock, so it is touched on the main thread. The bridge is looked up
    // when the task runs, as it may have been destroyed since the host called.
    JniEnvironment::PostToMainThread([] {
        if (CloudSaveImplementationAndroid* bridge = CloudSaveImplementationAndroid::getInstance())
            bridge->onSyncCloudCallback();
    });
}

PlayGamesImplementationAndroid* gamesService() { return PlayGamesImplementationAndroid::getInstance(); }

// `path` lies inside `directory` (both resolved, links and ".." included), and is not the directory.
bool IsInside(const std::string& path, const std::filesystem::path& directory) {
    std::error_code error;
    // Accepts a path whose last parts do not exist, and reports failure through the error code
    // instead of throwing.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error) return false;
    // With the directory /a/cloud, /a/cloud/s.dat gives "s.dat" and passes, while /a/cloud2/s.dat
    // gives "../cloud2/s.dat" and fails, though a plain prefix test would accept it. An empty
    // result means that no relative path exists, and it must be ruled out before the first
    // component is read.
    const std::filesystem::path relative = resolved.lexically_relative(directory);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}
}  // namespace

CloudSaveImplementationAndroid::CloudSaveImplementationAndroid() {
    if (spInstance) ENGINE_WARN(kTag, "a second cloud-save bridge takes the host's answers from the first");
    spInstance = this;
    BindNatives();
}

CloudSaveImplementationAndroid::~CloudSaveImplementationAndroid() {
    // A bridge that was already replaced must not clear the pointer, or its successor would lose
    // the host's answers.
    if (spInstance == this) spInstance = nullptr;
}

// Lets a delayed answer find out whether its bridge still exists. The serial is compared because a
// new bridge could be allocated at the address of a destroyed one.
CloudSaveImplementationAndroid* CloudSaveImplementationAndroid::instanceWithSerial(uint64_t serial) {
    return spInstance && spInstance->miSerial == serial ? spInstance : nullptr;
}

bool CloudSaveImplementationAndroid::BindNatives() {
    // Remembers the class path bound last, so repeated calls return early and a changed path is
    // bound anew. It is set only on success, so a failed registration is tried again at the next
    // synchronisation.
    static std::string boundClass;
    if (!JniEnvironment::HasJavaVM()) return false;
    const std::string path = listenerClassPath();
    if (boundClass == path) return true;
    // Each descriptor must match its function's parameters and result: "([Ljava/lang/String;)I"
    // takes a string array and returns an int. The count passed to RegisterNatives must follow the
    // size of this table.
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("getSaveFilename"), const_cast<char*>("()Ljava/lang/String;"),
         reinterpret_cast<void*>(&getSaveFilename)},
        {const_cast<char*>("resolveConflicts"), const_cast<char*>("([Ljava/lang/String;)I"),
         reinterpret_cast<void*>(&resolveConflicts)},
        {const_cast<char*>("syncCloudCallback"), const_cast<char*>("()V"), reinterpret_cast<void*>(&syncCloudCallback)},
    };
    if (!JniEnvironment::RegisterNatives(path.c_str(), kNatives, 3)) return false;
    boundClass = path;
    return true;
}

std::string CloudSaveImplementationAndroid::listenerPath() const { return JavaHostClasses::Path(msClassPath.c_str()); }

std::string CloudSaveImplementationAndroid::getter() const { return "getInstance()L" + listenerPath() + ";"; }

bool CloudSaveImplementationAndroid::isCloudTurnedOnForDevice() const { return JniEnvironment::HasJavaVM(); }

bool CloudSaveImplementationAndroid::isCloudTurnedOnForApp() const { return gamesService()->isPlayerLoggedIn(); }

std::string CloudSaveImplementationAndroid::getCloudDirectory() const {
    if (!JniEnvironment::HasJavaVM()) return "";
    return JniEnvironment::CallInstanceStringMethod(listenerPath().c_str(), getter().c_str(), "getCloudDirectory",
                                                    "()Ljava/lang/String;");
}

bool CloudSaveImplementationAndroid::isFileAlreadyInCloud(const std::string& fileName) const {
    // Without a Java VM the answer looks the same as for a file that is not in the cloud.
    if (!JniEnvironment::HasJavaVM()) return false;
    return JniEnvironment::CallInstanceBooleanMethod(listenerPath().c_str(), getter().c_str(), "isFileInCloud",
                                                     "(Ljava/lang/String;)Z", false, {fileName});
}

bool CloudSaveImplementationAndroid::isCloudFileInConflict(const std::string& fileName) const {
    if (!JniEnvironment::HasJavaVM()) return false;
    return JniEnvironment::CallInstanceBooleanMethod(listenerPath().c_str(), getter().c_str(), "isFileInConflict",
                                                     "(Ljava/lang/String;)Z", false, {fileName});
}

// Reports true only after the synchronisation has completed, which includes the case where no
// download could be started. Without a callback nothing happens, not even a sign-in.
void CloudSaveImplementationAndroid::authenticate(std::function<void(bool)> callback) {
    if (!callback) return;
    if (gamesService()->isPlayerLoggedIn()) {
        syncSignedIn([callback] { callback(true); });
        return;
    }
    gamesService()->silentLogIn([callback, serial = miSerial](bool signedIn) {
        // The store that asked owns the bridge: with the bridge gone, nobody waits for the answer.
        CloudSaveImplementationAndroid* bridge = instanceWithSerial(serial);
        if (!bridge) return;
        if (!signedIn) {
            callback(false);
            return;
        }
        // Signed in just now: no second sign-in however the host answers the query meanwhile.
        bridge->syncSignedIn([callback] { callback(true); });
    });
}

void CloudSaveImplementationAndroid::moveFileToCloud(const std::string& path, bool flag) {
    if (!JniEnvironment::HasJavaVM()) return;
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "moveFileToCloud",
                                           "(Ljava/lang/String;Z)V", {path, flag});
}

void CloudSaveImplementationAndroid::moveFileFromCloud(const std::string& path, bool flag) {
    if (!JniEnvironment::HasJavaVM()) return;
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "moveFileFromCloud",
                                           "(Ljava/lang/String;Z)V", {path, flag});
}

bool CloudSaveImplementationAndroid::resolveCloudSaveConflicts() {
    if (!JniEnvironment::HasJavaVM()) return false;
    return JniEnvironment::CallInstanceBooleanMethod(listenerPath().c_str(), getter().c_str(), "resolveGPGFileConflict",
                                                     "()Z", false);
}

// The callback means that the attempt is over, not that a file was read: it also runs after a
// refused sign-in.
void CloudSaveImplementationAndroid::syncCloudSave(std::function<void()> callback) {
    if (gamesService()->isPlayerLoggedIn()) {
        syncSignedIn(std::move(callback));
        return;
    }
    gamesService()->silentLogIn([callback = std::move(callback), serial = miSerial](bool signedIn) {
        CloudSaveImplementationAndroid* bridge = instanceWithSerial(serial);
        if (!bridge) return;
        if (signedIn)
            bridge->syncSignedIn(callback);
        else if (callback)
            callback();
    });
}

void CloudSaveImplementationAndroid::syncSignedIn(std::function<void()> callback) {
    // The natives are bound before the host is asked, or its answer would find no native.
    if (JniEnvironment::HasJavaVM() && BindNatives()) {
        // Queued before the host is asked, so that its answer finds the callback waiting. Empty
        // callbacks are queued too, and are tested when the queue runs.
        mvPendingSyncs.push_back(std::move(callback));
        if (JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "readCloudFile", "()V"))
            return;
        // Nobody will answer this one: it completes now, without a download.
        callback = std::move(mvPendingSyncs.back());
        // Takes back only the newest entry; earlier requests keep waiting for the downloads they
        // started.
        mvPendingSyncs.pop_back();
    } else if (!JniEnvironment::HasJavaVM()) {
        ENGINE_WARN(kTag, "syncCloudSave: no Java VM");
    }
    // Reached when there is no Java VM, when the natives could not be bound or when the host call
    // failed.
    if (callback) callback();
}

void CloudSaveImplementationAndroid::onSyncCloudCallback() {
    // The download that ended serves the synchronisations asked before it; one asked by a callback
    // here started a download of its own and waits for that.
    std::vector<std::function<void()>> due;
    // If A and B each asked for a download, the first answer runs both and the second finds an
    // empty queue. The loop works on the local list alone, so a callback may add requests without
    // disturbing it.
    due.swap(mvPendingSyncs);
    for (size_t i = 0; i < due.size(); ++i)
        if (due[i]) due[i]();
}

void CloudSaveImplementationAndroid::coordinatedCloudFileRead(const std::string& path, FileCallback callback) const {
    // Nothing is copied or awaited: the callback gets the given path itself, before this method
    // returns.
    if (callback) callback(path, true);
}

void CloudSaveImplementationAndroid::coordinatedCloudFileWrite(const std::string& path, FileCallback callback) const {
    // The callback comes first, so whatever it writes to the path is in place when the host is
    // told to write the cloud file.
    if (callback) callback(path, true);
    if (!JniEnvironment::HasJavaVM()) return;
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "writeCloudFile",
                                           "(Ljava/lang/String;)V", {path});
}

void CloudSaveImplementationAndroid::coordinatedCloudFileWriteWithLocalWorkingCopy(const std::string& path,
                                                                                   FileCallback callback) const {
    // No separate working copy is made; the callback gets the same path as in a plain write.
    coordinatedCloudFileWrite(path, std::move(callback));
}

void CloudSaveImplementationAndroid::deleteCloud() {
    if (!JniEnvironment::HasJavaVM()) return;
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "deleteCloud", "()V");
}

int CloudSaveImplementationAndroid::rankConflictingSaves(const std::vector<std::string>& paths,
                                                         const std::string& cloudDirectory) {
    if (paths.empty()) {
        ENGINE_WARN(kTag, "resolveConflicts: the host named no save; none is chosen");
        return -1;
    }
    std::error_code error;
    const std::filesystem::path directory =
        cloudDirectory.empty() ? std::filesystem::path() : std::filesystem::weakly_canonical(cloudDirectory, error);
    std::vector<std::string> readable;
    // Maps positions in the filtered list back to the host's list. If the first of three paths is
    // refused, this holds {1, 2}, and a best index of 1 returns 2.
    std::vector<int> indices;
    for (size_t i = 0; i < paths.size(); ++i) {
        // The error tested here comes from resolving the directory, so a failure there refuses
        // every path. IsInside keeps its own error, so one bad path does not affect the others.
        if (directory.empty() || error || !IsInside(paths[i], directory)) {
            ENGINE_WARN(kTag, "resolveConflicts: %s is not in the cloud directory \"%s\"; not read", paths[i].c_str(),
                        cloudDirectory.c_str());
            continue;
        }
        readable.push_back(paths[i]);
        indices.push_back(static_cast<int>(i));
    }
    if (readable.empty()) {
        ENGINE_WARN(kTag, "resolveConflicts: no save in the cloud directory to choose from");
        return -1;
    }
    const int best = SaveHelper::getBestSaveIndex(readable);
    // A negative ranking means no choice and must not be used as an index.
    return best >= 0 ? indices[static_cast<size_t>(best)] : -1;
}
