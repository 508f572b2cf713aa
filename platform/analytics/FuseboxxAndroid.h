#pragma once
// The ads and analytics SDK bridge: static methods of the host layer's FuseAppLifecycleListener
// through JNI, and the SDK's answers through the same class's natives. The bridge keeps the
// callbacks of the last query and the last ad until the host answers; a later call of the same
// kind replaces them.
//
// The host answers from threads of its own: a native copies its arguments and hands the answer to
// the main thread, where it reaches the bridge of the moment at the next frame (nothing when it went).
// A call that cannot reach the host logs "<method> jni call failure" and answers as an unreachable
// host: a query is answered "unavailable" and an ad that cannot be handed over is closed at once,
// so the wrapper never waits for an answer that cannot come.

#include <jni.h>

#include <string>

#include "platform/analytics/IFuseboxx.h"

class FuseboxxAndroid final : public IFuseboxx, public IFuseboxxResponse {
public:
    static constexpr const char* kListenerClass = "FuseAppLifecycleListener";
    static constexpr const char* kRegisterEventSignature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/util/HashMap;)V";

    explicit FuseboxxAndroid(std::function<void()> onInitialization);
    ~FuseboxxAndroid() override;
    FuseboxxAndroid(const FuseboxxAndroid&) = delete;
    FuseboxxAndroid& operator=(const FuseboxxAndroid&) = delete;

    /// The bridge the natives answer; null when there is none.
    static FuseboxxAndroid* getInstance() { return spInstance; }

    void StartSession() override;
    void HasAdAvailable(AvailabilityCallback callback, const std::string& zone) override;
    void ShowAd(CloseCallback onClose, RewardCallback onReward, const std::string& zone) override;
    void PreloadAd(AvailabilityCallback callback, const std::string& zone) override;
    bool HasInternetConnection() override;
    std::string GetConfigValue(const std::string& key) override;
    void PrintConfigValues() override;
    std::string GetFuseboxxLibraryVersion() override;
    void SetFuseboxxCurrency(int slot, int value) override;
    void SetFuseboxxLevel(int level) override;
    void SendFuseboxxEvent(const FuseboxxEvent& event) override;
    void RegisterCustomFuseboxxEvent(int event, int value) override;
    void RegisterCustomFuseboxxEvent(int event, const std::string& value) override;

    void SessionStartReceived() override;
    void AdAvailabilityResponse(bool available) override;
    void RewardedVideoCompleted(FuseboxxReward reward) override;
    void AdWillClose() override;
    void AdFailedToDisplay() override;
    void GameConfigurationReceived() override;

    /// The listener class's registerEvent with the event's three texts and a HashMap of its
    /// variables; false (logged) when it cannot be reached. Every local reference made is deleted.
    static bool RegisterEvent(const FuseboxxEvent& event);

    std::string msPreloadZone;
    CloseCallback mfAdClosedCallback;
    AvailabilityCallback mfAdAvailabilityCallback;
    RewardCallback mfRewardCallback;

private:
    static inline FuseboxxAndroid* spInstance = nullptr;
};

extern "C" {
/// A new Java string with the decimal text of the value.
JNIEXPORT jstring FuseJniLink_iToS(JNIEnv* env, int value);
/// The registerEvent call of the bridge for the event; nothing for null.
JNIEXPORT void FuseJniLink_registerEvent(const FuseboxxEvent* event);
}
