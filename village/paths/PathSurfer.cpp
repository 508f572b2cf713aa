/*
 * Turns a path into one action sequence, built whole when the job is given: a move per edge at one
 * random speed, a jump wherever two edges lie too far apart, then hiding and the job's callback.
 * The animation's looping section is switched by steps placed inside that sequence. The callback
 * is read when the sequence ends, so it may be set after the job has started.
 */
#include "village/paths/PathSurfer.h"

#include "core/actions/TimeFlowSequence.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "village/paths/MapPath.h"
#include "village/paths/PathMovers.h"

PathSurfer* PathSurfer::create() {
    auto* surfer = new PathSurfer();
    if (!surfer->init()) {
        delete surfer;
        return nullptr;
    }
    surfer->autorelease();
    return surfer;
}

PathSurfer::~PathSurfer() = default;

bool PathSurfer::init() {
    if (!Node::init()) return false;
    setVisible(false);
    mpAnimation =
        engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename("Animations/surfer.sam"));
    if (mpAnimation) {
        mpAnimation->setAnchorPoint(engine::Vec2(0.5f, 0.25f));
        mpAnimation->playSection("01", true);
        addChild(mpAnimation);
    }
    return true;
}

// The old x is compared before Node::setPosition overwrites it. Going from x 10 to 14 gives -4, so
// the picture stays unflipped; an unchanged x counts as left. A lower y gives a higher z order: y
// 30 becomes -28, y 10 becomes -8, in front.
void PathSurfer::setPosition(const engine::Vec2& position) {
    const bool goesRight = getPosition().x - position.x < 0.f;
    Node::setPosition(position);
    setLocalZOrder(static_cast<int>(2.f - position.y));
    if (mpAnimation) mpAnimation->setFlippedX(!goesRight);
}

void PathSurfer::setFlippedX(bool flipped) {
    if (mpAnimation) mpAnimation->setFlippedX(flipped);
}

void PathSurfer::giveJob(const MapPath* path, int edgeIndex) {
    if (!path || edgeIndex < 0 || static_cast<size_t>(edgeIndex) >= path->mvEdges.size()) return;
    setVisible(true);
    setPosition(path->mvEdges[static_cast<size_t>(edgeIndex)].mStartPoint);
    const float speed = WALKING_SPEED_BASE + WALKING_SPEED_RANGE * movers::RandomFraction();
    engine::AnimationNode* animation = mpAnimation;
    auto play = [animation](const char* section) {
        return engine::CallFunc::create([animation, section] {
            if (animation) animation->playSection(section, true);
        });
    };
    std::vector<engine::FiniteTimeAction*> steps;
    for (size_t i = static_cast<size_t>(edgeIndex); i < path->mvEdges.size(); ++i) {
        const MapPathEdge& edge = path->mvEdges[i];
        // The gap before an edge counts from the path's first edge, also when the job starts later.
        if (i > 0 && path->mvEdges[i - 1].mEndPoint.distance(edge.mStartPoint) > kGapToJump) {
            // The jump ends at the edge's start point, where the edge's own move takes over; a gap
            // of exactly 2 is not jumped.
            steps.push_back(play("02"));
            steps.push_back(
                engine::EaseCubicActionInOut::create(engine::JumpTo::create(kJumpTime, edge.mStartPoint, 20.f, 1)));
            steps.push_back(play("01"));
        }
        steps.push_back(movers::EdgeMove(edge, speed));
    }
    steps.push_back(engine::Hide::create());
    steps.push_back(engine::CallFunc::create([this] {
        if (!mJobFinishedCallback) return;
        // The callback may drop the last other reference to the surfer or set a new callback,
        // hence the extra reference and the copy.
        engine::RefPtr<PathSurfer> keep(this);
        std::function<void()> callback = mJobFinishedCallback;
        callback();
    }));
    runAction(engine::Sequence::create(steps));
    movers::RunAppearanceBounce(this, 1.f);
}
