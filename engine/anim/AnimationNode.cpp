/*
 * Turns elapsed time into a frame of a shared definition's timeline and draws that frame's
 * placements with one retained sprite per part. Starting a play sets the play state and wakes the
 * ticker; each update moves mTime, runs the notifications at section ends and sets mTimelineFrame,
 * which is what drawing reads. Notifications can re-enter the node, so mPlayGeneration, raised by
 * every new play, tells the code that called them whether its play is still the current one. The
 * sprite lists share the definition's part indices, so a placement's part number finds its sprite
 * directly.
 */
#include "engine/anim/AnimationNode.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationDefinition.h"
#include "engine/anim/AnimationDefinitionManager.h"
#include "engine/anim/AnimationSpriteManager.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {

constexpr const char* kTag = "Animation";
// Time sums of float frame steps land a hair short of exact section ends.
constexpr double kTimeEpsilon = 1e-6;
// A looped section shorter than a frame step ends many times in one update; past this many the
// rest is skipped rather than spinning.
constexpr int kMaxLoopEndsPerUpdate = 64;

// Multiplies two channels as fractions of 255: 255 leaves the other value as it is, and 128 with
// 128 gives 16384 / 255 = 64, rounded down. The product is formed as an int, so 255 * 255 does not
// overflow.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

}  // namespace

