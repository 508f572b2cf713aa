#pragma once
// The end-of-village caravan: a wagon on a road or a ship on a sea lane, standing on its path with
// a bobbing arrow until it drives off to the end of the path.

#include <functional>

#include "engine/scene/Node.h"

class MapPath;
class TutorialArrow;

namespace engine {
class AnimationNode;
}

class VillageCaravan : public engine::Node {
public:
    /// Map points a second.
    static constexpr float kSpeed = 300.f;
    /// Without a layout point the caravan stands on the edge at this share of its path.
    static constexpr float kDefaultShare = 0.7f;

    static VillageCaravan* createAsWagon();
    static VillageCaravan* createAsShip();
    ~VillageCaravan() override;

    using Node::setPosition;
    /// The local z-order follows the point: lower caravans in front.
    void setPosition(const engine::Vec2& position) override;
    /// Stands on edge `edgeIndex` of the path at curve parameter `t`; edge -1: the edge at 70 % of
    /// the path, at its start. False (nothing placed) for a path or edge that does not exist.
    bool showOnPath(const MapPath* path, int edgeIndex, float t);
    /// Drives from where it stands to the path's end, then calls `onArrived`.
    void walkPath(std::function<void()> onArrived);
    void HideArrow(bool fade);

    bool IsWagon() const { return mbWagon; }
    const MapPath* GetPath() const { return mpPath; }
    int GetEdgeIndex() const { return miEdgeIndex; }
    float GetEdgeProgress() const { return mfEdgeProgress; }
    engine::AnimationNode* GetAnimation() const { return mpAnimation; }
    TutorialArrow* GetArrow() const { return mpArrow; }

protected:
    VillageCaravan() = default;
    bool initAsWagon();
    bool initAsShip();

private:
    bool initWith(bool wagon, const char* file);

    bool mbWagon = true;
    const MapPath* mpPath = nullptr;
    int miEdgeIndex = -1;
    float mfEdgeProgress = -1.f;
    engine::AnimationNode* mpAnimation = nullptr;
    TutorialArrow* mpArrow = nullptr;
};
