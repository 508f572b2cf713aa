/*
 * Builds the caravan node and moves it over the map as a chain of timed moves. walkPath and
 * walkToPoint turn their target into moves and hand them to RunWalk, which drops the previous
 * walk, adds the finished call as the last step, starts the chain and skips the part already
 * travelled. onTravelFinished then sets the arrived state and calls mOnTravelFinished.
 * mpWalkAction and mpPulsateAction are bare pointers to running actions, so they are set to null
 * where those actions are stopped, finish or are cleaned up.
 */
#include "kingdom/PathCaravan.h"

#include "core/actions/PulsateScale.h"
#include "core/actions/QuadraticBezierBy.h"
#include "core/actions/TimeFlowSequence.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "ui/SRScaleBar.h"
#include "ui/TimerLabel.h"
#include "village/paths/MapPath.h"

namespace {

const engine::Color3B kTimeColour(229, 112, 15);
constexpr float kPopInSeconds = 0.6f;
constexpr float kPopInScale = 0.2f;

}  // namespace

PathCaravan* PathCaravan::createAsWagon() { return Create(true); }

PathCaravan* PathCaravan::createAsShip() { return Create(false); }

PathCaravan* PathCaravan::Create(bool wagon) {
    auto* caravan = new PathCaravan();
    // A failed init deletes the object directly, as nothing else holds it yet; a good one goes to
    // the autorelease pool, so the caller must add it to a parent or retain it.
    if (!caravan->initAs(wagon)) {
        delete caravan;
        return nullptr;
    }
    caravan->autorelease();
    return caravan;
}

PathCaravan::~PathCaravan() {
    // The actions are the action manager's as long as they run; only the steps are held here.
    ReleaseWalkActions();
}

void PathCaravan::cleanup() {
    // Nulled so that a later StopWalk or stopPulsatingIcon does not reach for an action that the
    // base cleanup has ended.
    mpWalkAction = nullptr;
    mpPulsateAction = nullptr;
    Node::cleanup();
}

bool PathCaravan::initAs(bool wagon) {
    if (!Node::init()) return false;
    mbWagon = wagon;
    mpTimeLabel = TimerLabel::create(kFontConfigBold24);
    const float labelWidth = mpTimeLabel ? mpTimeLabel->getContentSize().width : 0.f;
    const float labelHeight = mpTimeLabel ? mpTimeLabel->getContentSize().height : 0.f;
    mpTimeBackground = SRScaleBar::create("travel_time_bg_01.png", "travel_time_bg_02.png", labelWidth + 20.f);
    mpTimeNode = engine::Node::create();
    const engine::Size barSize =
        mpTimeBackground ? mpTimeBackground->getContentSize() : engine::Size(labelWidth + 20.f, 0.f);
    mpTimeNode->setContentSize(barSize);
    mpTimeNode->setAnchorPoint(0.5f, 0.f);
    if (mpTimeBackground) {
        mpTimeBackground->setAnchorPoint(0.f, 0.f);
        mpTimeBackground->setPosition(0.f, 0.f);
        mpTimeNode->addChild(mpTimeBackground, 0);
    }
    if (engine::Sprite* pointer = engine::Sprite::createWithSpriteFrameName("travel_time_bg_03.png")) {
        pointer->setAnchorPoint(0.5f, 0.f);
        pointer->setPosition(barSize.width * 0.5f, 0.f);
        mpTimeNode->addChild(pointer, 1);
    }
    if (mpTimeLabel) {
        mpTimeLabel->setColor(kTimeColour);
        mpTimeLabel->setAnchorPoint(0.5f, 0.5f);
        mpTimeLabel->setPosition(barSize.width * 0.5f, 33.f);
        mpTimeNode->addChild(mpTimeLabel, 2);
    }
    mpTimeNode->setVisible(false);
    addChild(mpTimeNode, 1);
    mpSprite = engine::Sprite::createWithSpriteFrameName(wagon ? "travel_caravan.png" : "travel_caravan_02.png");
    // An empty sprite stands in for a missing frame, so the lines below and the pulsation have a
    // node to work on.
    if (!mpSprite) mpSprite = engine::Sprite::create();
    mpSprite->setAnchorPoint(0.5f, 0.f);
    mpSprite->setPosition(barSize.width * 0.5f, 0.f);
    addChild(mpSprite, 0);
    mpTimeNode->setPosition(barSize.width * 0.5f, 35.f);
    setScale(kPopInScale);
    runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(kPopInSeconds, 1.f)));
    // The height is the label's x plus its height, as the map's layout expects.
    const float labelX = mpTimeLabel ? mpTimeLabel->getPositionX() : 0.f;
    // With a label of 100 x 30 on a bar 120 wide, the label's x is 60 and the size becomes 100 x
    // 90.
    const engine::Size size(labelWidth, labelX + labelHeight);
    setContentSize(size);
    const float spriteHeight = mpSprite->getContentSize().height;
    const float share = wagon ? 0.22f : 0.28f;
    // Puts the anchor at a share of the sprite's height above its bottom edge, whatever the node's
    // height: a wagon sprite 100 high in a node 90 high gives 22 / 90, which is 22 units up. A
    // height of 0 would divide by zero, hence the check.
    setAnchorPoint(0.5f, size.height > 0.f ? spriteHeight * share / size.height : 0.f);
    return true;
}

