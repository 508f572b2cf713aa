/*
 * Scrolls one container child inside a fixed view: the container's position is the content offset,
 * and nodes added to the view are passed on to the container. A drag moves the offset with the
 * finger; its release schedules a glide in fixed steps, which ends by sliding back whatever lies
 * past an edge. Glide, slide and zoom are scheduled callbacks, cancelled by a touch on the view or
 * a newly set offset. They move the container through applyContentOffset, which tells the
 * delegate; since that call may stop the motion or release the view, the steps hold a reference to
 * it.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr const char* kTag = "ScrollView";
// Each motion has its own key, so a new zoom can replace a running one and leave a slide alone,
// while stopScrolling ends all three.
constexpr const char* kDecelerateKey = "ScrollView.decelerate";
constexpr const char* kAnimateKey = "ScrollView.animate";
constexpr const char* kZoomKey = "ScrollView.zoom";
/// Inertia advances in fixed steps of this length whatever the frame time, so a glide covers
/// the same distance at any frame rate.
constexpr float kStep = 1.f / 60.f;
/// Sums of frame times fall a hair short of the exact total; this much counts as there.
constexpr float kStepSlack = 1e-5f;

ScrollView::ClipHooks& clipHooks() {
    static ScrollView::ClipHooks hooks;
    return hooks;
}

bool scrollsX(ScrollView::Direction d) {
    return d == ScrollView::Direction::HORIZONTAL || d == ScrollView::Direction::BOTH;
}
bool scrollsY(ScrollView::Direction d) {
    return d == ScrollView::Direction::VERTICAL || d == ScrollView::Direction::BOTH;
}
}  // namespace

// Shared by all scroll views. Without hooks, visit clips with the stencil; push and pop belong
// together, since the stencil is popped only when neither is set.
void ScrollView::setClipHooks(ClipHooks hooks) { clipHooks() = std::move(hooks); }

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

ScrollView::~ScrollView() {
    safeRelease(mTouch);
    // The listener's callbacks hold a plain `this`, so it has to leave the dispatcher before the
    // view is gone.
    if (mTouchListener) {
        mEventDispatcher->removeEventListener(mTouchListener);
        safeRelease(mTouchListener);
    }
}

bool ScrollView::init() { return initWithViewSize(Size(200.f, 200.f)); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    // Not Layer::init: its window-sized content size would land on the container.
    if (!Node::init()) return false;
    mContainer = container ? container : Node::create();
    if (!mContainer) return false;
    if (mContainer->getParent()) {
        ENGINE_ERROR(kTag, "the container already has a parent");
        mContainer = nullptr;
        return false;
    }
    // The container's position is its bottom-left corner: that is the content offset.
    mContainer->setIgnoreAnchorPointForPosition(false);
    mContainer->setAnchorPoint(Vec2::ZERO);
    mContainer->setPosition(Vec2::ZERO);
    Layer::addChild(mContainer, 0, mContainer->getTag());
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

// --- geometry ----------------------------------------------------------------------------------

void ScrollView::setViewSize(const Size& size) {
    mViewSize = size;
    // Node's version is needed here: the override below resizes the container, not the view.
    Node::setContentSize(size);
    updateInset();
}

// Sets the size of the content, not of the view. The offset stays where it is, even if smaller
// content now ends inside the view; only the glide limits are renewed.
void ScrollView::setContentSize(const Size& size) {
    if (!mContainer) return;
    mContainer->setContentSize(size);
    updateInset();
}

const Size& ScrollView::getContentSize() const { return mContainer ? mContainer->getContentSize() : mContentSize; }

void ScrollView::setContainer(Node* container) {
    if (!container || container == mContainer) return;
    if (container->getParent()) {
        ENGINE_ERROR(kTag, "setContainer: the new container already has a parent");
        return;
    }
    stopScrolling();
    stopDrag();
    Node* old = mContainer;
    mContainer = container;
    if (old) Layer::removeChild(old, true);
    mContainer->setIgnoreAnchorPointForPosition(false);
    mContainer->setAnchorPoint(Vec2::ZERO);
    Layer::addChild(mContainer, 0, mContainer->getTag());
    updateInset();
    applyContentOffset(Vec2::ZERO);
}

Vec2 ScrollView::getContentOffset() const { return mContainer ? mContainer->getPosition() : Vec2::ZERO; }

// The offset at which the content's top right corner meets the view's. A view 200 wide over
// content 500 wide gives -300, and -800 once the container is scaled by 2; content smaller than
// the view gives a positive value.
Vec2 ScrollView::minContainerOffset() const {
    if (!mContainer) return Vec2::ZERO;
    const Size& size = mContainer->getContentSize();
    return Vec2(mViewSize.width - size.width * mContainer->getScaleX(),
                mViewSize.height - size.height * mContainer->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2::ZERO; }

// `lo` is applied last and so wins when the two limits cross. With lo -300 and hi 0, an offset of
// -350 becomes -300 and 40 becomes 0; content 120 high in a view 200 high gives lo.y 80, and every
// y offset ends there.
Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    // When the content is smaller than the view, lo lies above hi: the content then rests at
    // the view's top (and left edge), which is where lo puts it.
    return Vec2(std::max(lo.x, std::min(hi.x, offset.x)), std::max(lo.y, std::min(hi.y, offset.y)));
}

// Limits a bounceable glide may run to, a margin beyond the resting ones. They depend on view
// size, content size and scale, so a change to any of these has to call this; resizing the
// container directly does not.
void ScrollView::updateInset() {
    if (!mContainer) return;
    const Vec2 margin(mViewSize.width * INSET_RATIO, mViewSize.height * INSET_RATIO);
    mMaxInset = maxContainerOffset() + margin;
    mMinInset = minContainerOffset() - margin;
}

Rect ScrollView::getViewRect() const {
    return nodeToWorldTransform().applyToRect(Rect(0.f, 0.f, mViewSize.width, mViewSize.height));
}

// Geometry alone decides: a hidden node inside the view counts as visible.
bool ScrollView::isNodeVisible(Node* node) const {
    if (!node) return false;
    const Size& size = node->getContentSize();
    Rect box = node->nodeToWorldTransform().applyToRect(Rect(0.f, 0.f, size.width, size.height));
    return getViewRect().intersectsRect(box);
}

// --- offsets -----------------------------------------------------------------------------------

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, BOUNCE_DURATION);
        return;
    }
    // An offset set now wins over a glide or slide still under way.
    stopScrolling();
    mOffsetChosen = true;
    applyContentOffset(mBounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (!mContainer) return;
    stopScrolling();
    mOffsetChosen = true;
    const Vec2 target = mBounceable ? offset : clampOffset(offset);
    if (duration <= 0.f) {
        applyContentOffset(target);
        return;
    }
    mAnimFrom = getContentOffset();
    mAnimTo = target;
    mAnimDuration = duration;
    mAnimElapsed = 0.f;
    schedule(
        [this](float dt) {
            // applyContentOffset calls the delegate, which may drop the last reference to the
            // view; this one keeps it alive until the step is over.
            RefPtr<ScrollView> self(this);
            const Vec2 from = mAnimFrom;
            const Vec2 to = mAnimTo;
            mAnimElapsed += dt;
            // A slide from 0 to -100 over 0.3 s stands at -50 after 0.15 s. The final step uses
            // `to` itself, so no rounding remains in the end position.
            const float t = mAnimElapsed >= mAnimDuration - kStepSlack ? 1.f : mAnimElapsed / mAnimDuration;
            // Unscheduled before the last offset is applied: a new slide started by the delegate
            // from that call would otherwise be cancelled, as it uses the same key.
            if (t >= 1.f) unschedule(kAnimateKey);
            applyContentOffset(t >= 1.f ? to : Vec2::lerp(from, to, t));
        },
        kAnimateKey);
}

// Does not clamp, which is left to the callers, and notifies even when the offset is unchanged.
void ScrollView::applyContentOffset(const Vec2& offset) {
    if (!mContainer) return;
    mContainer->setPosition(offset);
    notifyScroll();
}

void ScrollView::notifyScroll() {
    onContentOffsetChanged();
    if (mDelegate) mDelegate->scrollViewDidScroll(this);
}

void ScrollView::notifyZoom() {
    if (mDelegate) mDelegate->scrollViewDidZoom(this);
}

bool ScrollView::isScrolling() const { return isScheduled(kDecelerateKey) || isScheduled(kAnimateKey); }

void ScrollView::stopScrolling() {
    unschedule(kDecelerateKey);
    unschedule(kAnimateKey);
    unschedule(kZoomKey);
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 current = getContentOffset();
    const Vec2 clamped = clampOffset(current);
    // Only the axes the view scrolls along are brought back.
    Vec2 target(scrollsX(mDirection) ? clamped.x : current.x, scrollsY(mDirection) ? clamped.y : current.y);
    if (target == current) return;
    if (animated)
        setContentOffsetInDuration(target, BOUNCE_DURATION);
    else
        setContentOffset(target, false);
}

// Turns the collected frame time into whole steps and keeps the rest: 0.04 s runs two steps of
// 1/60 s and carries about 0.007 s over to the next frame.
void ScrollView::decelerationStep() {
    RefPtr<ScrollView> self(this);
    while (mDecelerationTime >= kStep - kStepSlack) {
        mDecelerationTime -= kStep;
        if (mDragging) {
            unschedule(kDecelerateKey);
            return;
        }
        Vec2 offset = getContentOffset() + mScrollDistance;
        mScrollDistance *= DECELERATION_RATE;
        if (!mBounceable) offset = clampOffset(offset);
        // With bounce the glide may run through the margin before it turns back; without it the
        // offset was clamped to the edge, which the >= and <= below recognise as the end.
        const Vec2 hi = mBounceable ? mMaxInset : maxContainerOffset();
        const Vec2 lo = mBounceable ? mMinInset : minContainerOffset();
        applyContentOffset(offset);
        if (!isScheduled(kDecelerateKey)) return;  // the delegate stopped or restarted scrolling
        const bool slow = std::fabs(mScrollDistance.x) <= DECELERATION_STOP_DISTANCE &&
                          std::fabs(mScrollDistance.y) <= DECELERATION_STOP_DISTANCE;
        const bool pastY = scrollsY(mDirection) && (offset.y >= hi.y || offset.y <= lo.y);
        const bool pastX = scrollsX(mDirection) && (offset.x >= hi.x || offset.x <= lo.x);
        if (slow || pastX || pastY) {
            // Needed although a slide would stop the glide as well: relocateContainer returns
            // early when nothing lies past an edge, and the glide would go on.
            unschedule(kDecelerateKey);
            relocateContainer(true);
            return;
        }
    }
}

// --- zoom --------------------------------------------------------------------------------------

float ScrollView::getZoomScale() const { return mContainer ? mContainer->getScaleX() : 1.f; }

void ScrollView::setZoomScale(float scale) {
    if (!mContainer) return;
    scale = clampf(scale, mMinScale, mMaxScale);
    if (mContainer->getScaleX() == scale && mContainer->getScaleY() == scale) return;
    mOffsetChosen = true;
    // Keep the content point under the view's centre where it is.
    const Vec2 centre(mViewSize.width * 0.5f, mViewSize.height * 0.5f);
    // Remembers the content point at the centre, scales, and shifts the offset by how far that
    // point moved. In a view 200 wide at offset 0, going from scale 1 to 2 moves the point from
    // 100 to 200, so the offset changes by -100.
    const Vec2 inContainer = mContainer->convertToNodeSpace(convertToWorldSpace(centre));
    mContainer->setScale(scale);
    const Vec2 moved = convertToNodeSpace(mContainer->convertToWorldSpace(inContainer));
    updateInset();
    notifyZoom();
    applyContentOffset(getContentOffset() + (centre - moved));
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated)
        setZoomScaleInDuration(scale, BOUNCE_DURATION);
    else
        setZoomScale(scale);
}

void ScrollView::setZoomScaleInDuration(float scale, float duration) {
    unschedule(kZoomKey);
    if (duration <= 0.f) {
        setZoomScale(scale);
        return;
    }
    mZoomFrom = getZoomScale();
    // Clamped now rather than per step: aiming from 1 at 5 with a maximum of 2 would reach the
    // limit after a quarter of the time and then stand still.
    mZoomTo = clampf(scale, mMinScale, mMaxScale);
    mZoomDuration = duration;
    mZoomElapsed = 0.f;
    schedule(
        [this](float dt) {
            RefPtr<ScrollView> self(this);
            const float from = mZoomFrom;
            const float to = mZoomTo;
            mZoomElapsed += dt;
            const float t = mZoomElapsed >= mZoomDuration - kStepSlack ? 1.f : mZoomElapsed / mZoomDuration;
            if (t >= 1.f) unschedule(kZoomKey);
            setZoomScale(t >= 1.f ? to : from + (to - from) * t);
        },
        kZoomKey);
}

// --- touches -----------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == mTouchEnabled) return;
    mTouchEnabled = enabled;
    if (!enabled) {
        stopDrag();
        if (mTouchListener) {
            mEventDispatcher->removeEventListener(mTouchListener);
            safeRelease(mTouchListener);
        }
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    if (mEventDispatcher->addEventListenerWithSceneGraphPriority(listener, this)) {
        listener->retain();
        mTouchListener = listener;
    }
}

// Leaves mScrollDistance alone: onTouchEnded calls this first and then glides on with that
// distance.
void ScrollView::stopDrag() {
    safeRelease(mTouch);
    mDragging = false;
    mTouchMoved = false;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!mTouchEnabled || !mContainer || !isVisible()) return false;
    if (mTouch) {
        // One finger drags at a time; a finger that vanished unseen does not block the view.
        if (mTouch != touch && mEventDispatcher->isTouchActive(mTouch)) return false;
        stopDrag();
    }
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    // Catching a gliding view stops it under the finger.
    stopScrolling();
    // Held so that the later comparisons with mTouch cannot match a different touch placed at a
    // freed address.
    touch->retain();
    mTouch = touch;
    // Movement is measured in the view's own space, so content follows the finger in a scaled
    // view; the start point stays in world space, and so does the threshold.
    mTouchPoint = convertTouchToNodeSpace(touch);
    mTouchStart = touch->getLocation();
    mDragging = true;
    mTouchMoved = false;
    mScrollDistance = Vec2::ZERO;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!mDragging || touch != mTouch) return;
    RefPtr<ScrollView> self(this);
    const Vec2 point = convertTouchToNodeSpace(touch);
    Vec2 move = point - mTouchPoint;
    if (!mTouchMoved) {
        const Vec2 travelled = touch->getLocation() - mTouchStart;
        float distance = travelled.length();
        // Travel across the scroll axis does not count: in a vertical view a move of (30, 2)
        // measures 2.
        if (mDirection == Direction::VERTICAL) distance = std::fabs(travelled.y);
        if (mDirection == Direction::HORIZONTAL) distance = std::fabs(travelled.x);
        if (distance < MOVE_THRESHOLD) return;
        // The drag starts here; the distance under the threshold is not applied as a jump.
        mTouchMoved = true;
        mOffsetChosen = true;
        mTouchPoint = point;
        return;
    }
    // Updated even while the finger is outside the view, so coming back in causes no jump.
    mTouchPoint = point;
    if (!getViewRect().containsPoint(touch->getLocation())) return;
    if (!scrollsX(mDirection)) move.x = 0.f;
    if (!scrollsY(mDirection)) move.y = 0.f;
    // The last move also becomes the first step of the glide after release, already without the
    // locked axis.
    mScrollDistance = move;
    const Vec2 target = getContentOffset() + move;
    applyContentOffset(mBounceable ? target : clampOffset(target));
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch != mTouch) return;
    RefPtr<ScrollView> self(this);
    const bool moved = mTouchMoved;
    stopDrag();
    if (moved) {
        // Time left over from an earlier glide would add steps to this one.
        mDecelerationTime = 0.f;
        schedule(
            [this](float dt) {
                mDecelerationTime += dt;
                decelerationStep();
            },
            kDecelerateKey);
    } else {
        // A tap may have caught the view in mid-bounce, past an edge; it still has to slide back.
        relocateContainer(true);
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (touch != mTouch) return;
    RefPtr<ScrollView> self(this);
    stopDrag();
    // No glide after a cancel, but never left past an edge.
    relocateContainer(true);
}

// --- children ----------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) {
    if (!child) return;
    addChild(child, child->getLocalZOrder(), child->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (!child) return;
    addChild(child, localZOrder, child->getTag());
}

// The two shorter overloads end here. Only the container itself, or a child added before there is
// one, becomes a direct child of the view.
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    if (mContainer && child != mContainer)
        mContainer->addChild(child, localZOrder, tag);
    else
        Layer::addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (mContainer && child != mContainer)
        mContainer->addChild(child, localZOrder, name);
    else
        Layer::addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (child == mContainer) {
        ENGINE_WARN(kTag, "the container is not removed; use setContainer to replace it");
        return;
    }
    if (mContainer && child->getParent() == mContainer)
        mContainer->removeChild(child, cleanup);
    else
        Layer::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Empties the container but leaves it in place, so its offset and size are not reset here.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (mContainer)
        mContainer->removeAllChildrenWithCleanup(cleanup);
    else
        Layer::removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::onExit() {
    // No end will come for a finger held while the view leaves.
    stopDrag();
    Layer::onExit();
}

// --- drawing -----------------------------------------------------------------------------------

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) {
    if (Renderer* target = Renderer::getActiveTarget()) renderer = target;
    // A hidden view still goes through the node's visit, which settles it.
    const bool clip = mVisible && mClippingToBounds && renderer;
    if (clip) {
        const AffineTransform world = parentTransform * nodeToParentTransform();
        mLastClipRect = world.applyToRect(Rect(0.f, 0.f, mViewSize.width, mViewSize.height));
        if (clipHooks().push) {
            clipHooks().push(renderer, mLastClipRect);
        } else {
            // The view's own rectangle (turned with the view, if it is) as a stencil.
            QuadCommand window;
            const float w = mViewSize.width, h = mViewSize.height;
            const Vec2 corners[4] = {{0.f, 0.f}, {0.f, h}, {w, h}, {w, 0.f}};
            // Corners are placed in world space themselves, so a turned view gets a turned window;
            // the push hook receives only a rectangle.
            for (int i = 0; i < 4; ++i) window.corners[i].position = world.apply(corners[i]);
            renderer->beginStencil();
            renderer->drawQuad(window);
            renderer->endStencil(1.f, false);
        }
    }
    Layer::visit(renderer, parentTransform, parentDirty);
    if (clip) {
        // Must undo exactly what was set up above, or later nodes would be drawn clipped too.
        if (clipHooks().pop)
            clipHooks().pop(renderer);
        else if (!clipHooks().push)
            renderer->popStencil();
    }
}

}  // namespace engine
