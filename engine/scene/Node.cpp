#include "engine/scene/Node.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
unsigned int gGlobalOrderOfArrival = 1;

// The caller reads a fresh transform straight back as one 16-byte load of (a, b, c, d) and one
// 8-byte load of (tx, ty). Left to itself the compiler stores it in three 8-byte halves, and a load
// that spans two stores waits for them to reach the cache instead of being forwarded: a stall on
// every moved node of every frame. Stored with the same widths it is read, it is forwarded.
void storeTransform(AffineTransform& to, const AffineTransform& t) {
#if defined(__SSE2__)
    static_assert(sizeof(AffineTransform) == 6 * sizeof(float));
    _mm_storeu_ps(&to.a, _mm_setr_ps(t.a, t.b, t.c, t.d));
    _mm_storel_pi(reinterpret_cast<__m64*>(&to.tx), _mm_setr_ps(t.tx, t.ty, 0.f, 0.f));
#else
    to = t;
#endif
}
}  // namespace

Node::Node() {
    Director* director = Director::getInstance();
    mScheduler = director->getScheduler();
    mScheduler->retain();
    mActionManager = director->getActionManager();
    mActionManager->retain();
    mEventDispatcher = director->getEventDispatcher();
    mEventDispatcher->retain();
}

Node::~Node() {
    if (!mChildren.empty()) ++sTreeRevision;
    // Every child is let go of before any is released: a child's destructor may remove a sibling
    // (its owner's bubble, say), which must then find no parent rather than edit this list mid-walk.
    std::vector<Node*> children;
    children.swap(mChildren);
    for (Node* child : children) child->mParent = nullptr;
    for (Node* child : children) child->release();
    mActionManager->removeAllActionsFromTarget(this);
    mScheduler->unscheduleAllForTarget(this);
    mEventDispatcher->removeEventListenersForTarget(this);
    mActionManager->release();
    mScheduler->release();
    mEventDispatcher->release();
    safeRelease(mGLProgramState);
}

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

// --- transform ---------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    if (mPosition == position) return;
    mPosition = position;
    markPositionDirty();
}

void Node::setPosition(float x, float y) { setPosition(Vec2(x, y)); }

void Node::getPosition(float* x, float* y) const {
    *x = mPosition.x;
    *y = mPosition.y;
}

void Node::setNormalizedPosition(const Vec2& normalized) {
    Size parentSize = mParent ? mParent->getContentSize() : Size();
    setPosition(normalized.x * parentSize.width, normalized.y * parentSize.height);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == mAnchorPoint) return;
    mAnchorPoint = anchor;
    mAnchorPointInPoints = {mContentSize.width * anchor.x, mContentSize.height * anchor.y};
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == mIgnoreAnchorPointForPosition) return;
    mIgnoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size == mContentSize) return;
    mContentSize = size;
    mAnchorPointInPoints = {mContentSize.width * mAnchorPoint.x, mContentSize.height * mAnchorPoint.y};
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    mScaleX = scaleX;
    mScaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, mScaleY); }
void Node::setScaleY(float scaleY) { setScale(mScaleX, scaleY); }

void Node::setRotation(float degrees) {
    mRotationX = mRotationY = degrees;
    markTransformDirty();
}

void Node::setRotationSkewX(float degrees) {
    mRotationX = degrees;
    markTransformDirty();
}

void Node::setRotationSkewY(float degrees) {
    mRotationY = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    mSkewX = degrees;
    mSkewed = mSkewX != 0.f || mSkewY != 0.f;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    mSkewY = degrees;
    mSkewed = mSkewX != 0.f || mSkewY != 0.f;
    markTransformDirty();
}

Size Node::getScaledContentSize() const {
    const Size& size = getContentSize();
    return {size.width * std::fabs(mScaleX), size.height * std::fabs(mScaleY)};
}

Vec2 Node::getPointAtRelativeAnchor(const Vec2& relative) const {
    Size scaled = getScaledContentSize();
    Vec2 bottomLeft = mPosition - Vec2(scaled.width * mAnchorPoint.x, scaled.height * mAnchorPoint.y);
    if (mIgnoreAnchorPointForPosition) bottomLeft += getAnchorPointInPoints();
    return bottomLeft + Vec2(scaled.width * relative.x, scaled.height * relative.y);
}

void Node::updateRotationCache() const {
    float rx = -degreesToRadians(mRotationX);
    float ry = -degreesToRadians(mRotationY);
    if (std::bit_cast<uint32_t>(rx) == std::bit_cast<uint32_t>(ry)) {
        // A plain rotation (the usual case): one angle, so its cosine and sine once. Apart, not
        // with sincosf: the C library's separate calls measured faster here.
        const float c = std::cos(rx), s = std::sin(rx);
        mRotationCache = {mRotationX, mRotationY, c, s, c, s};
    } else {
        mRotationCache = {mRotationX, mRotationY, std::cos(ry), std::sin(ry), std::cos(rx), std::sin(rx)};
    }
}

