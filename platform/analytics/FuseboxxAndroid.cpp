/*
 * Carries the game's ads and analytics requests to static Java methods and brings the host's
 * answers back. An outgoing call looks its method up afresh, wraps its text arguments in holders
 * that delete them, calls, and then clears a Java exception. Incoming answers enter through the
 * jni functions, are posted to the main thread and end in the callbacks stored by the latest query
 * or ad. The natives are bound before the calls they answer, and the static instance pointer tells
 * them which bridge to use.
 */
#include "platform/analytics/FuseboxxAndroid.h"

#include <sstream>
#include <utility>

#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/jni/JavaHostClasses.h"

namespace {
using engine::JniEnvironment;
constexpr const char* kTag = "Fuseboxx";

// Asked anew for every lookup and binding instead of being kept, so both follow the class path
// that JavaHostClasses gives at that moment.
std::string listenerPath() { return JavaHostClasses::Path(FuseboxxAndroid::kListenerClass); }

// One line per call into the SDK: per event, so at debug.
void logLine(const char* text) { engine::log(kTag, engine::LogLevel::Debug, "%s", text); }

/// A static method of the listener class on this thread's env.
struct ListenerMethod {
    // Belongs to the thread that fetched it, as a JNIEnv does, so a ListenerMethod is filled and
    // used within one call and not stored.
    JNIEnv* env = nullptr;
    jclass cls = nullptr;
    // Stays null unless all three lookup steps succeeded; lookUp takes it as the sign of success.
    jmethodID method = nullptr;
};

/// The listener's static, or false with the operation's one failure line.
bool lookUp(const char* name, const char* signature, ListenerMethod& out) {
    // Each step runs only when the one before it succeeded. No env means no class, no class means
    // no method, and all three failures end in the same warning below.
    out.env = JniEnvironment::GetEnv();
    if (out.env) out.cls = JniEnvironment::FindClass(listenerPath().c_str());
    if (out.cls) {
        out.method = out.env->GetStaticMethodID(out.cls, name, signature);
        // A missing method leaves a NoSuchMethodError pending, and nearly all JNI calls are
        // forbidden until it is cleared.
        if (!out.method) out.env->ExceptionClear();
    }
    if (out.method) return true;
    engine::log(kTag, engine::LogLevel::Warning, "%s jni call failure", name);
    return false;
}

/// A Java string for one call, deleted with the holder.
class LocalText {
public:
    // A failed conversion leaves mText null; get() then passes null to Java and the destructor has
    // nothing to delete.
    LocalText(JNIEnv* env, const std::string& text) : mEnv(env), mText(JniEnvironment::NewString(env, text)) {}
    // A local reference otherwise lives until the native frame returns to Java, which a
    // long-running native loop may not do for a long time, so references would pile up.
    ~LocalText() {
        if (mText) mEnv->DeleteLocalRef(mText);
    }
    // A copy would delete the same local reference a second time.
    LocalText(const LocalText&) = delete;
    LocalText& operator=(const LocalText&) = delete;
    jstring get() const { return mText; }

private:
    JNIEnv* mEnv;
    jstring mText;
};

/// The text a Java method returned, its local reference deleted.
std::string takeText(JNIEnv* env, jobject text, const char* where) {
    // A call that threw has no usable result. The exception is cleared first, and the reference
    // becomes null so that it is not deleted below.
    if (JniEnvironment::ClearException(env, where)) text = nullptr;
    std::string out = JniEnvironment::ToUtf8(env, static_cast<jstring>(text));
    if (text) env->DeleteLocalRef(text);
    return out;
}

// The natives run on the host's threads: they copy their arguments and hand the answer to the
// main thread, where the bridge of the moment (if any) takes it.
template <typename Work>
void answerOnMainThread(Work work) {
    // The instance is read inside the posted work, not in the native. A pointer fetched on the
    // host's thread could belong to a bridge destroyed before the main thread gets to run the
    // work.
    JniEnvironment::PostToMainThread([work = std::move(work)] {
        if (FuseboxxAndroid* bridge = FuseboxxAndroid::getInstance()) work(*bridge);
    });
}

void JNICALL jniSessionStartReceived(JNIEnv*, jclass) {
    answerOnMainThread([](FuseboxxAndroid& bridge) { bridge.SessionStartReceived(); });
}

void JNICALL jniAdAvailabilityResponse(JNIEnv*, jclass, jboolean available) {
    // A jboolean is an unsigned byte, so comparing with JNI_FALSE makes every nonzero value true.
    const bool flag = available != JNI_FALSE;
    answerOnMainThread([flag](FuseboxxAndroid& bridge) { bridge.AdAvailabilityResponse(flag); });
}

void JNICALL jniRewardedAdCompleteWithObject(JNIEnv* env, jclass, jstring text1, jstring text2, jstring kind,
                                             jint amount) {
    // The strings are converted here because env and the jstring arguments are valid only on this
    // thread and during this native call. The reward that travels on holds C++ strings only.
    FuseboxxReward reward{JniEnvironment::ToUtf8(env, text1), JniEnvironment::ToUtf8(env, text2),
                          JniEnvironment::ToUtf8(env, kind), static_cast<int32_t>(amount)};
    answerOnMainThread([reward](FuseboxxAndroid& bridge) { bridge.RewardedVideoCompleted(reward); });
}

void JNICALL jniAdWillClose(JNIEnv*, jclass) {
    answerOnMainThread([](FuseboxxAndroid& bridge) { bridge.AdWillClose(); });
}

void JNICALL jniAdFailedToDisplay(JNIEnv*, jclass) {
    answerOnMainThread([](FuseboxxAndroid& bridge) { bridge.AdFailedToDisplay(); });
}

void JNICALL jniGameConfigurationReceived(JNIEnv*, jclass) {
    answerOnMainThread([](FuseboxxAndroid& bridge) { bridge.GameConfigurationReceived(); });
}

// Binds the natives to the listener class in use, once per class; before any call the host answers.
void bindNatives() {
    // Remembers the last class bound successfully. If the listener path changes, the comparison
    // fails and the natives are registered again for the new class.
    static std::string boundClass;
    const std::string path = listenerPath();
    if (boundClass == path || !JniEnvironment::HasJavaVM()) return;
    // Names and signatures have to match the native declarations in the Java class exactly, for
    // instance (Z)V for one boolean. The casts are there because some JNI headers declare these
    // fields as plain char*.
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("jniSessionStartReceived"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&jniSessionStartReceived)},
        {const_cast<char*>("jniAdAvailabilityResponse"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(&jniAdAvailabilityResponse)},
        {const_cast<char*>("jniRewardedAdCompleteWithObject"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"),
         reinterpret_cast<void*>(&jniRewardedAdCompleteWithObject)},
        {const_cast<char*>("jniAdWillClose"), const_cast<char*>("()V"), reinterpret_cast<void*>(&jniAdWillClose)},
        {const_cast<char*>("jniAdFailedToDisplay"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&jniAdFailedToDisplay)},
        {const_cast<char*>("jniGameConfigurationReceived"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&jniGameConfigurationReceived)},
    };
    // The path is recorded only on success, so after a failure the next session start, ad or
    // preload tries the binding again.
    if (JniEnvironment::RegisterNatives(path.c_str(), kNatives, static_cast<int>(std::size(kNatives))))
        boundClass = path;
}
}  // namespace

