/*
 * Plays a new worker's notice as one timed chain: slide in, pop the bubble, hold, shrink, hand the
 * head sprite to a callback, finish. Each factory creates the head first, then the bubble's
 * content, and passes that to Build, which parents the nodes and leaves bubble and content small
 * and hidden. Show starts the entrance, whose last action calls OnShowFinish; that schedules
 * HideAndJumpWorker, and hideBubble ends in OnHideFinish. Closing is possible only from
 * kStateShown. Show and hideBubble both scale from the signed mBubbleScale that Build records.
 */
#include "notifications/WorkerBoughtNotification.h"

#include <cmath>

#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "notifications/DialogNotification.h"
#include "ui/SRCounter.h"
#include "ui/SpeechBubble.h"

using engine::Size;
using engine::Vec2;

namespace {
constexpr const char* kTag = "WorkerBoughtNotification";
constexpr float kBubbleOffset = 20.f;
// A factor on mBubbleScale, so a mirrored bubble keeps its sign while small: -1 becomes -0.1.
constexpr float kHiddenScale = 0.1f;
constexpr float kSlideSeconds = 0.4f;
constexpr float kPopDelaySeconds = 0.2f;
constexpr float kPopSeconds = 0.3f;
constexpr float kShownSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kJumpDelaySeconds = 0.2f;
constexpr float kLeaveSeconds = 0.4f;
// The pop ends at 0.2 + 0.3 = 0.5 s, so the count changes about 0.2 s after the bubble reaches
// full size.
constexpr float kBadgeSeconds = 0.7f;
constexpr float kIconGap = 10.f;
constexpr float kSignY = 26.5f;
constexpr float kRowEndGap = 15.f;
constexpr float kHireTextWidth = 150.f;
/// Where the notice stands, as a fraction of the visible size.
const Vec2 kScreenPoint(0.8f, 0.f);
const engine::Color3B kHireTextColor(99, 63, 39);

engine::ActionInterval* Squash(float seconds, float x, float y) {
    return engine::EaseSineInOut::create(engine::ScaleTo::create(seconds, x, y));
}

/// A sprite of the frame scaled to the row's height, anchored at its left middle; an empty node
/// of that height without the frame.
engine::Node* RowIcon(const std::string& frame) {
    engine::Sprite* sprite = frame.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        // A square of the row's height gives a fit factor of 65 / 65 = 1, so a missing picture
        // leaves a normal gap instead of collapsing the row.
        engine::Node* empty = engine::Node::create();
        empty->setContentSize(Size(WorkerBoughtNotification::kRowHeight, WorkerBoughtNotification::kRowHeight));
        return empty;
    }
    return sprite;
}
}  // namespace

// ---- construction ------------------------------------------------------------------------------------

WorkerBoughtNotification* WorkerBoughtNotification::Finish(WorkerBoughtNotification* notification, bool ok) {
    // Build parents head and content only after the bubble exists, so an earlier failure leaves
    // them loose. A node with a parent is left to that parent.
    if (!ok) {
        // The action manager holds nodes whose actions wait for a scene: release them first.
        if (notification->mpHead && !notification->mpHead->getParent()) notification->mpHead->cleanup();
        if (notification->mpContent && !notification->mpContent->getParent()) notification->mpContent->cleanup();
    }
    return engine::autoreleasedOrNull(notification, ok);
}

WorkerBoughtNotification* WorkerBoughtNotification::createForResourcesChanged(int workerId, int resourceId,
                                                                              int oldCount, int change) {
    auto* notification = new WorkerBoughtNotification();
    return Finish(notification, notification->initForResourcesChanged(workerId, resourceId, oldCount, change));
}

WorkerBoughtNotification* WorkerBoughtNotification::createForPuzzlesChanged(int workerId, int groupId, int oldCount,
                                                                            int change) {
    auto* notification = new WorkerBoughtNotification();
    return Finish(notification, notification->initForPuzzlesChanged(workerId, groupId, oldCount, change));
}

WorkerBoughtNotification* WorkerBoughtNotification::CreateForWorkerForHire(int workerId) {
    auto* notification = new WorkerBoughtNotification();
    return Finish(notification, notification->initWithWorkerForHire(workerId));
}