// The translation that goes with the linear part of `t`: rotation and scale happen about the
// anchor point, p' = T * (p - anchor) + position; with the anchor ignored the node's unrotated
// bottom-left sits at its position.
inline Vec2 Node::translationFor(const AffineTransform& t) const {
    const Vec2 anchor = mAnchorPointInPoints;
    Vec2 origin = mPosition;
    if (mIgnoreAnchorPointForPosition) origin += anchor;
    return {origin.x - (t.a * anchor.x + t.c * anchor.y), origin.y - (t.b * anchor.x + t.d * anchor.y)};
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (mTransformDirty) updateTransform();
    return mTransform;
}

// Inline into the visit, which multiplies the result straight away: from registers, not memory.
inline void Node::updateTransform() const {
    if (!mLinearDirty && !mUseAdditionalTransform) {
        // Moved only (the common change): rotation, scale and skew stand, so does the linear part.
        const Vec2 origin = translationFor(mTransform);
        mTransform.tx = origin.x;
        mTransform.ty = origin.y;
        mTransformDirty = false;
        return;
    }
    // Rotation is clockwise in degrees; rotation-skew X and Y rotate the axes separately.
    // The sines are kept: most transform changes are moves of nodes whose rotation stays put.
    // (First, so that nothing else is held across the calls.)
    if (mRotationX != mRotationCache.rotationX || mRotationY != mRotationCache.rotationY) updateRotationCache();

    const float cx = mRotationCache.cosY, sx = mRotationCache.sinY;
    const float cy = mRotationCache.cosX, sy = mRotationCache.sinX;
    // Columns: image of the x axis (a, b) and of the y axis (c, d).
    AffineTransform t{cx * mScaleX, sx * mScaleX, -sy * mScaleY, cy * mScaleY, 0.f, 0.f};

    if (mSkewed) {
        AffineTransform skew{1.f, std::tan(degreesToRadians(mSkewY)), std::tan(degreesToRadians(mSkewX)), 1.f, 0.f,
                             0.f};
        AffineTransform linear{t.a, t.b, t.c, t.d, 0.f, 0.f};
        linear = linear * skew;
        t.a = linear.a;
        t.b = linear.b;
        t.c = linear.c;
        t.d = linear.d;
    }
    const Vec2 origin = translationFor(t);
    t.tx = origin.x;
    t.ty = origin.y;
    if (mUseAdditionalTransform) t = mAdditionalTransform * t;
    storeTransform(mTransform, t);
    mTransformDirty = mLinearDirty = false;
}

void Node::setAdditionalTransform(const AffineTransform* transform) {
    mUseAdditionalTransform = transform != nullptr;
    if (transform) mAdditionalTransform = *transform;
    markTransformDirty();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = mParent; p; p = p->mParent) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    return nodeToParentTransform().applyToRect(Rect(0.f, 0.f, size.width, size.height));
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

// --- visibility and colour -------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (mVisible == visible) return;
    ++sShownRevision;
    mVisible = visible;
    unsettle();
}