// The newest bridge becomes the one the natives answer. The initialization callback is held by the
// base and runs when the session start is received.
FuseboxxAndroid::FuseboxxAndroid(std::function<void()> onInitialization) : IFuseboxx(std::move(onInitialization)) {
    spInstance = this;
    bindNatives();
}

FuseboxxAndroid::~FuseboxxAndroid() {
    // Only the current bridge clears the pointer. If bridge B was built while A still lived,
    // destroying A afterwards must leave B reachable for the natives.
    if (spInstance == this) spInstance = nullptr;
}

void FuseboxxAndroid::StartSession() {
    logLine("FuseboxxAndroid::StartSession");
    // Repeated here because the constructor's attempt does nothing without a Java VM. The host
    // reports the session through a native, so the binding has to precede the call.
    bindNatives();
    ListenerMethod call;
    if (!lookUp("startSession", "(Ljava/lang/String;)V", call)) return;
    LocalText appId(call.env, FuseboxxHelper::APP_ID);
    call.env->CallStaticVoidMethod(call.cls, call.method, appId.get());
    JniEnvironment::ClearException(call.env, "startSession");
}

// Answers within the call: the Java method returns the availability directly, so the callback has
// run before this returns, and it gets the zone passed in, not msPreloadZone.
void FuseboxxAndroid::HasAdAvailable(AvailabilityCallback callback, const std::string& zone) {
    logLine("FuseboxxAndroid::HasAdAvailable");
    mfAdAvailabilityCallback = std::move(callback);
    bool available = false;
    ListenerMethod call;
    if (lookUp("isAdAvailableForZoneID", "(Ljava/lang/String;)Z", call)) {
        LocalText text(call.env, zone);
        available = call.env->CallStaticBooleanMethod(call.cls, call.method, text.get()) != JNI_FALSE;
        // The boolean returned by a call that threw means nothing, so an exception counts as no
        // ad.
        if (JniEnvironment::ClearException(call.env, "isAdAvailableForZoneID")) available = false;
    }
    // An unreachable host is answered "unavailable", so the wrapper's queue moves on.
    AvailabilityCallback answer = mfAdAvailabilityCallback;
    // Invoked through the copy, because the callback may start another query that replaces the
    // stored function while it is still running.
    if (answer) answer(available, zone);
}

