#pragma once
// The ads and analytics wrapper. It holds the SDK behind `IFuseboxx`; without an implementation
// (the desktop build) it reports itself unsupported unless a host says otherwise, and serves no
// remote values.
//
// Remote configuration: the implementation calls OnNewConfigReceived when the SDK delivered a new
// set of values; the next scene to initialise applies them (Config::ApplyNewFuseboxxConfig) and
// calls ConfigApplied. An ad it is asked to show closes only when the host reports it closed
// (AdClosed).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/IFuseboxx.h"

class FuseboxxEvent;

class Fuseboxx {
public:
    static Fuseboxx* Create();
    /// Null before Create.
    static Fuseboxx* GetInstance();
    static void Cleanup();

    /// True when a host stands in for the SDK, or the wrapper's implementation reports it usable.
    static bool IsSupported();
    /// Starts the SDK's session (the tracking start-up's first step). No SDK bridge is built yet:
    /// it only says so in the log.
    static void StartSession();
    /// For hosts that stand in for the SDK.
    static void SetSupported(bool supported) { sbSupported = supported; }

    /// Takes ownership; null removes the implementation.
    void SetImplementation(IFuseboxx* implementation);
    IFuseboxx* GetImplementation() const { return mpImplementation.get(); }

    /// Unless an ad is showing: marks one as showing and remembers the zone. Its close arrives as
    /// event 268 (AdClosed).
    void ShowAdForZone(const std::string& zone);
    bool IsAdShowing() const { return mbAdShowing; }
    const std::string& GetShowingZone() const { return msShowingZone; }
    /// The SDK's report that the ad closed: sends event 268 with the zone id.
    void AdClosed();

    bool HasReceivedNewConfig() const { return mbHasReceivedNewConfig; }
    void OnNewConfigReceived() { mbHasReceivedNewConfig = true; }
    void ConfigApplied() { mbHasReceivedNewConfig = false; }
    /// The remote value of the key; empty without an implementation or a value.
    std::string GetFuseboxxConfigValue(const std::string& key) const;

    /// Forwards a custom SDK event with a value; custom event 2 carries an invitation's result.
    void RegisterCustomFuseboxxEvent(int event, int value);
    /// Queues an ad-zone query. No SDK answers here: the zones asked for are kept, in order.
    void QueryForAds(const std::string& zone, bool preload);
    const std::vector<std::pair<std::string, bool>>& GetQueriedZones() const { return mvQueriedZones; }
    /// Takes the event, hands it to the implementation (when there is one) and deletes it.
    void SendFuseboxxEvent(FuseboxxEvent* event);
    /// The player's level as the analytics segments see it; kept here until the SDK takes it.
    void SetFuseboxxLevel(int level) { miLevel = level; }
    int GetFuseboxxLevel() const { return miLevel; }

private:
    Fuseboxx() = default;
    static Fuseboxx* spInstance;
    static inline bool sbSupported = false;

    std::unique_ptr<IFuseboxx> mpImplementation;
    bool mbHasReceivedNewConfig = false;
    bool mbAdShowing = false;
    int miLevel = 0;
    std::string msShowingZone;
    std::vector<std::pair<std::string, bool>> mvQueriedZones;
};
