#pragma once
// The ads and analytics SDK as the wrapper `Fuseboxx` uses it. A platform implementation reports a
// newly delivered remote configuration to the wrapper through Fuseboxx::OnNewConfigReceived.

#include <string>

class FuseboxxEvent;

class IFuseboxx {
public:
    virtual ~IFuseboxx() = default;

    /// Whether the SDK can be used on this device.
    virtual bool IsSupported() const = 0;
    /// The remote configuration value of the key as text; empty when the SDK holds none.
    virtual std::string GetConfigValue(const std::string& key) const = 0;
    virtual void RegisterCustomEvent(int event, int value) = 0;
    /// One analytics report; the wrapper deletes the event once this returns.
    virtual void SendEvent(const FuseboxxEvent& event) { (void)event; }
};
