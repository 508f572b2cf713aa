/*
 * Walks a villager along a path: init stacks legs, body and hands, and giveJob starts the limb
 * loops and one retained move sequence. That sequence ends in finishJob, which hides the walker
 * and calls the callback, from which the next job may come. Halt and the scrubbing pose hold the
 * same sequence through its time factor instead of ending it. The quest bubble is a picture and a
 * button, two nodes on a layer passed in, which setPosition carries along. The limb frames are
 * static, shared by the walkers and loaded when first needed.
 */
#include "village/paths/PathWalker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/actions/QuadraticBezierBy.h"
#include "core/actions/TimeFlowSequence.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "ui/SRScale9Node.h"
#include "village/paths/MapPath.h"
#include "village/paths/PathMovers.h"

const engine::Vec2 PathWalker::BUBBLE_OFFSET(8.f, 27.f);
const engine::Size PathWalker::BUBBLE_SIZE(80.f, 80.f);
const engine::Size PathWalker::BUBBLE_BUTTON_SIZE(60.f, 60.f);
std::vector<engine::SpriteFrame*>* PathWalker::spLegsFrames = nullptr;
std::vector<engine::SpriteFrame*>* PathWalker::spHandsFrames = nullptr;
engine::SpriteFrameCache* PathWalker::spFrameCache = nullptr;

namespace {

// Frame numbers run from 1, so i = 7 with the legs format gives "legs_0007.png". A name the cache
// lacks is skipped, so the list may be shorter than kLimbFrameCount or empty. Each stored frame is
// retained here and released in releaseFrames.
std::vector<engine::SpriteFrame*>* loadLimbFrames(engine::SpriteFrameCache* cache, const char* format) {
    auto* frames = new std::vector<engine::SpriteFrame*>();
    char name[64];
    for (int i = 1; i <= PathWalker::kLimbFrameCount; ++i) {
        std::snprintf(name, sizeof(name), format, i);
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
            frame->retain();
            frames->push_back(frame);
        }
    }
    return frames;
}

// Takes the pointer by reference to null it, so a second call does nothing and the next init loads
// the frames again.
void releaseFrames(std::vector<engine::SpriteFrame*>*& frames) {
    if (!frames) return;
    for (engine::SpriteFrame* frame : *frames) frame->release();
    delete frames;
    frames = nullptr;
}

// Returns null for a missing or empty list; callers then leave the sprite without a loop.
engine::RepeatForever* loopFrames(const std::vector<engine::SpriteFrame*>* frames, float delay) {
    if (!frames || frames->empty()) return nullptr;
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(*frames, delay);
    return engine::RepeatForever::create(engine::Animate::create(animation));
}

void setTimeFactor(TimeFlowSequence* sequence, float factor) {
    if (sequence) sequence->mfTimeFactor = factor;
}

}  // namespace

PathWalker* PathWalker::create(const std::string& name, bool skirt) {
    auto* walker = new PathWalker();
    if (!walker->init(name, skirt)) {
        delete walker;
        return nullptr;
    }
    walker->autorelease();
    return walker;
}

PathWalker::~PathWalker() {
    // The bubble lives on another layer: take it along.
    if (mpBubbleRoot) mpBubbleRoot->removeFromParentAndCleanup(true);
    if (mpBubbleButtonRoot) mpBubbleButtonRoot->removeFromParentAndCleanup(true);
    if (mpWalkAction) mpWalkAction->release();
}

