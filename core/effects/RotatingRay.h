#pragma once
// A ray sprite that turns for ever, a full turn every 16 s (behind the opened chest).

#include "engine/scene/Sprite.h"

class RotatingRay : public engine::Sprite {
public:
    static constexpr const char* kFrameName = "yellow_ray.png";
    static constexpr float kTurnDuration = 16.f;

    /// Null when no atlas lists the ray's frame.
    static RotatingRay* create();
    bool init() override;

protected:
    RotatingRay() = default;
};