std::string WorkerBoughtNotification::TileIconForGroup(int group) {
    const std::string frame = "puzzle_group_" + std::to_string(group) + "_2.png";
    if (engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) return frame;
    const Config* config = Config::GetInstance();
    const PuzzleDefinition* tile = config ? config->GetGlobalPuzzleDefinitionFromGroup(group) : nullptr;
    return tile ? tile->GetPngNameForDefaultGraphic() : std::string();
}

SoundName WorkerBoughtNotification::SoundForGroup(int group) {
    const Config* config = Config::GetInstance();
    const PuzzleGroup* members = config ? config->GetPuzzleGroupByID(group) : nullptr;
    if (!members || members->GetPuzzles().empty()) return kSoundNone;
    const PuzzleDefinition* lowest = config->GetGlobalPuzzleDefinition(*members->GetPuzzles().begin());
    return lowest ? lowest->GetSoundName() : kSoundNone;
}

// Goes from the resource to its tile and on to the tile's group, which gives the left icon and the
// sound; the right icon is the resource's own. A missing resource or tile does not fail the init:
// the icon concerned becomes an empty node.
bool WorkerBoughtNotification::initForResourcesChanged(int workerId, int resourceId, int oldCount, int change) {
    if (!Notification::init()) return false;
    miWorkerID = workerId;
    miResourceID = resourceId;
    miOldCount = oldCount;
    miChange = change;
    if (!CreateHead()) return false;
    const Config* config = Config::GetInstance();
    const ResourceDefinition* resource = config ? config->GetResourceDefinition(resourceId) : nullptr;
    const PuzzleDefinition* tile = resource ? config->GetGlobalPuzzleDefinition(resource->GetMyPuzzleID()) : nullptr;
    const int group = tile ? tile->GetGroup() : -1;
    return Build(createSpeechBubbleContents(tile ? TileIconForGroup(group) : std::string(),
                                            resource ? resource->msIconName : std::string(), oldCount, change,
                                            SoundForGroup(group)));
}

bool WorkerBoughtNotification::initForPuzzlesChanged(int workerId, int groupId, int oldCount, int change) {
    if (!Notification::init()) return false;
    miWorkerID = workerId;
    miGroupID = groupId;
    miOldCount = oldCount;
    miChange = change;
    if (!CreateHead()) return false;
    const Config* config = Config::GetInstance();
    const PuzzleDefinition* tile = config ? config->GetGlobalPuzzleDefinitionFromGroup(groupId) : nullptr;
    // -1 stands for no next group; the target icon is then left empty instead of being looked up.
    const int next = tile ? tile->GetNextGroup() : -1;
    return Build(createSpeechBubbleContents(TileIconForGroup(groupId),
                                            next == -1 ? std::string() : TileIconForGroup(next), oldCount, change,
                                            SoundForGroup(groupId)));
}

bool WorkerBoughtNotification::initWithWorkerForHire(int workerId) {
    if (!Notification::init()) return false;
    miWorkerID = workerId;
    if (!CreateHead()) return false;
    return Build(createSpeechBubbleContents());
}

bool WorkerBoughtNotification::CreateHead() {
    // Fills both positions, which CreateTalkingHead below and createSpeechBubble later read, so it
    // has to come first.
    DialogNotification::initHeadAndBubblePositions(kScreenPoint, &meHeadPosition, &meBubblePosition);
    const Config* config = Config::GetInstance();
    const EntityDefinition* worker = config ? config->GetWorkerDefinition(miWorkerID) : nullptr;
    mpHead = worker ? CreateTalkingHead(worker->msGraphicName + ".png", meHeadPosition) : nullptr;
    // The village still lands the walker: the manager calls back without a head.
    if (!mpHead) ENGINE_ERROR(kTag, "no head for worker %d; no notice", miWorkerID);
    return mpHead != nullptr;
}