bool PathWalker::init(const std::string& name, bool skirt) {
    if (!Node::init()) return false;
    if (!spFrameCache) spFrameCache = engine::SpriteFrameCache::getInstance();
    // Both lists are rebuilt together if either is missing; releasing first keeps the one that
    // exists from leaking.
    if (!spLegsFrames || !spHandsFrames) {
        releaseFrames(spLegsFrames);
        releaseFrames(spHandsFrames);
        spLegsFrames = loadLimbFrames(spFrameCache, "legs_%04d.png");
        spHandsFrames = loadLimbFrames(spFrameCache, "hands_%04d.png");
    }
    setVisible(false);
    mbSkirt = skirt;
    msName = name;
    mbBaseWorker = name == "worker_base";

    mpBody = engine::Node::create();
    addChild(mpBody);

    mpLegsSprite = engine::Sprite::create();
    mpLegsSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mpLegsSprite->setPosition(engine::Vec2(0.f, 7.f));
    mpBody->addChild(mpLegsSprite, 0);
    // A skirt is one still picture that giveJob swings by rotation, so mpLegsFrames stays null for
    // it.
    if (skirt) {
        if (engine::SpriteFrame* frame = spFrameCache->getSpriteFrameByName(name + "_skirt.png"))
            mpLegsSprite->setSpriteFrame(frame);
    } else {
        mpLegsFrames = spLegsFrames;
    }
    mpHandsFrames = spHandsFrames;

    mpHandsSprite = engine::Sprite::create();
    mpHandsSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mpHandsSprite->setPosition(engine::Vec2(0.f, 15.f));
    mpBody->addChild(mpHandsSprite, 2);

    mpBodySprite = engine::Sprite::createWithSpriteFrameName(name + "_small.png");
    // An empty sprite stands in for a missing picture, because wipeout and resumeChores use
    // mpBodySprite without a null check.
    if (!mpBodySprite) mpBodySprite = engine::Sprite::create();
    mpBodySprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    mpBodySprite->setPosition(engine::Vec2(0.f, 10.f));
    mpBody->addChild(mpBodySprite, 1);

    const Config* config = Config::GetInstance();
    if (config && config->mbWinterHolidaysMode) {
        if (engine::Sprite* hat = engine::Sprite::createWithSpriteFrameName("hat.png")) {
            hat->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // The hat is a child of the body sprite, so its place counts from that sprite's lower
            // left corner: a body 20 wide puts it at x 12.
            hat->setPosition(engine::Vec2(mpBodySprite->getContentSize().width * 0.5f + 2.f, 23.f));
            hat->setScale(0.7f);
            mpBodySprite->addChild(hat);
        }
    }

    // A draw of 0 gives 0.9, 0.5 gives 1.0, and the result stays below 1.1. The value is kept
    // because the appearance bounce in giveJob must spring back to this size, not to 1.
    mfScale = 1.f + HEIGHT_AMPLITUDE * (2.f * movers::RandomFraction() - 1.f);
    mpBody->setScale(mfScale);
    return true;
}

// mbFlipped means facing right and must be worked out before Node::setPosition replaces the old x;
// an unchanged x counts as left. The body is mirrored by a negative x scale, which takes its child
// hat along, while the childless limbs use the flip flag. The bubble comes last because it reads
// the new position.
void PathWalker::setPosition(const engine::Vec2& position) {
    mbFlipped = getPosition().x - position.x < 0.f;
    if (mpBodySprite) mpBodySprite->setScaleX(mbFlipped ? -1.f : 1.f);
    if (mpHandsSprite) mpHandsSprite->setFlippedX(mbFlipped);
    if (mpLegsSprite) mpLegsSprite->setFlippedX(mbFlipped);
    Node::setPosition(position);
    setLocalZOrder(static_cast<int>(2.f - position.y));
    updateQuestBubble();
}

// Holds until the next setPosition, which derives the facing from the move again.
void PathWalker::setFlippedX(bool flipped) {
    mbFlipped = flipped;
    if (mpBodySprite) mpBodySprite->setScaleX(flipped ? -1.f : 1.f);
    if (mpHandsSprite) mpHandsSprite->setFlippedX(flipped);
    if (mpLegsSprite) mpLegsSprite->setFlippedX(flipped);
}

