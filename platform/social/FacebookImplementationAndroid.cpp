#include "platform/social/FacebookImplementationAndroid.h"

#include <jni.h>

#include <utility>

#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/jni/JavaHostClasses.h"
#include "platform/share/AndroidShareManager.h"
#include "platform/share/ShareCommand.h"

namespace {
using engine::JniEnvironment;

constexpr const char* kTag = "FacebookImplementationAndroid";

// Shared by every instance; touched only on the main thread.
struct SharedState {
    std::function<void(bool)> logInSlot;
    std::function<void(bool)> inviteSlot;
    std::vector<std::function<void()>> fullAuthentication;
    std::string userId;
    std::string userName;
    std::vector<std::string> friendIds;
};

SharedState& shared() {
    static SharedState state;
    return state;
}

std::string listenerPath() { return JavaHostClasses::Path(FacebookImplementationAndroid::kListenerClass); }

// On the host's thread: the arguments are copied, the rest runs on the main thread.
void JNICALL sessionStatusCallback(JNIEnv*, jobject, jboolean loggedIn) {
    const bool flag = loggedIn != JNI_FALSE;
    JniEnvironment::PostToMainThread([flag] { FacebookImplementationAndroid::OnSessionStatus(flag); });
}

void JNICALL inviteFriendCallback(JNIEnv*, jobject, jboolean sent) {
    const bool flag = sent != JNI_FALSE;
    JniEnvironment::PostToMainThread([flag] { FacebookImplementationAndroid::OnInviteFriend(flag); });
}

void JNICALL fullyAuthenticated(JNIEnv* env, jobject, jstring userName, jstring userId, jobjectArray friendIds) {
    std::string name = JniEnvironment::ToUtf8(env, userName);
    std::string id = JniEnvironment::ToUtf8(env, userId);
    std::vector<std::string> friends = JniEnvironment::ToStringList(env, friendIds);
    JniEnvironment::PostToMainThread([name = std::move(name), id = std::move(id), friends = std::move(friends)] {
        FacebookImplementationAndroid::OnFullyAuthenticated(name, id, friends);
    });
}

// Binds the natives to the listener class in use, once per class.
bool bindNatives() {
    static std::string boundClass;
    if (!JniEnvironment::HasJavaVM()) return false;
    const std::string path = listenerPath();
    if (boundClass == path) return true;
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("sessionStatusCallback"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(&sessionStatusCallback)},
        {const_cast<char*>("inviteFriendCallback"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(&inviteFriendCallback)},
        {const_cast<char*>("fullyAuthenticated"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&fullyAuthenticated)},
    };
    if (!JniEnvironment::RegisterNatives(path.c_str(), kNatives, 3)) return false;
    boundClass = path;
    return true;
}

// Puts the callback into its slot and asks the host. When the listener or its method cannot be
// reached the slot keeps what it had and the callback hears false at once.
void askWithSlot(std::function<void(bool)>& slot, std::function<void(bool)> callback, const char* method) {
    if (!JniEnvironment::HasJavaVM()) engine::log(kTag, engine::LogLevel::Warning, "%s: no Java VM", method);
    // A missing class was logged by the binding.
    if (!JniEnvironment::HasJavaVM() || !bindNatives()) {
        if (callback) callback(false);
        return;
    }
    std::function<void(bool)> previous = std::exchange(slot, std::move(callback));
    if (JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), JavaHostClasses::kGetJniInstance, method, "()V"))
        return;  // the previous callback goes here, uncalled
    std::function<void(bool)> refused = std::exchange(slot, std::move(previous));
    if (refused) refused(false);
}
}  // namespace

bool FacebookImplementationAndroid::BindNatives() { return bindNatives(); }

void FacebookImplementationAndroid::logIn(bool silent, std::function<void(bool)> callback) {
    askWithSlot(shared().logInSlot, std::move(callback), silent ? "silentLogin" : "loginWithUI");
}

void FacebookImplementationAndroid::silentLogIn(std::function<void(bool)> callback) {
    logIn(true, std::move(callback));
}

void FacebookImplementationAndroid::logInWithUI(std::function<void(bool)> callback) {
    logIn(false, std::move(callback));
}

void FacebookImplementationAndroid::logOut() {
    if (!JniEnvironment::HasJavaVM()) return;
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), JavaHostClasses::kGetJniInstance, "logOut", "()V");
}

void FacebookImplementationAndroid::sharePicture(std::string path, std::function<void(bool)> callback) {
    AndroidShareManager::getInstance()->sharePicture(path, ShareCommand::GetShareText(path), std::move(callback));
}

void FacebookImplementationAndroid::inviteFriends(std::function<void(bool)> callback) {
    askWithSlot(shared().inviteSlot, std::move(callback), "inviteFriend");
}

bool FacebookImplementationAndroid::isFullyAuthenticated() const {
    if (!JniEnvironment::HasJavaVM()) return false;
    return JniEnvironment::CallInstanceBooleanMethod(listenerPath().c_str(), JavaHostClasses::kGetJniInstance,
                                                     "isFullyAuthenticated", "()Z", false);
}

void FacebookImplementationAndroid::addCallbackForFullAuthentication(std::function<void()> callback) {
    if (callback) shared().fullAuthentication.push_back(std::move(callback));
}

void FacebookImplementationAndroid::clearCallbacksForFullAuthentication() { shared().fullAuthentication.clear(); }

bool FacebookImplementationAndroid::isUserLoggedIn() const {
    if (!JniEnvironment::HasJavaVM()) return false;
    return JniEnvironment::CallStaticBooleanMethod(listenerPath().c_str(), "isUserLoggedIn", "()Z", false);
}

std::string FacebookImplementationAndroid::getUserID() const { return shared().userId; }

std::string FacebookImplementationAndroid::getUserName() const { return shared().userName; }

std::vector<std::string> FacebookImplementationAndroid::getUserFriendsIDs() const { return shared().friendIds; }

void FacebookImplementationAndroid::OnSessionStatus(bool loggedIn) {
    // A copy: the callback may start another sign-in, which replaces the slot while it runs.
    std::function<void(bool)> callback = shared().logInSlot;
    if (callback) callback(loggedIn);
}

void FacebookImplementationAndroid::OnInviteFriend(bool sent) {
    std::function<void(bool)> callback = shared().inviteSlot;
    if (callback) callback(sent);
}

void FacebookImplementationAndroid::OnFullyAuthenticated(const std::string& userName, const std::string& userId,
                                                         const std::vector<std::string>& friendIds) {
    // The player is stored first: the callbacks read his id, name and friends.
    shared().userId = userId;
    shared().userName = userName;
    shared().friendIds = friendIds;
    std::vector<std::function<void()>>& callbacks = shared().fullAuthentication;
    // Counted again after each call: a callback added meanwhile runs in this pass. Each is copied
    // out first, as adding one may move the list.
    for (size_t i = 0; i < callbacks.size(); ++i) {
        std::function<void()> callback = callbacks[i];
        if (callback) callback();
    }
    callbacks.clear();
}

void FacebookImplementationAndroid::ResetSharedState() { shared() = SharedState(); }
