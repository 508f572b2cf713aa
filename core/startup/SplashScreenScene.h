#pragma once
// The first scene: the publisher's logo, then the maker's logo, then the main menu at 2.4 s.

#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

class SplashScreenScene : public engine::Scene {
public:
    static constexpr const char* kPublisherLogo = "main_interface_logotype_tallowfen.png";
    static constexpr const char* kMakerLogo = "main_interface_logotype_VR.png";

    /// Null when the publisher's logo cannot be loaded.
    static SplashScreenScene* create();
    bool init() override;

    /// Swaps the publisher's logo for the maker's (1.0 s after the start).
    void ChangeTexture();
    /// Replaces the splash with the main menu (1.4 s after ChangeTexture).
    void ChangeScene();

    /// The logo on screen now, or null.
    engine::Sprite* GetLogo() const { return mpLogo; }

private:
    SplashScreenScene() = default;
    engine::Sprite* mpLogo = nullptr;
};
