#pragma once
// The terms bridge: the host layer's TermsSDKLifecycleListener through JNI. The host answers the
// terms dialog through the native termsFinishedCallback from a thread of its own; the answer is
// handed to the main thread, where it reaches the waiting callback when the terms manager still
// exists. The callback waits in mfTermsCallback, so a second answer finds it empty and does nothing.
//
// Without a Java VM (or without the listener) the bridge answers as an unreachable host: nothing
// happens, the links are empty, and a terms request is answered false at once.

#include <functional>
#include <string>

#include "platform/device/ITerms.h"

class TermsImplementationAndroid final : public ITerms {
public:
    static constexpr const char* kListenerClass = "TermsSDKLifecycleListener";

    ~TermsImplementationAndroid() override;

    bool IsSupported() const override;
    void initialize() override;
    void showTerms(const std::function<void(bool)>& callback) override;
    void showPopOffer() override;
    void hidePopOffer() override;
    std::string getURLForTOS() const override;
    std::string getURLForPrivacyPolicy() const override;
    std::string getURLForEULA() const override;

    /// On the main thread: the host's answer; runs and empties mfTermsCallback.
    static void OnTermsFinished(bool accepted);

    /// The pending answer's callback; empty unless a terms dialog is waiting.
    static std::function<void(bool)> mfTermsCallback;
};