void PathWalker::giveJob(const MapPath* path, int edgeIndex) {
    setVisible(true);
    // An index outside the path is treated like a null path: the walker appears and moves its
    // limbs, but no new walk starts and an earlier one is left as it is.
    if (path && (edgeIndex < 0 || static_cast<size_t>(edgeIndex) >= path->mvEdges.size())) path = nullptr;
    if (path) setPosition(path->mvEdges[static_cast<size_t>(edgeIndex)].mStartPoint);
    const float speed = WALKING_SPEED_BASE + WALKING_SPEED_RANGE * movers::RandomFraction();
    // One limb frame lasts as long as the walker needs for 0.7 map points, so the steps match the
    // ground covered. At speed 15 a frame takes about 0.047 s and the 24 frames about 1.12 s; at
    // 30 both times halve.
    const float delay = WALKING_SPEED_ANIMATION_RATE / speed;

    // Loops of an earlier job would otherwise run on beside the new ones.
    mpLegsSprite->stopAllActions();
    mpHandsSprite->stopAllActions();
    if (mbSkirt) {
        // The swing uses relative turns, so it must start from a fixed angle: from 3 to -3 degrees
        // and back. Without the reset, a swing cut short by stopAllActions would shift the middle
        // of the next one.
        mpLegsSprite->setRotation(3.f);
        const float half = delay * kLimbFrameCount * 0.5f;
        mpLegsSprite->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::EaseSineInOut::create(engine::RotateBy::create(half, -6.f)),
                                     engine::EaseSineInOut::create(engine::RotateBy::create(half, 6.f)))));
    } else if (engine::RepeatForever* legs = loopFrames(mpLegsFrames, delay)) {
        mpLegsSprite->runAction(legs);
    }
    if (engine::RepeatForever* hands = loopFrames(mpHandsFrames, delay)) mpHandsSprite->runAction(hands);

    if (path) {
        std::vector<engine::FiniteTimeAction*> moves = movers::EdgeMoves(*path, edgeIndex, speed);
        moves.push_back(engine::CallFunc::create([this] { finishJob(); }));
        // The old walk is stopped before its reference is given up, so that two sequences do not
        // move the walker at once.
        if (mpWalkAction) {
            stopAction(mpWalkAction);
            mpWalkAction->release();
        }
        mpWalkAction = TimeFlowSequence::create(moves);
        if (mpWalkAction) {
            // The walker holds its own reference because Halt, Resume, wipeout and GetWalkProgress
            // use the pointer later, when the engine may have let go of a finished action.
            mpWalkAction->retain();
            runAction(mpWalkAction);
        }
    }
    // The bounce runs on mpBody, not on the walker, so it does not touch the node that the walk
    // moves.
    movers::RunAppearanceBounce(mpBody, mfScale);
}

void PathWalker::finishJob() {
    mpLegsSprite->stopAllActions();
    mpHandsSprite->stopAllActions();
    setVisible(false);
    // Without a callback the finished sequence stays retained until the next job with a path or
    // the destructor releases it.
    if (!mJobFinishedCallback) return;
    // Must happen before the callback: a job given from there stores a new sequence in
    // mpWalkAction, which clearing afterwards would throw away.
    if (mpWalkAction) {
        // Stopping the sequence from inside its own last step is safe: the manager defers removal.
        stopAction(mpWalkAction);
        mpWalkAction->release();
        mpWalkAction = nullptr;
    }
    // The callback may give the next job or remove this walker: keep it alive until it returns.
    engine::RefPtr<PathWalker> keep(this);
    // Running a copy lets the callback set a new mJobFinishedCallback without destroying the
    // function being executed.
    std::function<void()> callback = mJobFinishedCallback;
    callback();
}

// The duration check also prevents a division by zero. 3 s elapsed of 12 s gives 0.25.
float PathWalker::GetWalkProgress() const {
    if (!mpWalkAction || mpWalkAction->getDuration() <= 0.f) return 0.f;
    return mpWalkAction->getElapsed() / mpWalkAction->getDuration();
}

// The limbs are paused, but the walk is held by setting its time factor to 0. wipeout writes the
// same factor, so whichever of Resume and resumeChores is called first sets it back to 1.
void PathWalker::Halt() {
    if (mpHandsSprite) mpHandsSprite->pause();
    if (mpLegsSprite) mpLegsSprite->pause();
    setTimeFactor(mpWalkAction, 0.f);
}

void PathWalker::Resume() {
    if (mpHandsSprite) mpHandsSprite->resume();
    if (mpLegsSprite) mpLegsSprite->resume();
    setTimeFactor(mpWalkAction, 1.f);
}

