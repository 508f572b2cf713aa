#pragma once
// The ads and analytics wrapper. Until the platform bridges exist this desktop build has no such service: it reports
// itself unsupported unless a host says otherwise, and an ad it is asked to show closes only when the
// host reports it closed (AdClosed).

#include <string>

class Fuseboxx {
public:
    static Fuseboxx* Create();
    /// Null before Create.
    static Fuseboxx* GetInstance();
    static void Cleanup();

    static bool IsSupported() { return sbSupported; }
    /// For hosts that stand in for the SDK.
    static void SetSupported(bool supported) { sbSupported = supported; }

    /// Unless an ad is showing: marks one as showing and remembers the zone. Its close arrives as
    /// event 268 (AdClosed).
    void ShowAdForZone(const std::string& zone);
    bool IsAdShowing() const { return mbAdShowing; }
    const std::string& GetShowingZone() const { return msShowingZone; }
    /// The SDK's report that the ad closed: sends event 268 with the zone id.
    void AdClosed();
    bool HasReceivedNewConfig() const { return false; }
    void ConfigApplied() {}
    /// Forwards a custom SDK event with a value; custom event 2 carries an invitation's result.
    void RegisterCustomFuseboxxEvent(int, int) {}

private:
    Fuseboxx() = default;
    static Fuseboxx* spInstance;
    static inline bool sbSupported = false;
    bool mbAdShowing = false;
    std::string msShowingZone;
};
