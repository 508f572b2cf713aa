#pragma once
// The attribution bridge: server log-ins to the host layer's MATAppLifecycleListener; skipped when
// the listener or its method cannot be reached (no Java VM included).

#include "platform/analytics/IMATImplementation.h"

class MATImplementationAndroid final : public IMATImplementation {
public:
    static constexpr const char* kListenerClass = "MATAppLifecycleListener";

    void MATServerLogin(const std::string& serverUserId, const std::string& socialUserId) override;
};