void PathCaravan::StopWalk() {
    // The finished call is a step of this action, so stopping it early means mOnTravelFinished is
    // not called for that walk.
    if (mpWalkAction) stopAction(mpWalkAction);
    mpWalkAction = nullptr;
}

void PathCaravan::ReleaseWalkActions() {
    for (engine::FiniteTimeAction* action : mWalkActions) action->release();
    mWalkActions.clear();
}

// Leaves a running pulsation alone, unlike setArrived.
void PathCaravan::setWaiting(const engine::Vec2& point) {
    meState = kStateWaiting;
    setPosition(point);
    StopWalk();
    if (mpTimeNode) mpTimeNode->setVisible(false);
}

void PathCaravan::setArrived(const engine::Vec2& point) {
    meState = kStateArrived;
    setPosition(point);
    stopPulsatingIcon();
    StopWalk();
    if (mpTimeNode) mpTimeNode->setVisible(false);
}

void PathCaravan::walkPath(const MapPath* path, float seconds, float startFraction, bool showTime) {
    // A null or empty path changes nothing: a walk under way goes on.
    if (!path || path->mvEdges.empty()) return;
    stopPulsatingIcon();
    meState = kStateWalking;
    mpCurrentPath = path;
    setPosition(path->mvEdges.front().mStartPoint);
    mDestination = path->mvEdges.back().mEndPoint;
    float total = 0.f;
    for (const MapPathEdge& edge : path->mvEdges) total += edge.getLength();
    // Edges 100 and 300 long in 8 seconds give a speed of 50 and durations of 2 and 6; zero
    // seconds gives zero durations.
    const float speed = seconds > 0.f ? total / seconds : 0.f;
    std::vector<engine::FiniteTimeAction*> moves;
    for (const MapPathEdge& edge : path->mvEdges) {
        const float duration = speed > 0.f ? edge.getLength() / speed : 0.f;
        moves.push_back(QuadraticBezierTo::create(duration, {edge.mEndPoint, edge.mControlPoint, edge.mControlPoint}));
    }
    RunWalk(std::move(moves), seconds, startFraction, showTime);
}

void PathCaravan::walkToPoint(const engine::Vec2& target, float seconds, float startFraction, bool showTime) {
    stopPulsatingIcon();
    meState = kStateWalking;
    mpCurrentPath = nullptr;
    mDestination = target;
    RunWalk({engine::MoveTo::create(seconds, target)}, seconds, startFraction, showTime);
}

void PathCaravan::RunWalk(std::vector<engine::FiniteTimeAction*> moves, float seconds, float startFraction,
                          bool showTime) {
    // The old sequence is stopped before the references to its steps are given back.
    StopWalk();
    ReleaseWalkActions();
    moves.push_back(engine::CallFunc::create([this] { onTravelFinished(); }));
    for (engine::FiniteTimeAction* action : moves) {
        action->retain();
        mWalkActions.push_back(action);
    }
    TimeFlowSequence* walk = TimeFlowSequence::create(moves);
    mpWalkAction = walk;
    runAction(walk);
    // A fresh sequence only starts its clock on its first step.
    walk->step(0.f);
    // For 60 seconds and a fraction of 0.25 the walk jumps to second 15 and the label starts at
    // 45.
    walk->step(seconds * startFraction);
    if (showTime && mpTimeNode && mpTimeLabel) {
        mpTimeNode->setVisible(true);
        mpTimeLabel->setSeconds(seconds * (1.f - startFraction));
    }
    mbWaitsAtVillage = false;
}

void PathCaravan::onTravelFinished() {
    mpWalkAction = nullptr;
    meState = kStateArrived;
    if (mpTimeNode)
        mpTimeNode->runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::ScaleTo::create(0.15f, 0.2f)),
                                                       engine::Hide::create()));
    if (mOnTravelFinished) {
        // Called through a copy, because the callback may replace or clear mOnTravelFinished while
        // it runs.
        const std::function<void()> finished = mOnTravelFinished;
        finished();
    }
}

void PathCaravan::startPulsatingIcon() {
    if (mpPulsateAction || !mpSprite) return;
    mpPulsateAction = mpSprite->runAction(PulsateScale::create(1.1f, 0.9f, 0.8f));
}

void PathCaravan::stopPulsatingIcon() {
    if (!mpPulsateAction) return;
    if (mpSprite) {
        mpSprite->stopAction(mpPulsateAction);
        // The pulse can stop at any point of its swing, so the scale is set back by hand.
        mpSprite->setScale(1.f);
    }
    mpPulsateAction = nullptr;
}
