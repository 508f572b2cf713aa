#pragma once
// Maps scenes to ad zones for the ads and analytics wrapper. Until the platform bridges exist this desktop build has no
// such service: it reports itself unsupported.

#include <string>

#include "core/scene/SceneType.h"

class FuseboxxHelper {
public:
    /// Queues the scene's ad zones for preloading; no ads reach this build.
    void CheckAdsForScene(SceneType) const {}
    /// The ad zone of a change between two kinds of scene (-1 for a scene that is not an SRScene);
    /// empty when the change shows no ad.
    std::string GetAdZoneIDForSceneTransition(SceneType, SceneType) const { return std::string(); }
    /// The last availability the ads SDK reported for the zone; false without a report.
    bool IsAdAvailableForZone(const std::string&) const { return false; }

    static FuseboxxHelper* Create();
    /// Null before Create.
    static FuseboxxHelper* GetInstance();
    static void Cleanup();

private:
    FuseboxxHelper() = default;
    static FuseboxxHelper* spInstance;
};
