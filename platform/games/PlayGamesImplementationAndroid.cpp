/*
 * Carries games-service calls to the host's Java listener and brings its answers back. Sign-ins
 * wait in mvLoginCallbacks until a native posts the answer to the main thread, where
 * onLoginCallback runs and empties the list. Full-authentication callbacks travel the same way
 * through a list of their own. setUserData fills the fields that the id, name and friends getters
 * read without asking Java.
 */
#include "platform/games/PlayGamesImplementationAndroid.h"

#include <jni.h>

#include <utility>

#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/jni/JavaHostClasses.h"
#include "platform/social/SocialManager.h"

PlayGamesImplementationAndroid* PlayGamesImplementationAndroid::spInstance = nullptr;

namespace {
using engine::JniEnvironment;

constexpr const char* kTag = "PlayGamesImplementationAndroid";

// On the host's thread: the arguments are copied, the rest runs on the main thread.
void JNICALL loginCallback(JNIEnv*, jobject, jboolean signedIn) {
    // The flag is captured by value because the task may run after this native has returned.
    const bool flag = signedIn != JNI_FALSE;
    JniEnvironment::PostToMainThread([flag] { PlayGamesImplementationAndroid::getInstance()->onLoginCallback(flag); });
}

void JNICALL fullAuthenticationCallback(JNIEnv*, jobject) {
    JniEnvironment::PostToMainThread(
        [] { PlayGamesImplementationAndroid::getInstance()->onFullAuthenticationCallback(); });
}

// The Java references are valid only on this thread and during this call, so the strings are
// converted before posting. The C++ copies are then moved into the task, which owns them until it
// runs.
void JNICALL setUserDataNative(JNIEnv* env, jobject, jstring userName, jstring userId, jobjectArray friendIds) {
    std::string name = JniEnvironment::ToUtf8(env, userName);
    std::string id = JniEnvironment::ToUtf8(env, userId);
    std::vector<std::string> friends = JniEnvironment::ToStringList(env, friendIds);
    JniEnvironment::PostToMainThread([name = std::move(name), id = std::move(id), friends = std::move(friends)] {
        PlayGamesImplementationAndroid::getInstance()->setUserData(name, id, friends);
    });
}

// This one goes to the social manager, not to the bridge; the null test is made when the task
// runs, as the manager may be gone by then.
void JNICALL deauthenticatePlayGames(JNIEnv*, jobject) {
    JniEnvironment::PostToMainThread([] {
        if (SocialManager* social = SocialManager::GetInstance()) social->deauthenticatePlayGames();
    });
}

// Calls every callback of the list in order, counting it again after each call, then empties it.
template <typename Callback, typename... Arguments>
void runAll(std::vector<Callback>& callbacks, Arguments... arguments) {
    // With A and B waiting, if A adds C the size becomes 3 and C is called in this same pass with
    // the same arguments; the clear then removes all three.
    for (size_t i = 0; i < callbacks.size(); ++i) {
        Callback callback = callbacks[i];  // a copy: a callback adding one may move the list
        if (callback) callback(arguments...);
    }
    callbacks.clear();
}
}  // namespace

// An instance made here after the previous one was deleted starts with empty lists and no player
// data.
PlayGamesImplementationAndroid* PlayGamesImplementationAndroid::getInstance() {
    if (!spInstance) {
        PlayGamesManager::GetInstance();  // its owner, which deletes it at process exit
        spInstance = new PlayGamesImplementationAndroid();
    }
    return spInstance;
}

PlayGamesImplementationAndroid::~PlayGamesImplementationAndroid() {
    // Clearing the pointer makes peekInstance return null again, so the instance is not deleted
    // twice.
    if (spInstance == this) spInstance = nullptr;
}

// Binds once per class path: a repeated call with the same path returns at once, while a path
// changed through JavaHostClasses::SetPackage binds again. The path is stored only after success,
// so a failed attempt is retried at the next call.
bool PlayGamesImplementationAndroid::BindNatives() {
    static std::string boundClass;
    if (!JniEnvironment::HasJavaVM()) return false;
    const std::string path = JavaHostClasses::Path(kListenerClass);
    if (boundClass == path) return true;
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("loginCallback"), const_cast<char*>("(Z)V"), reinterpret_cast<void*>(&loginCallback)},
        {const_cast<char*>("fullAuthenticationCallback"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&fullAuthenticationCallback)},
        {const_cast<char*>("setUserData"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&setUserDataNative)},
        {const_cast<char*>("deauthenticatePlayGames"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&deauthenticatePlayGames)},
    };
    // The count must match the entries of kNatives, and each signature there must match its
    // function's parameters, since the casts hide a mismatch from the compiler.
    if (!JniEnvironment::RegisterNatives(path.c_str(), kNatives, 4)) return false;
    boundClass = path;
    return true;
}

std::string PlayGamesImplementationAndroid::listenerPath() const { return JavaHostClasses::Path(msClassPath.c_str()); }

// With the default package this gives "getInstance()Lorg/hostlayer/PlayGamesLifecycleListener;",
// the static's name followed by its JNI signature.
std::string PlayGamesImplementationAndroid::getter() const { return "getInstance()L" + listenerPath() + ";"; }