AnimationNode* AnimationNode::create(const std::string& path, int id, AnimationNodeListener* listener) {
    auto* node = new AnimationNode();
    // A failed node has not been handed to anyone, so it is deleted directly; a good one is
    // autoreleased, and the caller must retain it or give it a parent to keep it.
    if (node->initWithFile(path, id, listener)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

AnimationNode::~AnimationNode() {
    // The scheduled callback holds a bare pointer to this node, so it has to be gone before the
    // members are.
    unscheduleTicker();
    for (Sprite* sprite : mPartSprites) sprite->release();
}

bool AnimationNode::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Gives the node a definition without a file, since the queries and drawing dereference
    // mDefinition unchecked.
    mDefinition = AnimationDefinition::createEmpty("");
    mListenedPartsDefinition = nullptr;
    return true;
}

bool AnimationNode::initWithFile(const std::string& path, int id, AnimationNodeListener* listener) {
    if (!Node::init()) return false;
    mId = id;
    mListener = listener;
    mFilePath = path;
    // Placed by its centre, as sprites are: the game puts animations at half their parent's size.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    load(path);
    return true;
}

// Appends one sprite and one sprite name per part, so both lists must be empty on entry for their
// indices to match the part indices.
void AnimationNode::load(const std::string& path) {
    mDefinition = AnimationDefinitionManager::getInstance()->getDefinition(path);
    mListenedPartsDefinition = nullptr;
    setContentSize(mDefinition->getSize());
    AnimationSpriteManager* frames = AnimationSpriteManager::getInstance();
    const auto& parts = mDefinition->getParts();
    mPartSprites.reserve(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrame(frames->getSpriteFrame(parts[i].sprite));
        // A part without a usable frame still gets a blank sprite; skipping it would shift the
        // index of every later part.
        if (!sprite) sprite = Sprite::create();
        // The sprites are never added as children, so this reference is what keeps them alive; the
        // destructor gives it back.
        sprite->retain();
        mPartSprites.push_back(sprite);
        mPartSpriteNames.push_back(parts[i].sprite);
        applyBlend(i);
    }
}

void AnimationNode::applyBlend(size_t part) {
    if (!mDefinition->getParts()[part].additive) return;
    Sprite* sprite = mPartSprites[part];
    const Texture2D* texture = sprite->getTexture();
    // Premultiplied texels already carry their alpha (a red of 200 at half alpha is stored as
    // 100), so they are added unscaled. A sprite without a texture is treated as premultiplied.
    bool premultiplied = !texture || texture->hasPremultipliedAlpha();
    sprite->setBlendFunc(premultiplied ? BlendFunc{blend::ONE, blend::ONE} : BlendFunc::ADDITIVE);
}

bool AnimationNode::isLoaded() const { return mDefinition && mDefinition->isLoaded(); }

// --- playing -----------------------------------------------------------------------------------

void AnimationNode::playSection(const std::string& section, bool loop) { startPlay(section, loop, nullptr, false); }

void AnimationNode::playSection(const std::string& section, bool loop, Completion completion) {
    startPlay(section, loop, std::move(completion), false);
}

void AnimationNode::playSectionAndRemove(const std::string& section) { startPlay(section, false, nullptr, true); }

// Every play goes through here. It replaces the whole play state at once, and the completion of an
// interrupted play is dropped without being called.
void AnimationNode::startPlay(const std::string& section, bool loop, Completion completion, bool removeAtEnd) {
    // An update that is in the middle of notifying sees the changed number and leaves the new
    // play's state alone.
    ++mPlayGeneration;
    mCompletion = std::move(completion);
    mRemoveAtEnd = removeAtEnd;
    mSectionName = section;
    mTime = 0.0;
    mFrameIndex = 0;
    mPlaying = true;
    if (mPaused) {
        mPaused = false;
        // Only a node in a running scene is resumed as a node; otherwise its next onEnter does
        // that.
        if (mRunning) Node::resume();
    }
    const AnimationDefinition::Section* s = mDefinition->findSection(section);
    if (!s) {
        // Ends at the next update, so that whoever waits for the end is not left waiting.
        mSectionIndex = -1;
        mLooping = false;
        // The insert succeeds only for a name not seen before, so each node warns once per missing
        // section however often it is played.
        if (mReportedMissing.insert(section).second) {
            ENGINE_WARN(kTag, "%s: no section \"%s\"; it ends at once", mDefinition->getFileName().c_str(),
                        section.c_str());
        }
        // The ticker may be idling from an earlier end or pause; without waking it the promised
        // end would not come.
        refreshTicker();
        return;
    }
    // Subtracting the start of the array turns the pointer into an index, so findSection has to
    // return an element of that same vector.
    mSectionIndex = static_cast<int>(s - mDefinition->getSections().data());
    mLooping = loop;
    // The first frame shows from now on, even if a draw comes before the next update.
    mTimelineFrame = s->from;
    refreshTicker();
}

void AnimationNode::pause() {
    mPaused = true;
    Node::pause();
    refreshTicker();
}

void AnimationNode::resume() {
    mPaused = false;
    Node::resume();
    refreshTicker();
}

bool AnimationNode::hasSection(const std::string& section) const {
    return mDefinition->findSection(section) != nullptr;
}

std::vector<std::string> AnimationNode::getSectionNames() const {
    std::vector<std::string> names;
    for (const auto& s : mDefinition->getSections()) names.push_back(s.name);
    return names;
}

// Needs a valid mSectionIndex. The epsilon corrects sums that fall just short: at 24 fps a time of
// 0.12499999 gives 2.99999976 and would show frame 2, but with it frame 3 is shown. The clamp
// keeps a time at or past the end on the last frame.
void AnimationNode::showFrameAtTime() {
    const auto& s = mDefinition->getSections()[static_cast<size_t>(mSectionIndex)];
    int index = static_cast<int>(std::floor(mTime * s.fps + kTimeEpsilon));
    mFrameIndex = std::clamp(index, 0, s.getFrameCount() - 1);
    mTimelineFrame = s.from + mFrameIndex;
}

void AnimationNode::update(float dt) {
    if (!mPlaying || mPaused) return;
    // Notifications may remove and release this node; it lives until this update returns.
    RefPtr<AnimationNode> keepAlive(this);
    if (mIgnoreNextFrameTime) {
        mIgnoreNextFrameTime = false;
        dt = 0.f;
    }
    if (mSectionIndex < 0) {
        finishOnce();
        return;
    }
    // Read once for the loop below, which holds because the loop is left as soon as a notification
    // starts another play.
    const double duration = mDefinition->getSections()[static_cast<size_t>(mSectionIndex)].getDuration();
    // A negative step counts as no time, so the animation never runs backwards.
    mTime += std::max(0.f, dt);
    int loopEnds = 0;
    // One large step can cross several ends: a looped section of 24 frames at 24 fps lasts 1 s, so
    // a step of 2.5 s from the start notifies twice and leaves 0.5 s, frame 12.
    while (mTime + kTimeEpsilon >= duration) {
        if (!mLooping) {
            finishOnce();
            return;
        }
        // The epsilon lets the loop in slightly before the end, where the subtraction would go
        // just below zero.
        mTime = std::max(0.0, mTime - duration);
        // Set before notifying, so that a callback asking for the frame sees the restarted loop,
        // not the old position.
        showFrameAtTime();
        // Copies, because a callback that starts another play overwrites both members while
        // notifyEnd is still using them.
        const std::string section = mSectionName;
        const Completion completion = mCompletion;
        // After a new play, mTime belongs to that play and must not be touched. After a pause,
        // time not yet consumed stays in mTime and is handled once updates go on.
        if (!notifyEnd(section, completion) || mPaused || !mPlaying) return;
        if (++loopEnds >= kMaxLoopEndsPerUpdate) {
            // Drops the remaining whole loops but keeps the position within one. A single frame at
            // 240 fps stepped by 1 s would end 240 times; 64 ends are notified and the other 176
            // are skipped.
            mTime = std::fmod(mTime, duration);
            break;
        }
    }
    showFrameAtTime();
}

// Settles all state of the ended play before notifying, so that a play started by a callback is
// not overwritten afterwards. The removal at the end may drop the last outside reference; update
// holds one of its own meanwhile.
void AnimationNode::finishOnce() {
    mPlaying = false;
    refreshTicker();
    if (mSectionIndex >= 0) {
        const auto& s = mDefinition->getSections()[static_cast<size_t>(mSectionIndex)];
        // Sets the exact end, since the step that got here may have overshot it or stopped an
        // epsilon short.
        mTime = s.getDuration();
        mFrameIndex = s.getFrameCount() - 1;
        mTimelineFrame = s.to;
    }
    const bool remove = mRemoveAtEnd;
    mRemoveAtEnd = false;
    const std::string section = mSectionName;
    Completion completion = std::move(mCompletion);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    mCompletion = nullptr;
    if (!notifyEnd(section, completion)) return;
    if (remove) removeFromParentAndCleanup(true);
}

bool AnimationNode::notifyEnd(const std::string& section, const Completion& completion) {
    // Compared at the end, not between the calls: when the completion starts another play, the
    // callback and the listener are still told of the section that ended.
    const unsigned int generation = mPlayGeneration;
    if (completion) completion();
    if (mSectionEndCallback) {
        SectionEndCallback callback = mSectionEndCallback;  // it may clear or replace itself
        callback(this, section);
    }
    if (mListener) mListener->onAnimationSectionEnded(mId, section);
    return generation == mPlayGeneration;
}

// --- looks -------------------------------------------------------------------------------------

bool AnimationNode::hasRoofParts() const { return mDefinition->hasRoofParts(); }

bool AnimationNode::hasWallParts() const { return mDefinition->hasWallParts(); }

bool AnimationNode::replaceSprite(const std::string& partName, const std::string& spriteFrameName) {
    int index = mDefinition->findPart(partName);
    if (index < 0) {
        ENGINE_WARN(kTag, "%s: no part \"%s\" to show \"%s\"", mDefinition->getFileName().c_str(), partName.c_str(),
                    spriteFrameName.c_str());
        return false;
    }
    const auto i = static_cast<size_t>(index);
    mPartSprites[i]->setSpriteFrame(AnimationSpriteManager::getInstance()->getSpriteFrame(spriteFrameName));
    mPartSpriteNames[i] = spriteFrameName;
    // The new frame may lie on another texture with different alpha handling, so an additive part
    // picks its blend again.
    applyBlend(i);
    return true;
}

std::string AnimationNode::getPartSpriteName(const std::string& partName) const {
    int index = mDefinition->findPart(partName);
    return index < 0 ? std::string() : mPartSpriteNames[static_cast<size_t>(index)];
}

void AnimationNode::setPartDrawListener(const std::string& partName, PartDrawListener listener) {
    // An empty function counts as removal. The shared pointer lets draw keep a listener alive
    // while that listener replaces or removes itself.
    if (listener)
        mDrawListeners[partName] = std::make_shared<PartDrawListener>(std::move(listener));
    else
        mDrawListeners.erase(partName);
    mListenedPartsDefinition = nullptr;
    // A headless draw serves the listeners now.
    unsettle();
}

void AnimationNode::removePartDrawListener(const std::string& partName) {
    mDrawListeners.erase(partName);
    mListenedPartsDefinition = nullptr;
}

// Rebuilds the flags only when the remembered definition differs from the current one; changing
// the listeners resets that pointer to null to force it. Names that match no part set no flag.
const std::vector<char>& AnimationNode::listenedParts() {
    if (mListenedPartsDefinition != mDefinition.get()) {
        mListenedParts.assign(mDefinition->getParts().size(), 0);
        for (const auto& [name, listener] : mDrawListeners) {
            const int index = mDefinition->findPart(name);
            if (index >= 0) mListenedParts[static_cast<size_t>(index)] = 1;
        }
        mListenedPartsDefinition = mDefinition.get();
    }
    return mListenedParts;
}

// --- life cycle --------------------------------------------------------------------------------

void AnimationNode::onEnter() {
    // The node's own entry resumes it as a node; a paused animation stays paused.
    const bool paused = mPaused;
    Node::onEnter();
    // Restored before the ticker is refreshed, so a paused animation enters the scene with its
    // ticker idle.
    mPaused = paused;
    // Has to come before the refresh, which does nothing while no ticker is scheduled.
    scheduleTicker();
    refreshTicker();
}

void AnimationNode::onExit() {
    unscheduleTicker();
    const bool paused = mPaused;
    Node::onExit();
    mPaused = paused;
}

void AnimationNode::cleanup() {
    unscheduleTicker();
    Node::cleanup();
}

void AnimationNode::scheduleTicker() {
    if (mTickerScheduled) return;
    mTickerScheduled = true;
    // The lambda does not retain the node, so leaving the scene, cleanup and destruction each
    // unschedule it; the flag makes repeated calls harmless.
    mScheduler->scheduleUpdate(&mTicker, 0, false, [this](float dt) { update(dt); });
}

void AnimationNode::refreshTicker() {
    if (mTickerScheduled) mScheduler->setUpdateIdle(&mTicker, !mPlaying || mPaused);
}

void AnimationNode::unscheduleTicker() {
    if (!mTickerScheduled) return;
    mTickerScheduled = false;
    mScheduler->unscheduleUpdate(&mTicker);
}

// --- drawing -----------------------------------------------------------------------------------

void AnimationNode::placeQuad(const AnimationDefinition::Placement& p, QuadCommand* quad) const {
    mPartSprites[p.part]->fillQuad(partTransform(p), quad);
}

AffineTransform AnimationNode::partTransform(const AnimationDefinition::Placement& p) const {
    const AnimationDefinition::Part& part = mDefinition->getParts()[p.part];
    const Sprite* sprite = mPartSprites[p.part];
    // Picture space (origin at the frame's bottom-left) to the node's content space: turn and
    // scale about the anchor, then move the anchor to the placement's position.
    const Size& box = sprite->getContentSize();
    // Taken from the sprite's present size, so after replaceSprite the anchor stays at the same
    // fraction of a picture of another size.
    const Vec2 anchor(part.anchor.x * box.width, part.anchor.y * box.height);
    // Negated because positive angles turn counter-clockwise when y points up, while placements
    // store clockwise degrees.
    const float radians = -degreesToRadians(p.rotation);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    AffineTransform local{c * p.scaleX, s * p.scaleX, -s * p.scaleY, c * p.scaleY, p.position.x, p.position.y};
    // Shifts the origin so that the anchor lands on the position. For a 100x40 picture anchored at
    // its centre (50, 20), scaled by 2 and placed at (100, 80), tx = 100 - 100 = 0 and ty = 80 -
    // 40 = 40; the anchor then maps to (100, 80).
    local.tx -= local.a * anchor.x + local.c * anchor.y;
    local.ty -= local.b * anchor.x + local.d * anchor.y;
    // Mirrors the finished placement within the content box: with a width of 200, x = 30 becomes
    // 170.
    if (mFlippedX) local = AffineTransform{-1.f, 0.f, 0.f, 1.f, getContentSize().width, 0.f} * local;
    return local;
}

AnimationPartPlacement AnimationNode::toPartPlacement(const QuadCommand& quad, uint8_t opacity) {
    const Vec2 corners[4] = {quad.corners[0].position, quad.corners[1].position, quad.corners[2].position,
                             quad.corners[3].position};
    return toPartPlacement(corners, opacity);
}

AnimationPartPlacement AnimationNode::toPartPlacement(const Vec2 (&corners)[4], uint8_t opacity) {
    AnimationPartPlacement placed;
    for (int k = 0; k < 4; ++k) placed.corners[k] = corners[k];
    placed.position = placed.corners[0];
    // A difference of opposite corners, not the picture's size: it goes negative when mirrored
    // (170 to 70 gives -100) and changes with rotation.
    placed.size = Size(placed.corners[2].x - placed.corners[0].x, placed.corners[2].y - placed.corners[0].y);
    placed.opacity = opacity;
    return placed;
}

std::vector<AnimationPartPlacement> AnimationNode::getPartPlacements(const std::string& partName) const {
    std::vector<AnimationPartPlacement> placed;
    const int index = mDefinition->findPart(partName);
    if (index < 0 || mTimelineFrame < 0) return placed;
    size_t count = 0;
    const AnimationDefinition::Placement* placements = mDefinition->getPlacements(mTimelineFrame, &count);
    const uint8_t nodeOpacity = getDisplayedOpacity();
    for (size_t i = 0; i < count; ++i) {
        // Several tracks may draw the same part, so the search goes on after a match and each one
        // adds an entry.
        if (placements[i].part != static_cast<size_t>(index)) continue;
        QuadCommand quad;
        placeQuad(placements[i], &quad);
        placed.push_back(toPartPlacement(quad, mul(placements[i].opacity, nodeOpacity)));
    }
    return placed;
}

void AnimationNode::draw(Renderer* renderer, const AffineTransform& transform) {
    const auto& parts = mDefinition->getParts();
    const bool listening = !mDrawListeners.empty();
    // Headless with nobody listening: the parts' colours and quads would serve no one; a drawing
    // frame sets them afresh.
    if (!renderer && !listening) {
        markDrawIdle();
        return;
    }
    if (listening) {
        mPlacementScratch.resize(parts.size());
        // Clearing keeps each list's capacity, so later frames can refill them without allocating.
        for (auto& list : mPlacementScratch) list.clear();
    }

    size_t count = 0;
    const AnimationDefinition::Placement* placements = mDefinition->getPlacements(mTimelineFrame, &count);
    const Color3B& nodeColor = getDisplayedColor();
    const uint8_t nodeOpacity = getDisplayedOpacity();
    // Headless, only the listened parts are placed, and no part's colour is set: nothing is drawn.
    const std::vector<char>* listened = renderer ? nullptr : &listenedParts();
    for (size_t i = 0; i < count; ++i) {
        const AnimationDefinition::Placement& p = placements[i];
        if (listened) {
            if (!(*listened)[p.part]) continue;
            // Only the corners: nothing is drawn.
            Vec2 corners[4];
            mPartSprites[p.part]->quadCorners(partTransform(p), corners);
            mPlacementScratch[p.part].push_back(toPartPlacement(corners, mul(p.opacity, nodeOpacity)));
            continue;
        }
        const AnimationDefinition::Part& part = parts[p.part];
        Sprite* sprite = mPartSprites[p.part];

        // The placement's colour wins over the part's own, and the roof or wall colour of a keyed
        // part wins over both.
        Color3B base = p.hasColor ? p.color : part.color;
        if (part.key == AnimationDefinition::PartKey::Roof) base = mRoofColor;
        if (part.key == AnimationDefinition::PartKey::Wall) base = mWallColor;
        const uint8_t opacity = mul(p.opacity, nodeOpacity);
        // Tracks that draw the same part share its sprite, so colour and opacity are set afresh
        // for every placement before its quad is built.
        sprite->setColor(Color3B(mul(base.r, nodeColor.r), mul(base.g, nodeColor.g), mul(base.b, nodeColor.b)));
        sprite->setOpacity(opacity);

        QuadCommand quad;
        placeQuad(p, &quad);
        // Recorded before the corners are moved by the draw transform, since listeners get node
        // space, and before the skip below, so fully transparent instances are reported too.
        if (listening) mPlacementScratch[p.part].push_back(toPartPlacement(quad, opacity));
        const Size& drawn = sprite->getTextureRect().size;
        if (!renderer || opacity == 0 || drawn.width <= 0.f || drawn.height <= 0.f) continue;
        for (auto& corner : quad.corners) corner.position = transform.apply(corner.position);
        quad.globalZOrder = getGlobalZOrder();
        quad.programState = getGLProgramState();
        renderer->drawQuad(quad);
    }

    if (!listening) return;
    // Listeners may add or remove listeners, change this node or remove and release it: each call
    // holds its listener and its own copy of the name, the next listener is found after the call,
    // and the node stays alive to the end of the frame, since the visit goes on after draw. Nothing
    // is allocated once the scratch name has grown to the longest name.
    retain();
    autorelease();
    static const std::vector<AnimationPartPlacement> kNotDrawn;
    // Searching by name stays valid when the call erased the current entry, which would break a
    // plain increment. While "a" is being called, a newly added "b" still gets its turn this
    // frame, but a name sorting before "a" waits for the next draw.
    for (auto it = mDrawListeners.begin(); it != mDrawListeners.end(); it = mDrawListeners.upper_bound(mListenerName)) {
        std::shared_ptr<PartDrawListener> listener = it->second;
        mListenerName.assign(it->first);
        // Looked up after the previous calls have run; a listener whose name matches no part is
        // still called, with the empty list.
        const int index = mDefinition->findPart(mListenerName);
        (*listener)(mListenerName, index >= 0 ? mPlacementScratch[static_cast<size_t>(index)] : kNotDrawn);
    }
}

}  // namespace engine
