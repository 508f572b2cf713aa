#pragma once
// The short effect that rises where the player earned experience or influence: a plus sign with the
// points earned, the currency's icon, and a particle burst. It removes itself after 2.5 s.

#include "engine/scene/Node.h"

/// The icon of an experience drop.
enum DropType {
    kDropTypeNone = 0,
    kDropTypeExperience = 1,
    kDropTypeInfluence = 2,
};

class ExperienceDrop : public engine::Node {
public:
    static constexpr const char* kExperienceIconFrame = "gui_exp_star_01.png";
    static constexpr const char* kInfluenceIconFrame = "gui_influence_02.png";
    static constexpr const char* kParticleFile = "Particles/Experience.plist";
    static constexpr float kLifetime = 2.5f;
    static constexpr int kParticleZOrder = 2;

    /// A new drop of `points` with the icon of `type`, already animating; null when the engine
    /// cannot create the node (or there is no localisation manager to make its label). The float argument has no
    /// effect. The caller adds it at the place of the gain.
    static ExperienceDrop* createWithPoints(int points, DropType type, float unused);
    bool initWithPoints(int points, DropType type);

    /// Adds another particle burst (the same one that creation adds).
    void SpawnParticles();

    engine::Node* GetContainer() const { return mpContainer; }

protected:
    ExperienceDrop() = default;

    engine::Node* mpContainer = nullptr;
};
