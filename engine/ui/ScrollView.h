#pragma once
// A window of `viewSize` onto a larger container that the player drags. The container's
// position is the content offset: (0, 0) shows its bottom-left corner at the view's
// bottom-left, `minContainerOffset()` shows its top-right corner at the view's top-right.
//
// Dragging moves the container one to one; on release it keeps gliding and slows down
// (inertia), and when it ends up past an edge it slides back (bounce). Everything runs on the
// node's schedules, so it advances only with Director::mainLoop(dt) and is deterministic.
//
// Children added to the scroll view go into the container. Touches that begin outside the
// view's rectangle are never taken.

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {

class EventListenerTouchOneByOne;
class ScrollView;
class Touch;
class Event;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// After every change of the content offset.
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    /// After every change of the zoom scale.
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };

    /// Seconds of an animated offset change (also of the bounce back).
    static constexpr float BOUNCE_DURATION = 0.15f;
    /// Inertia: the glide per 1/60 s is multiplied by this each 1/60 s.
    static constexpr float DECELERATION_RATE = 0.95f;
    /// Inertia stops when the glide per 1/60 s is at most this many points on both axes.
    static constexpr float DECELERATION_STOP_DISTANCE = 1.f;
    /// How far (as a fraction of the view size) the container may glide past an edge.
    static constexpr float INSET_RATIO = 0.2f;
    /// A touch must travel this many points before it counts as a drag.
    static constexpr float MOVE_THRESHOLD = 7.f;

    /// Hooks that replace the clipping of the content to the view: `push` receives the view's
    /// rectangle in world (design) coordinates before the children are drawn, `pop` follows
    /// after them. Without hooks the view's rectangle is the renderer's stencil while the
    /// content draws (see getLastClipRect for the rectangle).
    struct ClipHooks {
        std::function<void(Renderer*, const Rect& worldRect)> push;
        std::function<void(Renderer*)> pop;
    };
    static void setClipHooks(ClipHooks hooks);

    static ScrollView* create();
    /// `container` null: a fresh empty layer.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // --- geometry ------------------------------------------------------------------------
    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return mViewSize; }
    /// The content size is the container's size (the node's own box is the view).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    Node* getContainer() const { return mContainer; }
    /// Replaces the container (the old one is removed with cleanup); offset back to (0, 0).
    void setContainer(Node* container);

    virtual void setDirection(Direction direction) { mDirection = direction; }
    Direction getDirection() const { return mDirection; }

    /// Without animation the container moves at once (clamped when not bounceable) and the
    /// delegate is told; with animation it slides there in BOUNCE_DURATION seconds.
    void setContentOffset(const Vec2& offset, bool animated = false);
    /// Slides to `offset` in `duration` seconds, telling the delegate at every frame.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    /// The lowest offsets: the container's top-right corner at the view's top-right.
    Vec2 minContainerOffset() const;
    /// The highest offsets: (0, 0).
    Vec2 maxContainerOffset() const;
    /// Recomputes how far inertia may carry the container past the edges; called on every size
    /// change, call again after scaling the container by hand.
    void updateInset();
    /// The view's rectangle in world coordinates.
    Rect getViewRect() const;
    /// Whether `node` (a descendant of the container) overlaps the view.
    bool isNodeVisible(Node* node) const;

    // --- zoom -----------------------------------------------------------------------------
    /// Scales the container about the view's centre, within the min and max scale.
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float duration);
    float getZoomScale() const;
    void setMinScale(float scale) { mMinScale = scale; }
    void setMaxScale(float scale) { mMaxScale = scale; }
    float getMinScale() const { return mMinScale; }
    float getMaxScale() const { return mMaxScale; }

    // --- behaviour ------------------------------------------------------------------------
    /// Bounceable (the default): drags and glides may pass the edges and slide back.
    void setBounceable(bool bounceable) { mBounceable = bounceable; }
    bool isBounceable() const { return mBounceable; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    void setClippingToBounds(bool clipping) { mClippingToBounds = clipping; }
    bool isClippingToBounds() const { return mClippingToBounds; }
    void setDelegate(ScrollViewDelegate* delegate) { mDelegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return mDelegate; }

    /// A finger is on the view.
    bool isDragging() const { return mDragging; }
    /// The finger on the view has travelled past MOVE_THRESHOLD.
    bool isTouchMoved() const { return mTouchMoved; }
    /// Inertia or an animated offset change is running.
    bool isScrolling() const;
    /// The rectangle the last visit with a renderer clipped to (world coordinates).
    const Rect& getLastClipRect() const { return mLastClipRect; }

    // --- children go into the container ---------------------------------------------------
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;

    // Public so that other listeners can forward touches.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    ScrollView() = default;

    /// Called after every offset change, before the delegate is told.
    virtual void onContentOffsetChanged() {}
    /// Moves the container and notifies; the single place offsets change.
    void applyContentOffset(const Vec2& offset);
    /// `offset` clamped into [min, max] on each axis (min wins when the content is smaller).
    Vec2 clampOffset(const Vec2& offset) const;
    /// Brings the container back inside the edges.
    void relocateContainer(bool animated);
    void stopScrolling();
    void stopDrag();
    void decelerationStep();
    void notifyScroll();
    void notifyZoom();

    Size mViewSize;
    Node* mContainer = nullptr;  ///< a child
    Direction mDirection = Direction::BOTH;
    ScrollViewDelegate* mDelegate = nullptr;
    bool mBounceable = true;
    bool mClippingToBounds = true;
    bool mTouchEnabled = false;
    /// The game or the player has placed the content (an offset set, a drag, a zoom).
    bool mOffsetChosen = false;
    EventListenerTouchOneByOne* mTouchListener = nullptr;  ///< retained while registered

    // Drag state.
    Touch* mTouch = nullptr;  ///< retained: the finger that drags
    Vec2 mTouchPoint;         ///< last location of the finger in this node's space
    Vec2 mTouchStart;         ///< where it began, in world coordinates
    bool mDragging = false;
    bool mTouchMoved = false;
    Vec2 mScrollDistance;  ///< the last drag step: the glide per 1/60 s on release

    // Inertia and animations.
    float mDecelerationTime = 0.f;  ///< unconsumed time of the fixed 1/60 s steps
    Vec2 mMinInset;
    Vec2 mMaxInset;
    Vec2 mAnimFrom;
    Vec2 mAnimTo;
    float mAnimDuration = 0.f;
    float mAnimElapsed = 0.f;
    float mZoomFrom = 1.f;
    float mZoomTo = 1.f;
    float mZoomDuration = 0.f;
    float mZoomElapsed = 0.f;
    float mMinScale = 0.5f;
    float mMaxScale = 2.f;

    Rect mLastClipRect;
};

}  // namespace engine
