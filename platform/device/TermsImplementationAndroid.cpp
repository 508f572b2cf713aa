/*
 * Carries the terms dialog between the game and the host's listener class. showTerms stores the
 * callback, binds the native and asks the host; the answer arrives on the host's thread, is posted
 * to the main thread and ends in OnTermsFinished, which runs the callback. Without a Java VM the
 * host is not called: texts come back empty and showTerms answers false at once.
 */
#include "platform/device/TermsImplementationAndroid.h"

#include <jni.h>

#include <utility>

#include "engine/base/JniEnvironment.h"
#include "platform/device/TermsManager.h"
#include "platform/jni/JavaHostClasses.h"

// Static because the native carries no instance. There is one slot: a second showTerms replaces a
// waiting callback, which is then never called.
std::function<void(bool)> TermsImplementationAndroid::mfTermsCallback;

namespace {
using engine::JniEnvironment;

std::string listenerPath() { return JavaHostClasses::Path(TermsImplementationAndroid::kListenerClass); }

void callListener(const char* method) {
    JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), JavaHostClasses::kGetJniInstance, method, "()V");
}

std::string listenerText(const char* method) {
    if (!JniEnvironment::HasJavaVM()) return std::string();
    return JniEnvironment::CallInstanceStringMethod(listenerPath().c_str(), JavaHostClasses::kGetJniInstance, method,
                                                    "()Ljava/lang/String;");
}

// On the host's thread: only the flag is copied; the rest runs on the main thread.
void JNICALL termsFinishedCallback(JNIEnv*, jclass, jboolean accepted) {
    const bool flag = accepted != JNI_FALSE;
    JniEnvironment::PostToMainThread([flag] { TermsImplementationAndroid::OnTermsFinished(flag); });
}

// Binds the native to the listener class in use, once per class.
bool bindNatives() {
    // The path is remembered rather than a flag, so a changed listener class is bound anew; a
    // failed attempt leaves it as it was and the next showTerms tries again.
    static std::string boundClass;
    const std::string path = listenerPath();
    if (boundClass == path) return true;
    static const JNINativeMethod kNatives[] = {
        {const_cast<char*>("termsFinishedCallback"), const_cast<char*>("(Z)V"),
         reinterpret_cast<void*>(&termsFinishedCallback)},
    };
    if (!JniEnvironment::RegisterNatives(path.c_str(), kNatives, 1)) return false;
    boundClass = path;
    return true;
}
}  // namespace

// An answer that comes later finds an empty slot and is dropped.
TermsImplementationAndroid::~TermsImplementationAndroid() { mfTermsCallback = nullptr; }

bool TermsImplementationAndroid::IsSupported() const { return JniEnvironment::HasJavaVM(); }

void TermsImplementationAndroid::initialize() {
    if (JniEnvironment::HasJavaVM()) callListener("initializeSDK");
}

void TermsImplementationAndroid::showTerms(const std::function<void(bool)>& callback) {
    mfTermsCallback = callback;
    // The native has to be bound before the host is asked, since Java cannot call it otherwise.
    const bool asked = JniEnvironment::HasJavaVM() && bindNatives() &&
                       JniEnvironment::CallInstanceVoidMethod(listenerPath().c_str(), JavaHostClasses::kGetJniInstance,
                                                              "showTerms", "()V");
    if (asked) return;
    // No dialog will answer: the caller hears "not accepted" now rather than waiting for ever.
    std::function<void(bool)> waiting = std::move(mfTermsCallback);
    mfTermsCallback = nullptr;
    if (waiting) waiting(false);
}

void TermsImplementationAndroid::showPopOffer() {
    if (JniEnvironment::HasJavaVM()) callListener("showPopOffer");
}

void TermsImplementationAndroid::hidePopOffer() {
    if (JniEnvironment::HasJavaVM()) callListener("hidePopOffer");
}

std::string TermsImplementationAndroid::getURLForTOS() const { return listenerText("getURLForTOS"); }

std::string TermsImplementationAndroid::getURLForPrivacyPolicy() const {
    return listenerText("getURLForPrivacyPolicy");
}

std::string TermsImplementationAndroid::getURLForEULA() const { return listenerText("getURLForEULA"); }

void TermsImplementationAndroid::OnTermsFinished(bool accepted) {
    if (!TermsManager::GetInstance()) return;  // the bridge went while the answer travelled
    if (!mfTermsCallback) return;
    // Emptied before the call, so the callback may start showTerms again without its new callback
    // being wiped; a second answer finds nothing and does nothing.
    std::function<void(bool)> waiting = std::move(mfTermsCallback);
    mfTermsCallback = nullptr;
    waiting(accepted);
}