void FuseboxxAndroid::ShowAd(CloseCallback onClose, RewardCallback onReward, const std::string& zone) {
    logLine("FuseboxxAndroid::ShowAd");
    // Both callbacks are stored before the host is called, so that an answer, however early, finds
    // those of this ad and not of the one before.
    mfAdClosedCallback = std::move(onClose);
    mfRewardCallback = std::move(onReward);
    bindNatives();
    ListenerMethod call;
    bool handedOver = false;
    if (lookUp("showAd", "(Ljava/lang/String;)V", call)) {
        LocalText text(call.env, zone);
        call.env->CallStaticVoidMethod(call.cls, call.method, text.get());
        // An exception counts as not handed over, just like a failed lookup, and leads to the
        // immediate close below.
        handedOver = !JniEnvironment::ClearException(call.env, "showAd");
    }
    // No host will close it: closed now, as a failed display is, so the sound and the waiting
    // transition go on.
    if (handedOver) return;
    CloseCallback close = mfAdClosedCallback;
    if (close) close();
}

void FuseboxxAndroid::PreloadAd(AvailabilityCallback callback, const std::string& zone) {
    logLine("FuseboxxAndroid::PreloadAd");
    mfAdAvailabilityCallback = std::move(callback);
    // The host's answer carries only a boolean, so the zone is kept here for
    // AdAvailabilityResponse. After a preload of zone "a", the answer true becomes answer(true,
    // "a"). This relies on one preload being outstanding at a time, as the wrapper's queue
    // arranges.
    msPreloadZone = zone;
    bindNatives();
    ListenerMethod call;
    if (lookUp("preloadAdForZoneID", "(Ljava/lang/String;)V", call)) {
        LocalText text(call.env, zone);
        call.env->CallStaticVoidMethod(call.cls, call.method, text.get());
        // A call without an exception leaves the answer to the native; calling back here as well
        // would answer one query twice.
        if (!JniEnvironment::ClearException(call.env, "preloadAdForZoneID")) return;
    }
    // No answer will come: "unavailable" now, or no zone would be queried again.
    AvailabilityCallback answer = mfAdAvailabilityCallback;
    if (answer) answer(false, zone);
}

bool FuseboxxAndroid::HasInternetConnection() {
    logLine("FuseboxxAndroid::HasInternetConnection");
    ListenerMethod call;
    if (!lookUp("hasInternetConnection", "()Z", call)) return false;
    const bool connected = call.env->CallStaticBooleanMethod(call.cls, call.method) != JNI_FALSE;
    // The exception check has to stand first: with the operands swapped, a false result would skip
    // it and leave the exception pending for the next JNI call.
    return !JniEnvironment::ClearException(call.env, "hasInternetConnection") && connected;
}