void PlayGamesImplementationAndroid::showPlayGames() {
    if (!JniEnvironment::HasJavaVM()) return;
    // Both temporary strings live until the end of this full expression, so their c_str pointers
    // hold for the whole call.
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "showLeaderboard", "()V");
}

void PlayGamesImplementationAndroid::showAchievements() {
    // A true answer implies a Java VM, because isPlayerLoggedIn returns false without one; no
    // separate test is needed here.
    if (isPlayerLoggedIn()) {
        JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "showAchievementsView", "()V");
        return;
    }
    // The lambda captures nothing and looks the instance up when the answer comes, so it holds no
    // pointer to this object while it waits. Without a VM logIn answers false at once and no view
    // opens.
    logIn([](bool signedIn) {
        if (signedIn) getInstance()->showAchievements();
    });
}

// Shared by both kinds of sign-in, which differ only in the Java method called. The natives are
// bound before the host is asked, as its answer comes back through them.
void PlayGamesImplementationAndroid::signIn(const char* method, std::function<void(bool)> callback) {
    if (!JniEnvironment::HasJavaVM()) engine::log(kTag, engine::LogLevel::Warning, "%s: no Java VM", method);
    // A missing class was logged by the binding.
    if (!JniEnvironment::HasJavaVM() || !BindNatives()) {
        if (callback) callback(false);
        return;
    }
    // Queued before the Java call, so that the callback is already waiting when the host's answer
    // is handled.
    mvLoginCallbacks.push_back(std::move(callback));
    // A true result means only that the call went out; the sign-in's outcome arrives later through
    // onLoginCallback.
    if (JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), method, "()V")) return;
    // Nobody will answer this one: it leaves the queue and hears false now.
    std::function<void(bool)> refused = std::move(mvLoginCallbacks.back());
    // The entry is taken off before the callback runs, so a callback that signs in again finds the
    // queue without it.
    mvLoginCallbacks.pop_back();
    if (refused) refused(false);
}

void PlayGamesImplementationAndroid::logIn(std::function<void(bool)> callback) {
    signIn("loginWithUI", std::move(callback));
}

void PlayGamesImplementationAndroid::silentLogIn(std::function<void(bool)> callback) {
    signIn("silentLogin", std::move(callback));
}

// Only the host is told: the stored id, name and friends stay until the next setUserData, and
// waiting callbacks stay queued.
void PlayGamesImplementationAndroid::logOut() {
    if (!JniEnvironment::HasJavaVM()) return;
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "logout", "()V");
}

bool PlayGamesImplementationAndroid::isFullyAuthenticated() const {
    if (!JniEnvironment::HasJavaVM()) return false;
    return JniEnvironment::CallInstanceBooleanMethod(listenerPath().c_str(), getter().c_str(), "isFullyAuthenticated",
                                                     "()Z", false);
}

void PlayGamesImplementationAndroid::addCallbackForFullAuthentication(std::function<void()> callback) {
    if (!callback) return;
    // An already authenticated player means the callback runs inside this call, before it returns
    // to the caller.
    if (isFullyAuthenticated()) {
        callback();
        return;
    }
    mvFullAuthenticationCallbacks.push_back(std::move(callback));
}

void PlayGamesImplementationAndroid::clearCallbacksForFullAuthentication() { mvFullAuthenticationCallbacks.clear(); }

bool PlayGamesImplementationAndroid::isPlayerLoggedIn() const {
    if (!JniEnvironment::HasJavaVM()) return false;
    // The last argument is the answer used when the call cannot be made, so an unreachable
    // listener reads as not logged in.
    return JniEnvironment::CallInstanceBooleanMethod(listenerPath().c_str(), getter().c_str(), "isLogged", "()Z",
                                                     false);
}

void PlayGamesImplementationAndroid::reportAchievementProgress(std::string achievementId, float percent) {
    if (!JniEnvironment::HasJavaVM()) return;
    // The F in the signature is a Java float; percent is passed on as given, without scaling or
    // clamping.
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "reportAchievementProgress",
                                           "(Ljava/lang/String;F)V", {std::move(achievementId), percent});
}

void PlayGamesImplementationAndroid::reportScore(std::string leaderboardId, int64_t score) {
    if (!JniEnvironment::HasJavaVM()) return;
    // The J in the signature is a 64-bit Java long, so the score has to stay an int64_t.
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), getter().c_str(), "reportLeaderboardScore",
                                           "(Ljava/lang/String;J)V", {std::move(leaderboardId), score});
}

// A refusal also empties the queue: with three sign-ins waiting, one false reaches all three, and
// a second answer finds nobody.
void PlayGamesImplementationAndroid::onLoginCallback(bool signedIn) { runAll(mvLoginCallbacks, signedIn); }

void PlayGamesImplementationAndroid::onFullAuthenticationCallback() { runAll(mvFullAuthenticationCallbacks); }

// Replaces all three fields together; an empty friend list erases the earlier one.
void PlayGamesImplementationAndroid::setUserData(const std::string& userName, const std::string& userId,
                                                 const std::vector<std::string>& friendIds) {
    msUserID = userId;
    msUserName = userName;
    mvFriendsIDs = friendIds;
}
