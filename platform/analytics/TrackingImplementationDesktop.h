#pragma once
// Desktop tracking: no analytics services; diagnostic lines go to the engine log, where the
// host's console and the tests can see them.

#include "platform/analytics/ITracking.h"

class TrackingImplementationDesktop final : public ITracking {
public:
    void initialize() override {}
    void log(const char* text) const override;
};