// Replaces the walking pictures with a separate pose node until resumeChores. The originals are
// hidden, not stopped, so their loops are still there afterwards. A pose already shown is removed
// first, so repeated calls do not stack. The facing is read once, here.
void PathWalker::wipeout() {
    if (mpWipeoutNode) mpWipeoutNode->removeFromParentAndCleanup(true);
    mpWipeoutNode = nullptr;
    setTimeFactor(mpWalkAction, 0.f);
    mpHandsSprite->setVisible(false);
    mpLegsSprite->setVisible(false);
    mpBodySprite->setVisible(false);

    const float facing = mbFlipped ? 1.f : -1.f;
    // 24 frames of 0.03 s make a 0.72 s cycle. The phase is a random part of it: a draw of 0.25
    // starts the pose 0.18 s in.
    const float cycle = kLimbFrameCount * 0.03f;
    const float phase = cycle * movers::RandomFraction();
    std::vector<engine::Action*> phased;
    engine::Sprite* hands[2] = {engine::Sprite::create(), engine::Sprite::create()};
    for (int i = 0; i < 2; ++i) {
        hands[i]->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        hands[i]->setPosition(engine::Vec2(5.f * facing, 17.f));
        hands[i]->setRotation(-90.f * facing);
        if (mpHandsFrames && !mpHandsFrames->empty()) {
            engine::Animate* animate =
                engine::Animate::create(engine::Animation::createWithSpriteFrames(*mpHandsFrames, 0.03f));
            // The second hand plays the frames backwards, so the two hands scrub against each
            // other.
            engine::ActionInterval* scrub = i == 0 ? static_cast<engine::ActionInterval*>(animate) : animate->reverse();
            phased.push_back(hands[i]->runAction(engine::RepeatForever::create(scrub)));
        }
    }

    engine::Sprite* body = engine::Sprite::createWithSpriteFrame(mpBodySprite->getSpriteFrame());
    if (!body) body = engine::Sprite::create();
    body->setAnchorPoint(mpBodySprite->getAnchorPoint());
    body->setPosition(mpBodySprite->getPosition());
    body->setScaleX(mbFlipped ? -1.f : 1.f);

    engine::Sprite* legs = nullptr;
    // The skirt's single picture can be copied, but walking legs may be at any frame right now, so
    // a fixed frame gives the same stance each time.
    if (mbSkirt)
        legs = engine::Sprite::createWithSpriteFrame(mpLegsSprite->getSpriteFrame());
    else
        legs = engine::Sprite::createWithSpriteFrameName("legs_0015.png");
    if (!legs) legs = engine::Sprite::create();
    legs->setAnchorPoint(mpLegsSprite->getAnchorPoint());
    legs->setPosition(mpLegsSprite->getPosition());
    legs->setFlippedX(mbFlipped);

    engine::Node* bobbing = engine::Node::create();
    bobbing->setPosition(engine::Vec2(0.f, 0.5f));
    // One hand goes behind the body and one in front. The legs are left out of this node, so they
    // stand still while the rest bobs.
    bobbing->addChild(hands[1], 0);
    bobbing->addChild(body, 1);
    bobbing->addChild(hands[0], 2);
    // A quarter of the hand cycle, 0.18 s down and 0.18 s up, gives two bobs for each pass of the
    // hands.
    const float bob = cycle * 0.5f * 0.5f;
    phased.push_back(bobbing->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseSineInOut::create(engine::MoveBy::create(bob, engine::Vec2(0.f, -1.f))),
                                 engine::EaseSineInOut::create(engine::MoveBy::create(bob, engine::Vec2(0.f, 1.f)))))));

    mpWipeoutNode = engine::Node::create();
    mpWipeoutNode->addChild(legs, 0);
    mpWipeoutNode->addChild(bobbing, 0);
    addChild(mpWipeoutNode);

    // A random phase, so that the scrubbers do not move in step.
    for (engine::Action* action : phased) movers::Advance(action, phase);
}

void PathWalker::resumeChores() {
    if (mpWipeoutNode) mpWipeoutNode->removeFromParentAndCleanup(true);
    mpWipeoutNode = nullptr;
    mpHandsSprite->setVisible(true);
    mpLegsSprite->setVisible(true);
    mpBodySprite->setVisible(true);
    setTimeFactor(mpWalkAction, 1.f);
}

