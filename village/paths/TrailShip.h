#pragma once
// A trade-port ship: sails a trail and docks for a while at the end of each of its edge lists.

#include <functional>
#include <string>

#include "engine/scene/Node.h"

class MapPath;

namespace engine {
class AnimationNode;
}

class TrailShip : public engine::Node {
public:
    static constexpr float MOVEMENT_SPEED_BASE = 10.f;
    static constexpr float MOVEMENT_SPEED_RANGE = 10.f;
    static constexpr float DOCKING_TIME_BASE = 15.f;
    static constexpr float DOCKING_TIME_RANGE = 45.f;
    /// The pause at the trail's end before the job ends.
    static constexpr float kEndPause = 5.f;

    static TrailShip* create(const std::string& animationFile);
    ~TrailShip() override;
    bool init(const std::string& animationFile);

    using Node::setPosition;
    void setPosition(const engine::Vec2& position) override;
    void setFlippedX(bool flipped);
    void setJobFinishedCallback(std::function<void()> callback) { mJobFinishedCallback = std::move(callback); }
    void giveJob(const MapPath* path, int edgeIndex);

    bool IsFacingLeft() const { return mbFacingLeft; }
    const MapPath* GetPath() const { return mpPath; }
    engine::AnimationNode* GetAnimation() const { return mpAnimation; }

protected:
    TrailShip() = default;

private:
    bool mbFacingLeft = false;
    std::function<void()> mJobFinishedCallback;
    engine::AnimationNode* mpAnimation = nullptr;
    const MapPath* mpPath = nullptr;
};
