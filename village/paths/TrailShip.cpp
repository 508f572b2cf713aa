/*
 * Sails a trail as one action sequence, built when the job is given: a move per edge, a random
 * docking wait after each inner segment end, a closing pause, and a last step that hides the ship
 * and calls the job's callback. The speed and all waits are drawn up front, so a running job no
 * longer changes them. The animation plays only during a job.
 */
#include "village/paths/TrailShip.h"

#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "village/paths/MapPath.h"
#include "village/paths/PathMovers.h"

TrailShip* TrailShip::create(const std::string& animationFile) {
    auto* ship = new TrailShip();
    if (!ship->init(animationFile)) {
        delete ship;
        return nullptr;
    }
    ship->autorelease();
    return ship;
}

TrailShip::~TrailShip() = default;

bool TrailShip::init(const std::string& animationFile) {
    if (!Node::init()) return false;
    setVisible(false);
    mpAnimation = engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(animationFile));
    if (mpAnimation) {
        mpAnimation->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        mpAnimation->playSection("01", true);
        // The section is started but held at once; giveJob resumes it.
        mpAnimation->pause();
        addChild(mpAnimation);
    }
    setCascadeOpacityEnabled(true);
    return true;
}

// Must compare with the old x before it is replaced. From 30 to 20 gives 10, so the ship faces
// left with its picture unflipped; an unchanged x faces right.
void TrailShip::setPosition(const engine::Vec2& position) {
    mbFacingLeft = getPosition().x - position.x > 0.f;
    if (mpAnimation) mpAnimation->setFlippedX(!mbFacingLeft);
    Node::setPosition(position);
    setLocalZOrder(static_cast<int>(2.f - position.y));
}

// Here true means facing left, so the picture receives the opposite flag.
void TrailShip::setFlippedX(bool flipped) {
    mbFacingLeft = flipped;
    if (mpAnimation) mpAnimation->setFlippedX(!flipped);
}

void TrailShip::giveJob(const MapPath* path, int edgeIndex) {
    if (!path || edgeIndex < 0 || static_cast<size_t>(edgeIndex) >= path->mvEdges.size()) return;
    mpPath = path;
    setVisible(true);
    setPosition(path->mvEdges[static_cast<size_t>(edgeIndex)].mStartPoint);
    if (mpAnimation) mpAnimation->resume();
    const float speed = MOVEMENT_SPEED_BASE + MOVEMENT_SPEED_RANGE * movers::RandomFraction();
    std::vector<engine::FiniteTimeAction*> steps;
    const size_t last = path->mvEdges.size() - 1;
    for (size_t i = static_cast<size_t>(edgeIndex); i < path->mvEdges.size(); ++i) {
        steps.push_back(movers::EdgeMove(path->mvEdges[i], speed));
        // A wait lasts from 15 s to just under 60 s. The last edge gets none, as kEndPause follows
        // it.
        if (path->mvEdges[i].mbSegmentEnd && i != last)
            steps.push_back(
                engine::DelayTime::create(DOCKING_TIME_BASE + DOCKING_TIME_RANGE * movers::RandomFraction()));
    }
    steps.push_back(engine::DelayTime::create(kEndPause));
    steps.push_back(engine::CallFunc::create([this] {
        // Pausing and hiding come before the callback, because a job given from there shows and
        // resumes the ship, which doing this later would undo.
        if (mpAnimation) mpAnimation->pause();
        setVisible(false);
        if (!mJobFinishedCallback) return;
        engine::RefPtr<TrailShip> keep(this);
        std::function<void()> callback = mJobFinishedCallback;
        callback();
    }));
    runAction(engine::Sequence::create(steps));
}
