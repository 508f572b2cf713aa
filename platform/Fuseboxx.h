#pragma once
// The ads and analytics wrapper. It holds the SDK behind `IFuseboxx`; without an implementation
// (the desktop build) it reports itself unsupported and serves no remote values.
//
// Remote configuration: the implementation calls OnNewConfigReceived when the SDK delivered a new
// set of values; the next scene to initialise applies them (Config::ApplyNewFuseboxxConfig) and
// calls ConfigApplied.

#include <memory>
#include <string>

#include "platform/IFuseboxx.h"

class Fuseboxx {
public:
    static Fuseboxx* Create();
    /// Null before Create.
    static Fuseboxx* GetInstance();
    static void Cleanup();

    /// True when the wrapper exists and its implementation reports the SDK usable.
    static bool IsSupported();

    /// Takes ownership; null removes the implementation.
    void SetImplementation(IFuseboxx* implementation);
    IFuseboxx* GetImplementation() const { return mpImplementation.get(); }

    bool HasReceivedNewConfig() const { return mbHasReceivedNewConfig; }
    void OnNewConfigReceived() { mbHasReceivedNewConfig = true; }
    void ConfigApplied() { mbHasReceivedNewConfig = false; }
    /// The remote value of the key; empty without an implementation or a value.
    std::string GetFuseboxxConfigValue(const std::string& key) const;

    /// Forwards a custom SDK event with a value; custom event 2 carries an invitation's result.
    void RegisterCustomFuseboxxEvent(int event, int value);

private:
    Fuseboxx() = default;
    static Fuseboxx* spInstance;

    std::unique_ptr<IFuseboxx> mpImplementation;
    bool mbHasReceivedNewConfig = false;
};
