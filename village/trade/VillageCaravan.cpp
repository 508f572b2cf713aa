/*
 * Builds a map node that shows a wagon or ship animation, stands it on a Bezier edge of a path and
 * later drives it to the path's end. Both factories share one init and differ only in the wagon
 * flag and animation file. Placement stores the path and edge index that the drive reads later, so
 * it has to come first. The path is kept as a plain pointer and read again when the departure
 * section ends, so it must stay alive until then.
 */
#include "village/trade/VillageCaravan.h"

#include <cmath>

#include "core/actions/QuadraticBezierBy.h"
#include "core/actions/TimeFlowSequence.h"
#include "core/helpers/MathHelper.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "ui/FingerPointer.h"
#include "village/paths/MapPath.h"

namespace {
constexpr const char* kWagonFile = "Animations/carriage_exit.sam";
constexpr const char* kShipFile = "Animations/carriage_exit_02.sam";
}  // namespace

VillageCaravan* VillageCaravan::createAsWagon() {
    auto* caravan = new VillageCaravan();
    // A failed init deletes the node directly, since it joins the autorelease pool only after
    // success.
    if (!caravan->initAsWagon()) {
        delete caravan;
        return nullptr;
    }
    caravan->autorelease();
    return caravan;
}

VillageCaravan* VillageCaravan::createAsShip() {
    auto* caravan = new VillageCaravan();
    if (!caravan->initAsShip()) {
        delete caravan;
        return nullptr;
    }
    caravan->autorelease();
    return caravan;
}

VillageCaravan::~VillageCaravan() = default;

bool VillageCaravan::initAsWagon() { return initWith(true, kWagonFile); }

bool VillageCaravan::initAsShip() { return initWith(false, kShipFile); }

bool VillageCaravan::initWith(bool wagon, const char* file) {
    if (!Node::init()) return false;
    mbWagon = wagon;
    mpAnimation = engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(file));
    if (!mpAnimation) return false;
    mpAnimation->setPosition(engine::Vec2(0.f, 0.f));
    mpAnimation->setAnchorPoint(engine::Vec2(0.25f, 0.15f));
    addChild(mpAnimation);
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    const engine::Size size = mpAnimation->getContentSize();
    // The node claims only part of the animation's box: 400 x 300 gives 180 x 120. This must be
    // set before the arrow is placed, which then sits at the top centre, here (90, 120).
    setContentSize(engine::Size(size.width * 0.45f, size.height * 0.4f));
    mpArrow = TutorialArrow::create();
    if (mpArrow) {
        mpArrow->setPosition(engine::Vec2(getContentSize().width * 0.5f, getContentSize().height));
        mpArrow->setOpacity(0);
        addChild(mpArrow);
    }
    return true;
}

void VillageCaravan::setPosition(const engine::Vec2& position) {
    Node::setPosition(position);
    // The cast drops the fraction: y = 100.5 gives -92, and y = 20 gives -12, which draws in
    // front.
    setLocalZOrder(static_cast<int>(8.f - position.y));
}

bool VillageCaravan::showOnPath(const MapPath* path, int edgeIndex, float t) {
    if (!path || path->mvEdges.empty()) return false;
    const int count = static_cast<int>(path->mvEdges.size());
    if (edgeIndex == -1) {
        // Rounds down, so 5 edges give index 3 and a single edge gives 0. The caller's t is
        // discarded.
        edgeIndex = static_cast<int>(static_cast<float>(count) * kDefaultShare);
        t = 0.f;
    }
    // Checked before any member is written, so a refused call keeps the previous placement.
    if (edgeIndex < 0 || edgeIndex >= count) return false;
    mpPath = path;
    miEdgeIndex = edgeIndex;
    mfEdgeProgress = t;
    const MapPathEdge& edge = path->mvEdges[static_cast<size_t>(edgeIndex)];
    setPosition(MathHelper::GetBezierPoint(edge.mStartPoint, edge.mControlPoint, edge.mEndPoint, t));
    mpAnimation->playSection("01", false);
    if (mpArrow) mpArrow->fadeIn();
    return true;
}

void VillageCaravan::walkPath(std::function<void()> onArrived) {
    if (mpArrow) mpArrow->fadeOut();
    mpAnimation->setSectionEndCallback([this, onArrived](engine::AnimationNode* node, const std::string&) {
        // Cleared first so that a later section end cannot queue the moves again.
        node->clearSectionEndCallback();
        node->playSection("03_loop", true);
        std::vector<engine::FiniteTimeAction*> moves;
        // With no path set there are no moves, and the sequence holds just the arrival call, if
        // one was given.
        if (mpPath)
            for (size_t i = static_cast<size_t>(std::max(0, miEdgeIndex)); i < mpPath->mvEdges.size(); ++i) {
                const MapPathEdge& edge = mpPath->mvEdges[i];
                engine::BezierConfig config;
                config.endPosition = edge.mEndPoint;
                config.controlPoint_1 = edge.mControlPoint;
                config.controlPoint_2 = edge.mControlPoint;
                // Duration is the edge's full length over the speed: 600 points take 2 seconds.
                moves.push_back(QuadraticBezierTo::create(edge.getLength() / kSpeed, config));
            }
        if (onArrived) moves.push_back(engine::CallFunc::create(onArrived));
        if (TimeFlowSequence* sequence = TimeFlowSequence::create(moves)) runAction(sequence);
    });
    mpAnimation->playSection("02", false);
}

void VillageCaravan::HideArrow(bool fade) {
    if (!mpArrow) return;
    // Stopped first so that a fade still running cannot change the opacity set below.
    mpArrow->stopAllActions();
    if (fade)
        mpArrow->fadeOut();
    else
        mpArrow->setOpacity(0);
}
