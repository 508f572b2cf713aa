#pragma once
// The tracking bridge: the ads and analytics session, then the host layer's Flurry and
// MobileAppTracker listeners, each call skipped alone when its listener or method is missing.
// Diagnostic lines go nowhere on this platform.

#include "platform/analytics/ITracking.h"

class TrackingImplementationAndroid final : public ITracking {
public:
    static constexpr const char* kFlurryListenerClass = "FlurryAppLifecycleListener";
    static constexpr const char* kAttributionListenerClass = "MATAppLifecycleListener";

    void initialize() override;
    void log(const char*) const override {}
};
