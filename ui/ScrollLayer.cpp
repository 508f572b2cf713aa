/*
 * Moves a content node with the finger and keeps its bound, the whole content or a rectangle of
 * it, over the visible area. A touch begins by stopping any animation; moves past the threshold
 * turn it into a drag, and its end starts a glide, a centring scroll or nothing. Both animations
 * run through Animate, which corrects the position each frame until EndAnimation. Position changes
 * made here by dragging and correcting are worked out for the bound and then carried over to the
 * content.
 */
#include "ui/ScrollLayer.h"

#include <cmath>

#include "core/events/VRNEventManager.h"
#include "core/helpers/MathHelper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"

using engine::Size;
using engine::Vec2;

ScrollLayer* ScrollLayer::create(engine::Node* content) {
    auto* layer = new ScrollLayer();
    if (layer->initWithContent(content)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ScrollLayer::initWithContent(engine::Node* content) {
    if (!Layer::init()) return false;
    mpContent = content;
    if (mpContent) addChild(mpContent);
    return true;
}

// --- the bound -------------------------------------------------------------------------------------

Size ScrollLayer::getContentBoundSize() const { return mbHasContentBound ? mvBoundSize : mpContent->getContentSize(); }

// With a bound set, its position means its centre, which is what getContentBoundPositionOffset
// measures to.
Vec2 ScrollLayer::getContentBoundPositionAnchor() const {
    return mbHasContentBound ? Vec2::ANCHOR_MIDDLE : mpContent->getAnchorPoint();
}

// The vector from the content's position to the bound's centre. For a 1000 x 800 content with a
// centred anchor and a 600 x 400 bound at (100, 100) it is (300, 200) + (100, 100) - (500, 400) =
// (-100, -100).
Vec2 ScrollLayer::getContentBoundPositionOffset() const {
    if (!mbHasContentBound) return Vec2::ZERO;
    const Size& content = mpContent->getContentSize();
    return Vec2(mvBoundSize.width / 2.f, mvBoundSize.height / 2.f) + mvBoundOrigin -
           MathHelper::multiply(mpContent->getAnchorPoint(), Vec2(content.width, content.height));
}

Vec2 ScrollLayer::getContentBoundPosition() const { return mpContent->getPosition() + getContentBoundPositionOffset(); }

Vec2 ScrollLayer::getContentBoundOrigin() const {
    const Size& content = mpContent->getContentSize();
    Vec2 origin = mpContent->getPosition() -
                  MathHelper::multiply(mpContent->getAnchorPoint(), Vec2(content.width, content.height));
    return mbHasContentBound ? origin + mvBoundOrigin : origin;
}

// The inverse of getContentBoundPosition: the same offset is taken off again.
void ScrollLayer::SetContentBoundPosition(const Vec2& position) {
    mpContent->setPosition(position - getContentBoundPositionOffset());
}

void ScrollLayer::setContentBound(const Vec2& origin, const Size& size) {
    mvBoundOrigin = origin;
    mvBoundSize = size;
    // Must be set before the correction, whose getters otherwise still describe the whole content.
    mbHasContentBound = true;
    correctContentPosition();
}

void ScrollLayer::correctContentPosition() {
    if (!mpContent) return;
    engine::Director* director = engine::Director::getInstance();
    const Vec2 visibleOrigin = director->getVisibleOrigin();
    const Size visible = director->getVisibleSize();
    const Size size = getContentBoundSize();
    const Vec2 anchor = getContentBoundPositionAnchor();
    Vec2 position = getContentBoundPosition();

    // On an axis where the bound fits, the position is fixed, so a drag cannot move it that way.
    if (size.height <= visible.height) {
        position.y = visible.height * 0.5f;
    } else {
        // A bound larger than the area can leave a gap on one side only. With a visible range of 0
        // to 600, height 1000, a centred anchor and y = 50, the top is at 550, so y rises by 50.
        float bottom = position.y - anchor.y * size.height;
        if (bottom + size.height < visibleOrigin.y + visible.height)
            position.y += visibleOrigin.y + visible.height - (bottom + size.height);
        else if (bottom > visibleOrigin.y)
            position.y -= bottom - visibleOrigin.y;
    }
    if (size.width <= visible.width) {
        position.x = visible.width * 0.5f;
    } else {
        float left = position.x - anchor.x * size.width;
        if (left + size.width < visibleOrigin.x + visible.width)
            position.x += visibleOrigin.x + visible.width - (left + size.width);
        else if (left > visibleOrigin.x)
            position.x -= left - visibleOrigin.x;
    }
    SetContentBoundPosition(position);
}

// --- touches ---------------------------------------------------------------------------------------

bool ScrollLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    miTouchTime = Stopwatch::Now();
    miDragState = kDragIdle;
    mvDragStartPosition = getContentBoundPosition();
    // This also drops the end step queued behind a running move, so EndAnimation will not run; the
    // state and the update are therefore reset here.
    mpContent->stopAllActions();
    unscheduleUpdate();
    return true;
}

void ScrollLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    Vec2 displacement = touch->getLocation() - touch->getStartLocation();
    // Locked axes are cleared before the threshold test, so movement along them cannot start a
    // drag.
    if (mbHorizontalLock) displacement.x = 0.f;
    if (mbVerticalLock) displacement.y = 0.f;

    if (miDragState == kDragIdle) {
        if (std::fabs(displacement.x) <= kDragThreshold && std::fabs(displacement.y) <= kDragThreshold) return;
        mDragStopwatch.resetAndStart();
        // A fresh drag times its steps from its own start.
        mfLastStepTime = 0.f;
        miDragState = kDragDragging;
        sendEvent(new VRNEventVillageScrollStarted());
    }
    if (miDragState != kDragDragging) return;

    const float t = mDragStopwatch.getSecondsPassed();
    const float step = t - mfLastStepTime;
    // Points per second: a delta of 8 in 0.016 s gives 500. A step too short to divide by counts
    // as no speed.
    mvVelocity = step >= 0.00001f ? touch->getDelta() * (1.f / step) : Vec2::ZERO;
    mfLastStepTime = t;
    // Placed from the drag's start rather than by adding deltas, so after pushing past an edge the
    // finger must come back over the excess before the content follows.
    SetContentBoundPosition(mvDragStartPosition + displacement);
    correctContentPosition();
    if (mScrollingCallback) mScrollingCallback();
}

void ScrollLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const int64_t now = Stopwatch::Now();
    // Timed from the previous touch's beginning to this one's end, so both taps together must fit
    // in 0.4 s. The test has to come before the lines below overwrite the previous touch.
    bool doubleTap = miDragState == kDragIdle && miPreviousTouchTime &&
                     static_cast<double>(now - *miPreviousTouchTime) / 1e9 < kDoubleTapSeconds &&
                     touch->getStartLocationInView().distance(mvPreviousTouchLocation) <= kDoubleTapDistance;
    miPreviousTouchTime = miTouchTime;
    mvPreviousTouchLocation = touch->getStartLocationInView();
    if (doubleTap) {
        // The end location in GL points (y up), then into the content's space.
        scrollToCenterOnPoint(mpContent->convertToNodeSpace(touch->getLocation()), kGlideSeconds);
        return;
    }
    if (miDragState == kDragIdle) return;

    const float t = mDragStopwatch.getSecondsPassed();
    // A finger that rested before lifting gets no glide, as mvVelocity still holds the speed of
    // its last move.
    if (t - mfLastStepTime >= kRestBeforeLiftSeconds) {
        if (mScrollEndedCallback) mScrollEndedCallback();
        return;
    }
    // The glide covers 0.21 of the speed: 500 points per second gives 105 points.
    Animate(engine::EaseCubicActionOut::create(engine::MoveBy::create(kGlideSeconds, mvVelocity * (0.35f * 0.6f))));
}

void ScrollLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

// --- animation -------------------------------------------------------------------------------------

void ScrollLayer::scrollToCenterOnPoint(const Vec2& point, float duration) {
    mpContent->stopAllActions();
    unscheduleUpdate();
    engine::Director* director = engine::Director::getInstance();
    const Size visible = director->getVisibleSize();
    // Both points are in the content's space: with the middle at (500, 400) and the point at (700,
    // 300) the content moves by (-200, 100).
    Vec2 middle =
        mpContent->convertToNodeSpace(director->getVisibleOrigin() + Vec2(visible.width / 2.f, visible.height / 2.f));
    Animate(engine::EaseCubicActionInOut::create(engine::MoveBy::create(duration, middle - point)));
}

void ScrollLayer::Animate(engine::FiniteTimeAction* move) {
    miDragState = kDragAnimating;
    mpContent->runAction(engine::Sequence::create(move, engine::CallFunc::create([this] { EndAnimation(); })));
    // The move knows nothing of the edges; the per-frame update pulls the content back while it
    // runs.
    scheduleUpdate();
}

void ScrollLayer::EndAnimation() {
    unscheduleUpdate();
    // One last correction, so that the callback sees the final position.
    update(0.f);
    miDragState = kDragIdle;
    // Called after the state is idle, so a scroll started inside the callback keeps its animating
    // state.
    if (mScrollEndedCallback) mScrollEndedCallback();
}

void ScrollLayer::update(float dt) {
    Layer::update(dt);
    correctContentPosition();
}
