/*
 * Holds a list of sprite frames with their timing and plays it on a sprite as an interval action.
 * Animation retains its frames and sums their delay units; Animate turns those units into
 * fractions of one loop, and its update shows the last frame whose fraction has been reached. The
 * fractions are computed once in initWithAnimation, so the animation should be complete by then.
 * startWithTarget has to run before update, as it finds the sprite to change, and stop lets go of
 * it.
 */
#include "engine/scene/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
// Steps of 1/60 s do not add up exactly; a frame that starts "now" must show now.
constexpr float kSplitEpsilon = 1e-5f;
}  // namespace

// --- Animation -----------------------------------------------------------------------------------

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation() {
    for (Frame& frame : mFrames) safeRelease(frame.spriteFrame);
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    // Null frames are skipped without a message, so a failed lookup in addSpriteFrameWithName
    // simply leaves the animation one frame shorter.
    if (!frame) return;
    // Zero, negative and NaN delays count as one unit, which keeps the total positive and the
    // split times in ascending order.
    if (!(delayUnits > 0.f)) delayUnits = 1.f;
    frame->retain();
    mFrames.push_back({frame, delayUnits});
    mTotalDelayUnits += delayUnits;
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    return true;
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // The copy shares the sprite frames but takes its own reference to each, and adding them one
    // by one rebuilds its total of delay units.
    for (const Frame& frame : mFrames) copy->addSpriteFrame(frame.spriteFrame, frame.delayUnits);
    copy->mDelayPerUnit = mDelayPerUnit;
    copy->mLoops = mLoops;
    copy->mRestoreOriginalFrame = mRestoreOriginalFrame;
    return copy;
}

// --- Animate -------------------------------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    auto* action = new Animate();
    if (action->initWithAnimation(animation)) {
        action->autorelease();
        return action;
    }
    delete action;
    return nullptr;
}

Animate::~Animate() {
    safeRelease(mOriginalFrame);
    safeRelease(mAnimation);
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        ENGINE_ERROR("Animate", "initWithAnimation: no animation");
        return false;
    }
    // The action spans all loops together; update divides its progress into single loops again.
    if (!initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()))) return false;
    // Retaining before releasing keeps the animation alive when the same one is passed in again.
    animation->retain();
    safeRelease(mAnimation);
    mAnimation = animation;

    mSplitTimes.clear();
    float total = animation->getTotalDelayUnits();
    float accumulated = 0.f;
    for (const Animation::Frame& frame : animation->getFrames()) {
        // Each entry is the point within one loop, from 0 up to 1, at which a frame starts: delays
        // of 1, 2 and 1 units give 0, 0.25 and 0.75.
        mSplitTimes.push_back(total > 0.f ? accumulated / total : 0.f);
        accumulated += frame.delayUnits;
    }
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // For a target that is not a sprite this is null, and update and stop then leave the target's
    // picture alone.
    mSprite = dynamic_cast<Sprite*>(target);
    if (!mSprite) ENGINE_WARN("Animate", "the target is not a sprite; the animation shows nothing");
    safeRelease(mOriginalFrame);
    if (mSprite && mAnimation->getRestoreOriginalFrame()) {
        mOriginalFrame = mSprite->getSpriteFrame();
        safeRetain(mOriginalFrame);
    }
    // No real frame or loop has the number -1, so the first update always sets a frame, even on a
    // restart.
    mCurrentIndex = -1;
    mCurrentLoop = -1;
}

void Animate::update(float t) {
    const auto& frames = mAnimation->getFrames();
    if (!mSprite || frames.empty()) return;

    // These values hold for t at or above 1: the last frame of the last loop. Computing them as
    // below would land on the first frame of a loop past the end.
    int index = static_cast<int>(frames.size()) - 1;
    long loop = static_cast<long>(mAnimation->getLoops()) - 1;
    if (t < 1.f) {
        float loopTime = t * static_cast<float>(mAnimation->getLoops());
        // With 2 loops and splits 0, 0.25 and 0.75, t = 0.7 gives loopTime 1.4: loop 1, 0.4 within
        // it, hence frame 1.
        loop = static_cast<long>(std::floor(loopTime + kSplitEpsilon));
        // The epsilon can lift loopTime into the next loop slightly early, leaving a tiny negative
        // remainder that is clamped to 0.
        float within = std::max(0.f, loopTime - static_cast<float>(loop));
        index = 0;
        for (size_t i = 1; i < mSplitTimes.size(); ++i) {
            if (within + kSplitEpsilon >= mSplitTimes[i])
                index = static_cast<int>(i);
            else
                break;
        }
    }
    // The loop is compared too, so a one-frame animation sets its frame again at the start of each
    // loop.
    if (index == mCurrentIndex && loop == mCurrentLoop) return;
    mCurrentIndex = index;
    mCurrentLoop = loop;
    mSprite->setSpriteFrame(frames[static_cast<size_t>(index)].spriteFrame);
}

void Animate::stop() {
    // The original frame goes back on before its reference and the sprite pointer are dropped
    // below.
    if (mSprite && mOriginalFrame && mAnimation->getRestoreOriginalFrame() && getTarget())
        mSprite->setSpriteFrame(mOriginalFrame);
    safeRelease(mOriginalFrame);
    mSprite = nullptr;
    ActionInterval::stop();
}

// The new action gets its own copy of the Animation, so adding frames to one does not affect the
// other.
Animate* Animate::clone() const { return create(mAnimation->clone()); }

Animate* Animate::reverse() const {
    Animation* reversed = Animation::create();
    const auto& frames = mAnimation->getFrames();
    // Each delay travels with its frame: delays of 1 and 3 units become 3 and 1, so the second
    // split moves from 0.25 to 0.75.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        reversed->addSpriteFrame(it->spriteFrame, it->delayUnits);
    reversed->setDelayPerUnit(mAnimation->getDelayPerUnit());
    reversed->setLoops(mAnimation->getLoops());
    reversed->setRestoreOriginalFrame(mAnimation->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace engine