std::string FuseboxxAndroid::GetConfigValue(const std::string& key) {
    logLine("FuseboxxAndroid::GetConfigValue");
    ListenerMethod call;
    if (!lookUp("getConfigValue", "(Ljava/lang/String;)Ljava/lang/String;", call)) return std::string();
    LocalText text(call.env, key);
    // The key's holder outlives the whole expression, so its reference is deleted only after the
    // result was converted and the exception cleared.
    return takeText(call.env, call.env->CallStaticObjectMethod(call.cls, call.method, text.get()), "getConfigValue");
}

void FuseboxxAndroid::PrintConfigValues() {
    logLine("FuseboxxAndroid::PrintConfigValues");
    ListenerMethod call;
    if (!lookUp("printConfigValues", "()V", call)) return;
    call.env->CallStaticVoidMethod(call.cls, call.method);
    JniEnvironment::ClearException(call.env, "printConfigValues");
}

std::string FuseboxxAndroid::GetFuseboxxLibraryVersion() {
    logLine("FuseboxxAndroid::GetFuseboxxLibraryVersion");
    ListenerMethod call;
    if (!lookUp("getFuseboxxLibraryVersion", "()Ljava/lang/String;", call)) return std::string();
    return takeText(call.env, call.env->CallStaticObjectMethod(call.cls, call.method), "getFuseboxxLibraryVersion");
}

void FuseboxxAndroid::SetFuseboxxCurrency(int slot, int value) {
    logLine("FuseboxxAndroid::SetFuseboxxCurrency");
    ListenerMethod call;
    if (!lookUp("registerCurrency", "(II)Z", call)) return;
    // The Java method returns a boolean, so the call variant must be the boolean one to match the
    // (II)Z signature, although the result is not used.
    call.env->CallStaticBooleanMethod(call.cls, call.method, static_cast<jint>(slot), static_cast<jint>(value));
    JniEnvironment::ClearException(call.env, "registerCurrency");
}

void FuseboxxAndroid::SetFuseboxxLevel(int level) {
    logLine("FuseboxxAndroid::SetFuseboxxLevel");
    ListenerMethod call;
    if (!lookUp("registerLevel", "(I)V", call)) return;
    call.env->CallStaticVoidMethod(call.cls, call.method, static_cast<jint>(level));
    JniEnvironment::ClearException(call.env, "registerLevel");
}

void FuseboxxAndroid::SendFuseboxxEvent(const FuseboxxEvent& event) {
    logLine("FuseboxxAndroid::SendFuseboxxEvent");
    if (event.GetName().empty()) return;
    RegisterEvent(event);
}

// Static, so that it serves both the bridge and the exported C function without an instance. It
// gathers classes and method IDs first, then the texts and the map, and calls Java only when all
// of them are complete.
bool FuseboxxAndroid::RegisterEvent(const FuseboxxEvent& event) {
    ListenerMethod call;
    if (!lookUp("registerEvent", kRegisterEventSignature, call)) return false;
    JNIEnv* env = call.env;
    jclass mapClass = JniEnvironment::FindClass("java/util/HashMap");
    jclass integerClass = JniEnvironment::FindClass("java/lang/Integer");
    jmethodID newMap = mapClass ? env->GetMethodID(mapClass, "<init>", "()V") : nullptr;
    jmethodID put = mapClass
                        ? env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
                        : nullptr;
    jmethodID newInteger = integerClass ? env->GetMethodID(integerClass, "<init>", "(I)V") : nullptr;
    // A failed lookup leaves an exception pending, which is cleared before returning. No map or
    // text exists yet at this point, so none has to be deleted.
    if (!newMap || !put || !newInteger) {
        env->ExceptionClear();
        engine::log(kTag, engine::LogLevel::Warning, "registerEvent jni call failure");
        return false;
    }
    // The three holders delete their strings on every way out below, including the early return
    // when the map cannot be made.
    LocalText group(env, event.GetName());
    LocalText parameter(env, event.GetParameterName());
    LocalText value(env, event.GetParameterValue());
    jobject map = env->NewObject(mapClass, newMap);
    if (!map || JniEnvironment::ClearException(env, "HashMap")) return false;
    bool filled = true;
    for (const auto& [name, number] : FuseboxxHelper::GetVariableDataMapForEvent(&event)) {
        // Java maps hold objects only, so the name becomes a string and the number an Integer. A
        // variable ("Level", 7) is put as the key "Level" with Integer 7.
        jstring key = JniEnvironment::NewString(env, name);
        jobject boxed = env->NewObject(integerClass, newInteger, static_cast<jint>(number));
        jobject previous = key && boxed ? env->CallObjectMethod(map, put, key, boxed) : nullptr;
        // put returns the value it replaced, as one more local reference, or null for a new key.
        // The references are dropped in every round so that their number does not grow with the
        // variables.
        if (previous) env->DeleteLocalRef(previous);
        if (boxed) env->DeleteLocalRef(boxed);
        if (key) env->DeleteLocalRef(key);
        // The exception check comes first, so it runs even when the key or the number is missing.
        if (JniEnvironment::ClearException(env, "HashMap.put") || !key || !boxed) {
            filled = false;
            break;
        }
    }
    // An event with only part of its variables is not sent. From here on the flag holds the result
    // of the Java call.
    if (filled) {
        env->CallStaticVoidMethod(call.cls, call.method, group.get(), parameter.get(), value.get(), map);
        filled = !JniEnvironment::ClearException(env, "registerEvent");
    }
    env->DeleteLocalRef(map);
    return filled;
}

