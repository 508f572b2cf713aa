#pragma once
// The one place through which the game talks to the ads and analytics SDK. It owns the SDK bridge
// `IFuseboxx`: on a device the bridge comes with the engine's Java VM; without one there is none
// and the wrapper reports itself unsupported. A test installs its own SDK with SetImplementation.
//
// Ad-zone queries wait in a queue until the SDK session is up and go out one at a time, each
// answer announced as event 267. An ad is shown with the game's music and sound muted; its close
// restores them, announces event 268 and preloads the zone again. A rewarded video becomes a time
// event of kind 2 that the village turns into the reward dialog.

#include <map>
#include <memory>
#include <string>

#include "platform/ads/FuseboxxReward.h"
#include "platform/analytics/IFuseboxx.h"

class FuseboxxEvent;

class Fuseboxx {
public:
    /// Builds the wrapper once (later calls return it), with the device bridge FuseboxxAndroid
    /// while the engine holds a Java VM.
    static Fuseboxx* Create();
    /// Null before Create and after Cleanup.
    static Fuseboxx* GetInstance() { return spInstance; }
    static void Cleanup();

    /// True while a bridge is installed: the device's (with the engine's Java VM) or a test SDK
    /// that plays a device with the SDK.
    static bool IsSupported();

    /// Takes ownership; null removes the bridge.
    void SetImplementation(IFuseboxx* implementation);
    IFuseboxx* GetImplementation() const { return mpFuseboxxImpl.get(); }

    void StartSession();
    /// The bridge calls it at every session start: the queued zones go out.
    void OnFuseboxxInitialization();
    /// Sends the next queued query unless one is outstanding, an ad shows or the session is not up.
    void RefreshAdQueryQueue();
    /// Queues a zone; a zone already queued keeps its first preload flag.
    void QueryForAds(const std::string& zone, bool preload);
    /// The answer of one query: announced as event 267, the zone leaves the queue, the next goes out.
    void AdCheck(bool available, const std::string& zone);
    /// Unless an ad shows: mutes music and sound and hands the zone's ad to the SDK.
    void ShowAdForZone(const std::string& zone);
    /// The ad closed or could not be shown.
    void OnAdClose();
    /// Grants a finished rewarded video as a time event of kind 2.
    void OnRewardedVideoFinish(FuseboxxReward reward);

    /// The remote configuration value of the key through the singleton's bridge; empty without one.
    static std::string GetFuseboxxConfigValue(const std::string& key);
    std::string GetConfigValue(const std::string& key) const;
    bool HasInternetConnection() const;
    void PrintConfigValues() const;
    std::string GetFuseboxxLibraryVersion() const;
    /// Slot 1 the rune balance, 3 the coin balance, 4 a new profile (value 0).
    void SetFuseboxxCurrency(int slot, int value);
    /// The player's level after a level-up.
    void SetFuseboxxLevel(int level);
    /// Takes the event, hands it to the bridge (when there is one) and deletes it.
    void SendFuseboxxEvent(FuseboxxEvent* event);
    void RegisterCustomFuseboxxEvent(CustomFuseboxxEvent event, int value);
    void RegisterCustomFuseboxxEvent(CustomFuseboxxEvent event, const std::string& value);

    bool HasReceivedNewConfig() const { return mpFuseboxxImpl && mpFuseboxxImpl->mbNewConfigReceived; }
    void ConfigApplied() {
        if (mpFuseboxxImpl) mpFuseboxxImpl->mbNewConfigReceived = false;
    }

    bool IsAdQueryInProgress() const { return mbAdQueryInProgress; }
    bool IsAdShowing() const { return mbAdShowing; }
    /// The zone of the ad last shown; kept after it closed.
    const std::string& GetCurrentAdZone() const { return msCurrentAdZone; }
    const std::map<std::string, bool>& GetAdQueryQueue() const { return mmAdQueryQueue; }

private:
    Fuseboxx() = default;
    static inline Fuseboxx* spInstance = nullptr;

    bool mbAdQueryInProgress = false;
    bool mbAdShowing = false;
    float mfSavedMusicModifier = 0.f;
    float mfSavedSoundModifier = 0.f;
    std::string msCurrentAdZone;
    std::map<std::string, bool> mmAdQueryQueue;
    std::unique_ptr<IFuseboxx> mpFuseboxxImpl;
};
