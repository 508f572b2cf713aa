#pragma once
// The caravan on the kingdom map: a wagon, or a ship where the road asks for one. It waits at a
// point, walks a road path or a straight line in a given time at an even speed and then calls
// mOnTravelFinished, arrives, and pulsates while it asks for a tap. Its travel-time node is built
// but the map never shows it. A new caravan pops in from scale 0.2.

#include <functional>
#include <vector>

#include "engine/scene/Node.h"

class MapPath;
class SRScaleBar;
class TimerLabel;
namespace engine {
class Action;
class FiniteTimeAction;
class Sprite;
}  // namespace engine

class PathCaravan : public engine::Node {
public:
    static constexpr int kStateCreated = 0;
    static constexpr int kStateWaiting = 1;
    static constexpr int kStateWalking = 2;
    static constexpr int kStateArrived = 4;

    static PathCaravan* createAsWagon();
    static PathCaravan* createAsShip();
    ~PathCaravan() override;
    /// The walk and the pulse go with the node's actions.
    void cleanup() override;

    void setWaiting(const engine::Vec2& point);
    /// Also stops the pulsation.
    void setArrived(const engine::Vec2& point);
    /// Each edge takes its share of `seconds` by its length; the walk is advanced by
    /// seconds x startFraction at once.
    void walkPath(const MapPath* path, float seconds, float startFraction, bool showTime);
    void walkToPoint(const engine::Vec2& target, float seconds, float startFraction, bool showTime);
    void onTravelFinished();
    /// Nothing new while a pulsation runs.
    void startPulsatingIcon();
    /// Back to scale 1.0.
    void stopPulsatingIcon();
    bool IsPulsating() const { return mpPulsateAction != nullptr; }

    std::function<void()> mOnTravelFinished;
    bool mbWagon = true;
    int meState = kStateCreated;
    engine::Vec2 mDestination;
    SRScaleBar* mpTimeBackground = nullptr;
    engine::Node* mpTimeNode = nullptr;
    TimerLabel* mpTimeLabel = nullptr;
    engine::Sprite* mpSprite = nullptr;
    engine::Action* mpWalkAction = nullptr;
    std::vector<engine::FiniteTimeAction*> mWalkActions;
    const MapPath* mpCurrentPath = nullptr;
    engine::Action* mpPulsateAction = nullptr;
    bool mbWaitsAtVillage = false;

private:
    PathCaravan() = default;
    static PathCaravan* Create(bool wagon);
    bool initAs(bool wagon);
    void StopWalk();
    void ReleaseWalkActions();
    /// Chains the moves and the finished call, runs them and skips the first part.
    void RunWalk(std::vector<engine::FiniteTimeAction*> moves, float seconds, float startFraction, bool showTime);
};