void FuseboxxAndroid::RegisterCustomFuseboxxEvent(int, int) {
    logLine("FuseboxxAndroid::RegisterCustomFuseboxxEvent int");
}

void FuseboxxAndroid::RegisterCustomFuseboxxEvent(int, const std::string&) {
    logLine("FuseboxxAndroid::RegisterCustomFuseboxxEvent string");
}

void FuseboxxAndroid::SessionStartReceived() {
    logLine("FuseboxxAndroid::SessionStartReceived");
    // Set before the callback runs: the callback sends the queued ad zones, which the wrapper does
    // only once the session is up.
    mbSessionStarted = true;
    if (mfOnInitialization) mfOnInitialization();
}

void FuseboxxAndroid::AdAvailabilityResponse(bool available) {
    logLine("FuseboxxAndroid::AdAvailabilityResponse");
    // A copy: the callback may send the next preload, which replaces the stored one.
    AvailabilityCallback answer = mfAdAvailabilityCallback;
    if (answer) answer(available, msPreloadZone);
}

void FuseboxxAndroid::RewardedVideoCompleted(FuseboxxReward reward) {
    logLine("FuseboxxAndroid::RewardedVideoCompleted");
    // Copied before the call, since granting the reward may lead to another ad whose callbacks
    // replace the stored ones.
    RewardCallback grant = mfRewardCallback;
    if (grant) grant(reward);
}

// Runs the same stored callback as a failed display, so the wrapper handles both as the end of the
// ad.
void FuseboxxAndroid::AdWillClose() {
    logLine("FuseboxxAndroid::AdWillClose");
    CloseCallback close = mfAdClosedCallback;
    if (close) close();
}

void FuseboxxAndroid::AdFailedToDisplay() {
    logLine("FuseboxxAndroid::AdFailedToDisplay");
    CloseCallback close = mfAdClosedCallback;
    if (close) close();
}

void FuseboxxAndroid::GameConfigurationReceived() {
    logLine("FuseboxxAndroid::GameConfigurationReceived");
    // Only raises a flag. The game reads it through HasReceivedNewConfig and lowers it with
    // ConfigApplied, so several configurations received in between count as one.
    mbNewConfigReceived = true;
}

extern "C" JNIEXPORT jstring FuseJniLink_iToS(JNIEnv* env, int value) {
    if (!env) return nullptr;
    std::ostringstream text;
    text << value;
    // Decimal digits and a minus sign are plain ASCII, which modified UTF-8 encodes unchanged; -5
    // gives "-5". The caller receives a local reference.
    return env->NewStringUTF(text.str().c_str());
}

extern "C" JNIEXPORT void FuseJniLink_registerEvent(const FuseboxxEvent* event) {
    if (!event) return;
    JNIEnv* env = JniEnvironment::GetEnv();
    if (!env) return;
    jstring group = JniEnvironment::NewString(env, event->GetName());
    // If the group text cannot be made, the exception is cleared and the event is dropped before
    // RegisterEvent starts its lookups.
    if (!group) {
        env->ExceptionClear();
        return;
    }
    env->DeleteLocalRef(group);
    FuseboxxAndroid::RegisterEvent(*event);
}
