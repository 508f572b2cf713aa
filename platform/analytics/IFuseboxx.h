#pragma once
// The ads and analytics SDK as the wrapper `Fuseboxx` uses it, and the SDK's answers. A bridge is
// built with the wrapper's initialisation function, which it calls at every session start.

#include <functional>
#include <string>

#include "platform/ads/FuseboxxReward.h"

class FuseboxxEvent;

class IFuseboxx {
public:
    using AvailabilityCallback = std::function<void(bool available, const std::string& zone)>;
    using CloseCallback = std::function<void()>;
    using RewardCallback = std::function<void(FuseboxxReward reward)>;

    explicit IFuseboxx(std::function<void()> onInitialization) : mfOnInitialization(std::move(onInitialization)) {}
    virtual ~IFuseboxx() = default;

    virtual void StartSession() = 0;
    /// Asks whether the zone has an ad ready; the answer may come at once.
    virtual void HasAdAvailable(AvailabilityCallback callback, const std::string& zone) = 0;
    /// Shows the zone's ad; the close callback runs also when it could not be shown.
    virtual void ShowAd(CloseCallback onClose, RewardCallback onReward, const std::string& zone) = 0;
    /// Asks the SDK to fetch the zone's ad; its availability comes later.
    virtual void PreloadAd(AvailabilityCallback callback, const std::string& zone) = 0;
    virtual bool HasInternetConnection() = 0;
    /// The remote configuration value of the key as text; empty when the SDK holds none.
    virtual std::string GetConfigValue(const std::string& key) = 0;
    virtual void PrintConfigValues() = 0;
    virtual std::string GetFuseboxxLibraryVersion() = 0;
    virtual void SetFuseboxxCurrency(int slot, int value) = 0;
    virtual void SetFuseboxxLevel(int level) = 0;
    /// One analytics report; the event stays with the caller.
    virtual void SendFuseboxxEvent(const FuseboxxEvent& event) = 0;
    virtual void RegisterCustomFuseboxxEvent(int event, int value) = 0;
    virtual void RegisterCustomFuseboxxEvent(int event, const std::string& value) = 0;

    bool mbSessionStarted = false;
    /// Set when a new remote configuration arrived; the wrapper clears it once a scene applied it.
    bool mbNewConfigReceived = false;
    std::function<void()> mfOnInitialization;
};

/// The SDK's answers as a bridge receives them from its host.
class IFuseboxxResponse {
public:
    virtual ~IFuseboxxResponse() = default;

    virtual void SessionStartReceived() = 0;
    virtual void AdAvailabilityResponse(bool available) = 0;
    virtual void RewardedVideoCompleted(FuseboxxReward reward) = 0;
    virtual void AdWillClose() = 0;
    virtual void AdFailedToDisplay() = 0;
    virtual void GameConfigurationReceived() = 0;
};