// The bubble nodes receive the walker's position unchanged, so the layer must share the
// coordinates of the walker's parent, and the obstacles must be given in them too.
void PathWalker::showQuestBubble(engine::Node* layer, ChallengeDefinition* challenge, std::function<void()> onTap,
                                 std::vector<engine::Rect> obstacles) {
    if (!layer) return;
    // Hiding clears the member pointers at once and lets the old nodes shrink and remove
    // themselves, so the new bubble can be built straight away.
    if (mpBubbleRoot || mpBubbleButtonRoot) hideQuestBubble();
    mvBubbleObstacles = std::move(obstacles);
    // The side is picked once, from the current facing: right of a walker facing right, otherwise
    // left. Later turns do not move the bubble across.
    const float side = mbFlipped ? 1.f : -1.f;

    engine::Node* normal = challenge ? challenge->GetSpriteForThisTask() : nullptr;
    engine::Node* pressed = challenge ? challenge->GetSpriteForThisTask() : nullptr;
    if (!normal) normal = engine::Node::create();
    if (!pressed) pressed = engine::Node::create();
    normal->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    pressed->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    pressed->setScale(0.95f);
    auto* item = engine::MenuItemSprite::create(normal, pressed, [onTap](engine::Ref*) {
        if (onTap) onTap();
    });
    item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    item->setPosition(engine::Vec2(0.f, 0.f));
    mpBubbleMenu = engine::Menu::create(item);
    mpBubbleMenu->setAnchorPoint(engine::Vec2(0.f, 0.f));
    mpBubbleMenu->setPosition(engine::Vec2(0.f, 0.f));
    const engine::Size icon = normal->getContentSize();
    float scale = 1.f;
    // Shrinks a large icon to fit the button but never enlarges a small one: 120 by 80 gives
    // min(0.75, 0.5) = 0.5, while 40 by 40 gives 1.5, capped at 1. An empty placeholder has no
    // size, and the check avoids dividing by it.
    if (icon.width > 0.f && icon.height > 0.f)
        scale = std::min(BUBBLE_BUTTON_SIZE.height / icon.height, BUBBLE_BUTTON_SIZE.width / icon.width);
    mpBubbleMenu->setScale(std::min(scale, 1.f));
    // The button has its own root because the picture's root is mirrored by negative scales, which
    // would mirror the icon as well.
    mpBubbleButtonRoot = engine::Node::create();
    mpBubbleButtonRoot->addChild(mpBubbleMenu);
    layer->addChild(mpBubbleButtonRoot, 1);

    engine::Sprite* tail = engine::Sprite::createWithSpriteFrameName("text_bubble_tail_04.png");
    if (!tail) tail = engine::Sprite::create();
    tail->setAnchorPoint(engine::Vec2(0.f, 0.f));
    const float tailWidth = tail->getContentSize().width;
    engine::Node* panel =
        SRScale9Node::create("tile_border_33.png", "tile_border_34.png", "tile_border_35.png", BUBBLE_SIZE);
    if (!panel) panel = engine::Node::create();
    panel->setAnchorPoint(engine::Vec2(0.f, 0.f));
    // The panel overlaps the tail by 8 points, and the tail is drawn above it.
    panel->setPosition(engine::Vec2(tailWidth - 8.f, 0.f));
    mpBubbleGraphic = engine::Node::create();
    mpBubbleGraphic->setAnchorPoint(engine::Vec2(0.f, 0.f));
    mpBubbleGraphic->setPosition(BUBBLE_OFFSET);
    mpBubbleGraphic->setContentSize(engine::Size(panel->getPosition().x + panel->getContentSize().width,
                                                 panel->getPosition().y + panel->getContentSize().height));
    mpBubbleGraphic->addChild(panel, 0);
    mpBubbleGraphic->addChild(tail, 1);
    mpBubbleRoot = engine::Node::create();
    mpBubbleRoot->setScaleX(side);
    mpBubbleRoot->addChild(mpBubbleGraphic);
    layer->addChild(mpBubbleRoot, 0);

    // The panel's centre, measured from BUBBLE_OFFSET. With a tail 20 wide this is 12 + 40 = 52,
    // which puts the button 60 points to the side of the walker and 27 + 40 = 67 above it.
    mfBubbleOffsetX = tailWidth - 8.f + BUBBLE_SIZE.width * 0.5f;
    mfBubbleOffsetY = BUBBLE_SIZE.height * 0.5f;
    mpBubbleMenu->setPosition(
        engine::Vec2(side * (BUBBLE_OFFSET.x + mfBubbleOffsetX), BUBBLE_OFFSET.y + BUBBLE_SIZE.height * 0.5f));

    // The graphic is scaled rather than mpBubbleRoot, whose scale carries the mirroring signs that
    // a ScaleTo would overwrite.
    for (engine::Node* node : {mpBubbleButtonRoot, mpBubbleGraphic}) {
        node->setScale(0.1f);
        node->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1.f)));
    }
    // The button's y is positive by now, which counts as upright, so a blocked place turns the
    // bubble over at once.
    updateQuestBubble();
}