void Node::setOpacity(uint8_t opacity) {
    mRealOpacity = opacity;
    mDisplayedOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    mDisplayedOpacity = static_cast<uint8_t>(mRealOpacity * parentOpacity / 255);
    if (mCascadeOpacityEnabled) {
        for (Node* child : mChildren) child->updateDisplayedOpacity(mDisplayedOpacity);
    }
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    if (mParent && mParent->isCascadeOpacityEnabled()) parentOpacity = mParent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity() {
    mDisplayedOpacity = mRealOpacity;
    for (Node* child : mChildren) child->updateDisplayedOpacity(255);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (mCascadeOpacityEnabled == enabled) return;
    mCascadeOpacityEnabled = enabled;
    if (enabled)
        updateCascadeOpacity();
    else
        disableCascadeOpacity();
}

void Node::setColor(const Color3B& color) {
    mRealColor = color;
    mDisplayedColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    mDisplayedColor.r = static_cast<uint8_t>(mRealColor.r * parentColor.r / 255);
    mDisplayedColor.g = static_cast<uint8_t>(mRealColor.g * parentColor.g / 255);
    mDisplayedColor.b = static_cast<uint8_t>(mRealColor.b * parentColor.b / 255);
    if (mCascadeColorEnabled) {
        for (Node* child : mChildren) child->updateDisplayedColor(mDisplayedColor);
    }
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (mParent && mParent->isCascadeColorEnabled()) parentColor = mParent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor() {
    mDisplayedColor = mRealColor;
    for (Node* child : mChildren) child->updateDisplayedColor(Color3B::WHITE);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (mCascadeColorEnabled == enabled) return;
    mCascadeColorEnabled = enabled;
    if (enabled)
        updateCascadeColor();
    else
        disableCascadeColor();
}

// --- children ------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    if (mLocalZOrder == z) return;
    if (mParent)
        mParent->reorderChild(this, z);
    else
        mLocalZOrder = z;
}

void Node::addChild(Node* child) { addChild(child, child->mLocalZOrder, child->mTag); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child->mTag); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child->mParent) return;
    child->mTag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->mParent) return;
    child->mName = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    child->retain();
    childrenAltered();
    ++sTreeRevision;
    mChildren.push_back(child);
    child->mLocalZOrder = z;
    child->mOrderOfArrival = gGlobalOrderOfArrival++;
    child->setParent(this);
    // Its cached world transform belongs to wherever it was before.
    child->mTransformUpdated = true;
    child->mSettledEpoch = 0;
    if (mRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
    if (mCascadeColorEnabled) child->updateCascadeColor();
    if (mCascadeOpacityEnabled) child->updateCascadeOpacity();
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : mChildren)
        if (child->mTag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : mChildren)
        if (child->mName == name) return child;
    return nullptr;
}

void Node::sortChildrenNow() const {
    std::stable_sort(mChildren.begin(), mChildren.end(), [](const Node* a, const Node* b) {
        if (a->mLocalZOrder != b->mLocalZOrder) return a->mLocalZOrder < b->mLocalZOrder;
        return a->mOrderOfArrival < b->mOrderOfArrival;
    });
    mReorderChildDirty = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return mChildren;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) return;
    childrenAltered();
    ++sTreeRevision;
    child->mOrderOfArrival = gGlobalOrderOfArrival++;
    child->mLocalZOrder = localZOrder;
}

void Node::detachChild(Node* child, bool cleanup) {
    if (mRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Exit handlers may have reordered or changed the children: find the child again.
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return;
    child->setParent(nullptr);
    mChildren.erase(it);
    ++sTreeRevision;
    unsettle();
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end()) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (mParent) mParent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Take the list first: exit handlers may touch the parent's children.
    std::vector<Node*> children;
    children.swap(mChildren);
    if (!children.empty()) {
        ++sTreeRevision;
        unsettle();
    }
    for (Node* child : children) {
        if (mRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
        child->release();
    }
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->mParent) node = node->mParent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- life cycle ------------------------------------------------------------------------------

void Node::onEnter() {
    mRunning = true;
    ++sShownRevision;
    // Children may be added or removed by their own onEnter; walk a retained copy.
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->mParent == this) child->onEnter();
        child->release();
    }
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->mParent == this) child->onEnterTransitionDidFinish();
        child->release();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->mParent == this) child->onExitTransitionDidStart();
        child->release();
    }
}

void Node::onExit() {
    pause();
    mRunning = false;
    ++sShownRevision;
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->mParent == this) child->onExit();
        child->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    mEventDispatcher->removeEventListenersForTarget(this);
    // A child's cleanup may remove and free a sibling; walk a retained copy.
    std::vector<Node*> children = mChildren;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->mParent == this) child->cleanup();
        child->release();
    }
}

void Node::pause() {
    mScheduler->pauseTarget(this);
    mActionManager->pauseTarget(this);
    mEventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    mScheduler->resumeTarget(this);
    mActionManager->resumeTarget(this);
    mEventDispatcher->resumeEventListenersForTarget(this);
}

// --- actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    mActionManager->addAction(action, this, !mRunning);
    return action;
}

void Node::stopAction(Action* action) { mActionManager->removeAction(action); }
void Node::stopAllActions() { mActionManager->removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const { return mActionManager->getActionByTag(tag, this); }
void Node::stopActionByTag(int tag) { mActionManager->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { mActionManager->removeAllActionsByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return mActionManager->getNumberOfRunningActionsInTarget(this); }

void Node::setActionManager(ActionManager* manager) {
    if (manager == mActionManager || !manager) return;
    stopAllActions();
    manager->retain();
    mActionManager->release();
    mActionManager = manager;
}

// --- scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    mScheduler->scheduleUpdate(this, priority, !mRunning, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { mScheduler->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    mScheduler->schedule(callback, this, interval, Scheduler::REPEAT_FOREVER, 0.f, !mRunning, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    mScheduler->schedule(callback, this, interval, repeat, delay, !mRunning, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    mScheduler->schedule(callback, this, 0.f, 0, delay, !mRunning, key);
}

void Node::unschedule(const std::string& key) { mScheduler->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return mScheduler->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { mScheduler->unscheduleAllForTarget(this); }

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == mScheduler || !scheduler) return;
    unscheduleAllCallbacks();
    scheduler->retain();
    mScheduler->release();
    mScheduler = scheduler;
}