bool WorkerBoughtNotification::Build(engine::Node* content) {
    if (!content) return false;
    createSpeechBubble(content, meHeadPosition, meBubblePosition);
    if (!mpBubble) return false;
    addChild(mpHead, 0);
    addChild(mpBubble, 1);
    addChild(mpContent, 2);

    // The start comes from the first slide vector, and the vector is then recomputed against that
    // start. Show moves by the second value, so the order decides where the notice comes to rest.
    mSlideVector = SlideVectorForHead(mpHead);
    const Vec2 start = StartPosition(kScreenPoint, mSlideVector);
    mSlideVector = SlideKeepingHeadInView(mpHead, start, mSlideVector);
    // Read while the bubble has its full, possibly negative scale. Taken after the shrink below,
    // it would record a tenth and the pop in Show would stop there.
    mBubbleScale = Vec2(mpBubble->getScaleX(), mpBubble->getScaleY());
    setPosition(start);

    mpBubble->setVisible(false);
    mpBubble->setScale(mBubbleScale.x * kHiddenScale, mBubbleScale.y * kHiddenScale);
    mpContent->setVisible(false);
    // fabs keeps text and icons unmirrored: a bubble of scale (-1, 1) hides at (-0.1, 0.1), its
    // content at (0.1, 0.1).
    mpContent->setScale(std::fabs(mBubbleScale.x * kHiddenScale), std::fabs(mBubbleScale.y * kHiddenScale));
    return true;
}

// Lays the row out from left to right, each x derived from the previous right edge. A 130 by 130
// tile icon gets scale 65 / 130 = 0.5 and ends at 65; the sign goes to 75; a sign 30 wide puts the
// target at 115; a target 65 wide ends at 180, and the row is 195 wide.
engine::Node* WorkerBoughtNotification::createSpeechBubbleContents(const std::string& tileIcon,
                                                                   const std::string& targetIcon, int oldCount,
                                                                   int change, SoundName sound) {
    engine::Node* icon = RowIcon(tileIcon);
    const Size iconSize = icon->getContentSize();
    // The holder carries the fit scale, so the icon inside stays at 1 and the squash below can use
    // absolute scales.
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(iconSize);
    holder->setCascadeOpacityEnabled(true);
    icon->setAnchorPoint(0.5f, 0.5f);
    icon->setPosition(Vec2(iconSize.width / 2.f, iconSize.height / 2.f));
    holder->addChild(icon);
    holder->setScale(iconSize.height > 0.f ? kRowHeight / iconSize.height : 1.f);
    holder->setAnchorPoint(0.f, 0.5f);
    holder->setPosition(Vec2(0.f, kRowHeight / 2.f));
    const float holderRight = iconSize.width * holder->getScale();

    engine::Node* sign = engine::Sprite::createWithSpriteFrameName(kSignFrame);
    // Without the frame an empty node stands in, so the positions below can still be worked out.
    if (!sign) sign = engine::Node::create();
    sign->setAnchorPoint(0.f, 0.5f);
    sign->setPosition(Vec2(holderRight + kIconGap, kSignY));

    engine::Node* target = RowIcon(targetIcon);
    const Size targetSize = target->getContentSize();
    target->setScale(targetSize.height > 0.f ? kRowHeight / targetSize.height : 1.f);
    target->setAnchorPoint(0.f, 0.5f);
    const float targetX = sign->getPositionX() + sign->getContentSize().width + kIconGap;
    target->setPosition(Vec2(targetX, kRowHeight / 2.f));
    const float targetRight = targetX + targetSize.width * target->getScale();

    SRCounter* before = SRCounter::create(oldCount, SRCounter::kCounterBackgroundPlain);
    SRCounter* one = SRCounter::create(1, SRCounter::kCounterBackgroundPlain);

    engine::Node* row = engine::Node::create();
    row->setContentSize(Size(targetRight + kRowEndGap, kRowHeight));
    row->setAnchorPoint(0.5f, 0.5f);
    row->setCascadeOpacityEnabled(true);
    row->addChild(holder);
    row->addChild(sign);
    row->addChild(target);
    if (before) {
        before->setAnchorPoint(0.5f, 0.5f);
        before->setPosition(Vec2(holderRight, 0.f));
        row->addChild(before, 1);
    }
    if (one) {
        one->setAnchorPoint(0.5f, 0.5f);
        one->setPosition(Vec2(targetRight, 0.f));
        row->addChild(one, 1);
    }

    // Paused with the row until the notice enters the running scene.
    const int after = oldCount + change;
    // The new total is fixed beforehand, for instance 12 + 3 = 15. The lambda holds the badge as a
    // plain pointer, which works because the badge is a child of the row that runs the action. The
    // sound plays even without a badge.
    row->runAction(engine::Sequence::create(
        engine::DelayTime::create(kBadgeSeconds), engine::CallFunc::create([before, after, sound] {
            if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(sound);
            if (before)
                before->SetValueWithAnimation(after, SRCounter::kAnimationPopAndFloat,
                                              SRCounter::kCounterBackgroundPlain);
        })));
    // Starts together with the count change. The steps last 0.05 + 4 * 0.1 = 0.45 s and must end
    // at 1, 1, or the icon would stay distorted.
    icon->runAction(engine::Sequence::create(engine::DelayTime::create(kBadgeSeconds), Squash(0.05f, 0.8f, 1.2f),
                                             Squash(0.1f, 1.2f, 0.8f), Squash(0.1f, 0.8f, 1.2f),
                                             Squash(0.1f, 1.1f, 0.9f), Squash(0.1f, 1.f, 1.f)));
    return row;
}