// Only the y offset from BUBBLE_OFFSET is multiplied, not the whole height: 27 + 40 = 67 upright
// and 27 - 40 = -13 turned over.
void PathWalker::placeBubbleMenu(float rootScaleX, float rootScaleY) {
    mpBubbleMenu->setPosition(
        engine::Vec2((BUBBLE_OFFSET.x + mfBubbleOffsetX) * rootScaleX, BUBBLE_OFFSET.y + mfBubbleOffsetY * rootScaleY));
}

void PathWalker::updateQuestBubble() {
    if (!mpBubbleButtonRoot || !mpBubbleRoot) return;
    const engine::Vec2 position = getPosition();
    mpBubbleButtonRoot->setPosition(position);
    mpBubbleRoot->setPosition(position);

    const float rootScaleX = mpBubbleRoot->getScaleX();
    // The height tested is the upright one even while the bubble hangs below, so it can tell when
    // the place above is free again. For a walker at y 100 it spans 127 to 207.
    const engine::Rect test(position.x + (BUBBLE_OFFSET.x + mfBubbleOffsetX - BUBBLE_SIZE.width * 0.5f) * rootScaleX,
                            position.y + BUBBLE_OFFSET.y + mfBubbleOffsetY - BUBBLE_SIZE.height * 0.5f,
                            BUBBLE_SIZE.width, BUBBLE_SIZE.height);
    bool blocked = std::any_of(mvBubbleObstacles.begin(), mvBubbleObstacles.end(),
                               [&test](const engine::Rect& obstacle) { return test.intersectsRect(obstacle); });
    if (!blocked) {
        engine::Director* director = engine::Director::getInstance();
        const float top =
            static_cast<float>(static_cast<int>(director->getVisibleOrigin().y + director->getVisibleSize().height));
        // Of the screen's borders only the top counts here, cut down to whole points, and it is
        // looked at only when no obstacle blocks already.
        blocked = test.getMaxY() > top;
    }
    // The button's y doubles as the record of the current state, 67 up and -13 down, so nothing is
    // rewritten while the state stays the same.
    const bool up = mpBubbleMenu && mpBubbleMenu->getPosition().y >= 0.f;
    if (blocked && up) {
        mpBubbleRoot->setScaleY(-1.f);
        // The root's y scale of -1 turns this -27 into 27 above the walker. From there the
        // 80-point panel reaches down to -53, and its middle, -13, is where the button goes.
        mpBubbleGraphic->setPosition(engine::Vec2(8.f, -27.f));
        placeBubbleMenu(rootScaleX, -1.f);
    } else if (!blocked && !up) {
        mpBubbleRoot->setScaleY(1.f);
        mpBubbleGraphic->setPosition(engine::Vec2(8.f, 27.f));
        placeBubbleMenu(rootScaleX, 1.f);
    }
}

// The pointers are cleared at once although the nodes live on for 0.2 s, so updateQuestBubble no
// longer moves them and a new bubble can take their place. The root waits as long as its graphic
// shrinks, then removes itself.
void PathWalker::hideQuestBubble() {
    if (mpBubbleRoot) {
        mpBubbleGraphic->runAction(engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, 0.1f)));
        mpBubbleRoot->runAction(
            engine::Sequence::create(engine::DelayTime::create(0.2f), engine::RemoveSelf::create(true)));
        mpBubbleRoot = nullptr;
        mpBubbleGraphic = nullptr;
    }
    if (mpBubbleButtonRoot) {
        mpBubbleButtonRoot->runAction(engine::Sequence::create(
            engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, 0.1f)), engine::RemoveSelf::create(true)));
        mpBubbleButtonRoot = nullptr;
        mpBubbleMenu = nullptr;
    }
}

void PathWalker::setBubbleVisible(bool visible) {
    if (mpBubbleRoot) mpBubbleRoot->setVisible(visible);
}

// Walkers keep plain pointers to these lists, so no walker may start a job or a scrubbing pose
// with them afterwards.
void PathWalker::cleanupStatics() {
    releaseFrames(spLegsFrames);
    releaseFrames(spHandsFrames);
    spFrameCache = nullptr;
}