// --- drawing -------------------------------------------------------------------------------

unsigned int Node::sVisitCounter = 0;
uint64_t Node::sTreeRevision = 0;
uint64_t Node::sShownRevision = 0;
uint64_t Node::sUnsettles = 0;
uint32_t Node::sSettleEpoch = 1;

void Node::unsettle() {
    ++sUnsettles;
    // A settled node's visible children are all settled, so the walk ends at the first parent
    // that is not.
    Node* node = this;
    do {
        node->mSettledEpoch = 0;
        node = node->mParent;
    } while (node && node->isSettled());
}

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    visitNode(renderer, parentTransform, parentDirty, true);
}

void Node::visitWithoutChildren(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    visitNode(renderer, parentTransform, parentDirty, false);
}

inline void Node::visitNode(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty,
                            bool children) {
    // Between a render texture's begin and end everything draws into the texture.
    if (Renderer* target = Renderer::getActiveTarget()) renderer = target;
    if (isSettledUnder(renderer, parentTransform, parentDirty)) {
        sVisitCounter += mVisitCount;
        return;
    }
    const unsigned int first = sVisitCounter;
    const uint64_t unsettles = sUnsettles;
    if (!mVisible) {
        settle(renderer, parentTransform, first, unsettles, true);
        return;
    }
    // A visit under another parent transform than last time (a node drawn into a render texture,
    // then back in its scene) counts as a change too.
    // A node that moved is likely to move again next frame: it settles once it stands still, so
    // that a moving node's every change does not unsettle its parents.
    const bool moved = mTransformUpdated;
    bool dirty = parentDirty || moved || !(parentTransform == mVisitParentTransform);
    if (dirty) {
        mModelViewTransform = parentTransform * nodeToParentTransform();
        mVisitParentTransform = parentTransform;
    }
    mTransformUpdated = false;

    if (!children || mChildren.empty()) {
        // Most nodes are leaves: the short way.
        mVisitOrder = ++sVisitCounter;
        mDrawIdle = false;
        draw(renderer, mModelViewTransform);
        settle(renderer, parentTransform, first, unsettles, mDrawIdle && !moved);
        return;
    }
    visitWithChildren(renderer, parentTransform, dirty, !moved, first, unsettles);
}

void Node::visitWithChildren(Renderer* renderer, const AffineTransform& parentTransform, bool dirty, bool settled,
                             unsigned int first, uint64_t unsettles) {
    sortAllChildren();
    // Visits child `i` unless it is settled; the node settles only if the child is settled
    // afterwards. A settled child was last visited under this node's transform, which has not
    // changed unless `dirty`.
    auto visitChild = [&](size_t i) {
        Node* child = mChildren[i];
        if (child->isSettled() && !dirty && !renderer && child->mVisitFirst == sVisitCounter &&
            !Renderer::getActiveTarget()) {
            sVisitCounter += child->mVisitCount;
            return;
        }
        child->visit(renderer, mModelViewTransform, dirty);
        // A visit may take the child out (and free it); this node then unsettled anyway.
        if (settled) settled = i < mChildren.size() && mChildren[i] == child && child->isSettled();
    };
    size_t i = 0;
    for (; i < mChildren.size(); ++i) {
        if (mChildren[i]->mLocalZOrder >= 0) break;
        visitChild(i);
    }
    mVisitOrder = ++sVisitCounter;
    mDrawIdle = false;
    draw(renderer, mModelViewTransform);
    settled = settled && mDrawIdle;
    for (; i < mChildren.size(); ++i) visitChild(i);
    settle(renderer, parentTransform, first, unsettles, settled);
}

void Node::visit() {
    // Into a render texture the node draws in the texture's own space, whatever its parents;
    // otherwise this only brings the transforms up to date.
    if (Renderer* target = Renderer::getActiveTarget()) {
        visit(target, AffineTransform::IDENTITY, true);
        return;
    }
    AffineTransform parent = mParent ? mParent->nodeToWorldTransform() : AffineTransform::IDENTITY;
    visit(nullptr, parent, true);
}

void Node::draw(Renderer* renderer, const AffineTransform&) {
    if (!renderer) markDrawIdle();
}

void Node::setGLProgramState(GLProgramState* state) {
    safeRetain(state);
    safeRelease(mGLProgramState);
    mGLProgramState = state;
}

}  // namespace engine