engine::Node* WorkerBoughtNotification::createSpeechBubbleContents() {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel(texts->GetValue("hired_text"), kFontConfigRegular20,
                                                      engine::TextHAlignment::CENTER, kHireTextWidth)
                                 : nullptr;
    if (!label) return nullptr;
    label->setColor(kHireTextColor);
    label->setAnchorPoint(0.f, 0.f);
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(label->getContentSize());
    holder->setAnchorPoint(0.5f, 0.5f);
    holder->setCascadeOpacityEnabled(true);
    holder->addChild(label);
    return holder;
}

void WorkerBoughtNotification::createSpeechBubble(engine::Node* content, Position head, Position bubble) {
    // Stored before the bubble is created: if that fails, Finish finds the content here and can
    // drop its waiting actions.
    mpContent = content;
    mpBubble = SpeechBubble::createWithContentSize(content->getContentSize(), kSpeechBubbleTypeTutorial);
    if (!mpBubble) return;
    mpBubble->setAnchorPoint(0.f, 0.f);
    // Used as an offset from the bubble's anchor, so a mirrored axis also needs its sign changed:
    // (120, 60) becomes (-120, 60) for a bubble on the left.
    Vec2 centre = mpBubble->getContentCenter();
    float scaleX = 1.f;
    if (bubble == kPositionLeft) {
        mpBubble->setPosition(Vec2(-kBubbleOffset, 0.f));
        scaleX = -1.f;
        centre.x = -centre.x;
    } else {
        mpBubble->setPosition(Vec2(kBubbleOffset, 0.f));
    }
    float scaleY = 1.f;
    if (head & kPositionTop) {
        scaleY = -1.f;
        centre.y = -centre.y;
    }
    mpBubble->setScale(scaleX, scaleY);
    // A sibling of the bubble, never mirrored, scaled about the notice's origin.
    const Size size = content->getContentSize();
    const float cx = mpBubble->getPositionX() + centre.x;
    const float cy = centre.y;
    // Puts the content's middle over the bubble's while its position stays at the origin. From
    // (0.5 - anchor) * width = cx follows anchor = 0.5 - cx / width: width 200 and cx 120 give
    // -0.1, so the left edge lands at 20 and the middle at 120. A zero size takes 0.5 and avoids
    // the division.
    content->setAnchorPoint(size.width > 0.f ? 0.5f - cx / size.width : 0.5f,
                            size.height > 0.f ? 0.5f - cy / size.height : 0.5f);
    content->setPosition(Vec2(0.f, 0.f));
}

// ---- showing and hiding ------------------------------------------------------------------------------

