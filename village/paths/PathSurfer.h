#pragma once
// The surfer of the wipe-out show: rides a stream and jumps over the gaps between its edge lists.

#include <functional>

#include "engine/scene/Node.h"

class MapPath;

namespace engine {
class AnimationNode;
}

class PathSurfer : public engine::Node {
public:
    static constexpr float WALKING_SPEED_BASE = 40.f;
    static constexpr float WALKING_SPEED_RANGE = 10.f;
    /// A gap wider than this between edges is jumped.
    static constexpr float kGapToJump = 2.f;
    static constexpr float kJumpTime = 0.8f;

    static PathSurfer* create();
    ~PathSurfer() override;
    bool init() override;

    using Node::setPosition;
    void setPosition(const engine::Vec2& position) override;
    void setFlippedX(bool flipped);
    void setJobFinishedCallback(std::function<void()> callback) { mJobFinishedCallback = std::move(callback); }
    void giveJob(const MapPath* path, int edgeIndex);

    engine::AnimationNode* GetAnimation() const { return mpAnimation; }

    /// The office wants the surfer gone when its job ends.
    bool mbLeaveAfterJob = false;

protected:
    PathSurfer() = default;

private:
    std::function<void()> mJobFinishedCallback;
    engine::AnimationNode* mpAnimation = nullptr;
};