void WorkerBoughtNotification::Show(SRScene* scene) {
    Notification::Show(scene);
    // A notice already shown is not animated again: MoveBy is relative, so a second run would
    // carry it further by the same vector.
    if (miState == kStateShown) return;
    runAction(engine::EaseBackOut::create(engine::MoveBy::create(kSlideSeconds, mSlideVector)));
    // Content and bubble need the same delay, duration and easing, or the text would come loose
    // from its bubble.
    mpContent->runAction(
        engine::Sequence::create(engine::DelayTime::create(kPopDelaySeconds), engine::Show::create(),
                                 engine::EaseBackOut::create(engine::ScaleTo::create(
                                     kPopSeconds, std::fabs(mBubbleScale.x), std::fabs(mBubbleScale.y)))));
    // OnShowFinish hangs on this sequence because it outlasts the slide: 0.5 s against 0.4 s.
    mpBubble->runAction(engine::Sequence::create(
        engine::DelayTime::create(kPopDelaySeconds), engine::Show::create(),
        engine::EaseBackOut::create(engine::ScaleTo::create(kPopSeconds, mBubbleScale.x, mBubbleScale.y)),
        engine::CallFunc::create([this] { OnShowFinish(); })));
}

void WorkerBoughtNotification::Hide() { Notification::Hide(); }

bool WorkerBoughtNotification::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return false; }

void WorkerBoughtNotification::OnShowFinish() {
    Notification::OnShowFinish();
    // hideBubble refuses any other state, so this must be set before the jump fires. Counted from
    // Show, the bubble starts to shrink at 0.5 + 0.5 = 1.0 s, the sprite is handed over at 1.2 s
    // and OnHideFinish runs at 1.6 s.
    miState = kStateShown;
    engine::Action* jump = engine::Sequence::create(engine::DelayTime::create(kShownSeconds),
                                                    engine::CallFunc::create([this] { HideAndJumpWorker(); }));
    jump->setTag(kJumpActionTag);
    runAction(jump);
}

void WorkerBoughtNotification::HideAndJumpWorker() {
    hideBubble([this] {
        if (!mCallback) return;
        // Moved out first: the callback may end this notice's scene.
        WorkerBoughtData::SpriteCallback callback = std::move(mCallback);
        // A moved-from std::function has an unspecified value, so it is cleared explicitly; a
        // second jump then stops at the check above.
        mCallback = nullptr;
        // The cast gives null when the tagged child is missing or is no sprite, so the callback
        // has to accept null.
        callback(dynamic_cast<engine::Sprite*>(mpHead->getChildByTag(kTalkingHeadSpriteTag)));
    });
}

void WorkerBoughtNotification::hideBubble(std::function<void()> atJump) {
    // A call before the entrance has finished, or while already closing, does nothing, and its
    // atJump is dropped without being run.
    if (miState != kStateShown) return;
    miState = kStateClosing;
    if (engine::Node* sprite = mpHead->getChildByTag(kTalkingHeadSpriteTag)) {
        // Ends the head's own motion and turns it upright in 0.2 s, the same time as the jump
        // delay, so the sprite is handed over at rotation 0.
        sprite->stopAllActions();
        sprite->runAction(engine::EaseSineInOut::create(engine::RotateTo::create(kShrinkSeconds, 0.f)));
    }
    mpContent->runAction(engine::Sequence::create(
        engine::EaseBackIn::create(engine::ScaleTo::create(kShrinkSeconds, std::fabs(mBubbleScale.x * kHiddenScale),
                                                           std::fabs(mBubbleScale.y * kHiddenScale))),
        engine::Hide::create()));
    mpBubble->runAction(
        engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(
                                     kShrinkSeconds, mBubbleScale.x * kHiddenScale, mBubbleScale.y * kHiddenScale)),
                                 engine::Hide::create()));
    runAction(engine::Sequence::create(
        engine::DelayTime::create(kJumpDelaySeconds), engine::CallFunc::create([this, atJump = std::move(atJump)] {
            // The callback runs before the removal, while the sprite still has its parent. The
            // child is looked up again afterwards, since the callback may have taken it away.
            if (atJump) atJump();
            if (engine::Node* sprite = mpHead->getChildByTag(kTalkingHeadSpriteTag)) sprite->removeFromParent();
        }),
        engine::DelayTime::create(kLeaveSeconds), engine::CallFunc::create([this] { OnHideFinish(); })));
}

void WorkerBoughtNotification::cleanup() {
    mCallback = nullptr;
    Notification::cleanup();
}

void WorkerBoughtNotification::OnHideFinish() {
    // Set ahead of the base call, so code that runs from there sees a notice no longer closing; a
    // later Show passes its kStateShown check.
    miState = kStateWaiting;
    Notification::OnHideFinish();
}
