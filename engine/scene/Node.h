#pragma once
// The scene-graph node: transform, children, life cycle, actions and schedules.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class ActionManager;
struct ActionEntry;
class Scheduler;
class EventDispatcher;
class Renderer;
class Touch;
class GLProgramState;
class Scene;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual bool init();

    // --- transform -------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    const Vec2& getPosition() const { return mPosition; }
    void getPosition(float* x, float* y) const;
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    void setPositionX(float x) { setPosition(x, mPosition.y); }
    void setPositionY(float y) { setPosition(mPosition.x, y); }
    /// Position as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& normalized);

    virtual void setAnchorPoint(const Vec2& anchor);
    void setAnchorPoint(float x, float y) { setAnchorPoint(Vec2(x, y)); }
    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    const Vec2& getAnchorPointInPoints() const {
        getContentSize();  // a subclass may size itself lazily; the anchor follows its size
        return mAnchorPointInPoints;
    }
    /// Layers and scenes ignore their anchor for positioning.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    /// Virtual so that nodes which size themselves lazily (labels) are current through any pointer.
    virtual const Size& getContentSize() const { return mContentSize; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The uniform scale; meaningful when scaleX equals scaleY.
    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }

    /// Clockwise degrees.
    virtual void setRotation(float degrees);
    float getRotation() const { return mRotationX; }
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return mRotationX; }
    float getRotationSkewY() const { return mRotationY; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return mSkewX; }
    float getSkewY() const { return mSkewY; }

    // --- game additions on geometry ---------------------------------------------------------
    Size getScaledContentSize() const;
    Size getHalfContentSize() const { return getContentSize() * 0.5f; }
    Size getHalfScaledSize() const { return getScaledContentSize() * 0.5f; }
    /// The point at relative anchor `relative` of the scaled box, in parent space.
    Vec2 getPointAtRelativeAnchor(const Vec2& relative) const;

    // --- visibility, colour ------------------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return mVisible; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return mRealOpacity; }
    uint8_t getDisplayedOpacity() const { return mDisplayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return mCascadeOpacityEnabled; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return mRealColor; }
    const Color3B& getDisplayedColor() const { return mDisplayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return mCascadeColorEnabled; }

    virtual void setOpacityModifyRGB(bool value) { mOpacityModifyRGB = value; }
    virtual bool isOpacityModifyRGB() const { return mOpacityModifyRGB; }

    // --- ordering, identity ------------------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return mLocalZOrder; }
    virtual void setGlobalZOrder(float z) { mGlobalZOrder = z; }
    float getGlobalZOrder() const { return mGlobalZOrder; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    void setUserData(void* data) { mUserData = data; }
    void* getUserData() const { return mUserData; }
    /// Arrival order among siblings, used to keep sorting stable.
    unsigned int getOrderOfArrival() const { return mOrderOfArrival; }

    // --- children ----------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children sorted by local z, then arrival.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return mChildren.size(); }
    virtual void reorderChild(Node* child, int localZOrder);
    /// Inline: every visit asks, and children are rarely reordered.
    void sortAllChildren() const {
        if (mReorderChildDirty) sortChildrenNow();
    }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    Node* getParent() const { return mParent; }
    virtual void setParent(Node* parent) { mParent = parent; }
    /// The scene at the root of this node's tree, if any.
    Scene* getScene() const;

    // --- life cycle ----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    /// Stops actions and schedules of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return mRunning; }

    // --- geometry -------------------------------------------------------------------------
    Rect getBoundingBox() const;
    virtual const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    /// Sets a transform that is applied on top of the computed one (for render textures).
    void setAdditionalTransform(const AffineTransform* transform);

    // --- actions --------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    size_t getNumberOfRunningActions() const;
    void setActionManager(ActionManager* manager);
    ActionManager* getActionManager() const { return mActionManager; }

    // --- scheduling -----------------------------------------------------------------------
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    /// Calls `callback` every `interval` seconds (0: every frame) until unscheduled.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    void setScheduler(Scheduler* scheduler);
    Scheduler* getScheduler() const { return mScheduler; }

    /// Pauses actions, schedules and event listeners of this node.
    virtual void pause();
    virtual void resume();

    // --- drawing --------------------------------------------------------------------------
    /// Visits the subtree under `parentTransform`; with no renderer only transforms are computed.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty);
    /// Between a render texture's begin and end: draws the node into the texture, in the texture's
    /// space (its parents' transforms do not apply). Otherwise brings the transforms up to date
    /// under the node's parents.
    void visit();
    virtual void draw(Renderer* renderer, const AffineTransform& transform);
    /// The world transform computed by the last visit.
    const AffineTransform& getModelViewTransform() const { return mModelViewTransform; }

    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return mGLProgramState; }

    /// Index in the last visit's draw order; the event dispatcher orders separate trees by it.
    unsigned int getVisitOrder() const { return mVisitOrder; }
    /// The director restarts the draw-order count at each frame.
    static void resetVisitCounter() { sVisitCounter = 0; }
    /// Changes whenever a node anywhere gains, loses or reorders children, so that orders derived
    /// from the trees (the event dispatcher's) are rebuilt only then.
    static uint64_t getTreeRevision() { return sTreeRevision; }
    /// Changes whenever a node anywhere is shown, hidden, entered or exited.
    static uint64_t getShownRevision() { return sShownRevision; }
    /// Something every visit depends on changed (the fonts): the next frame visits every node.
    static void unsettleAll() {
        if (++sSettleEpoch == 0) sSettleEpoch = 1;
    }

protected:
    Node();
    void sortChildrenNow() const;
    // Apart from the paths they leave, which stay small: the cosines and sines of changed
    // rotations, and visiting a node that has children.
    [[gnu::noinline]] void updateRotationCache() const;
    [[gnu::always_inline]] void updateTransform() const;
    [[gnu::always_inline]] Vec2 translationFor(const AffineTransform& t) const;
    /// Visits the node alone, for nodes that draw their children themselves.
    void visitWithoutChildren(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty);
    [[gnu::always_inline]] void visitNode(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty,
                                          bool children);
    /// `settled`: whether the node may settle, as far as it goes.
    [[gnu::noinline]] void visitWithChildren(Renderer* renderer, const AffineTransform& parentTransform, bool dirty,
                                             bool settled, unsigned int first, uint64_t unsettles);
    void settle(const Renderer* renderer, const AffineTransform& parentTransform, unsigned int first,
                uint64_t unsettles, bool settled) {
        mVisitFirst = first;
        mVisitCount = sVisitCounter - first;
        mSettledEpoch = settled && !renderer && mSettles && unsettles == sUnsettles ? sSettleEpoch : 0;
        // Visited under another transform than its parent's (into a texture, say): the next frame
        // visits it and its parents again, as the frame's transforms differ.
        if (mParent && &parentTransform != &mParent->mModelViewTransform) unsettle();
    }
    void childrenAltered() {
        mReorderChildDirty = true;
        unsettle();
    }
    void markTransformDirty() {
        mLinearDirty = true;
        markPositionDirty();
    }
    /// A move alone leaves the transform's rotation and scale as they were.
    void markPositionDirty() {
        mTransformDirty = mTransformUpdated = true;
        if (isSettled()) unsettle();
    }
    /// Something under the node changed what its next visit does: it and its settled parents
    /// visit again.
    [[gnu::noinline]] void unsettle();
    bool isSettled() const { return mSettledEpoch == sSettleEpoch; }
    /// Called by a draw that returns at once without a renderer, so the node may settle.
    void markDrawIdle() { mDrawIdle = true; }
    /// For a draw with nothing to do without a renderer: headless, marks the draw idle and answers
    /// true, so that the draw returns at once.
    bool idleWithoutRenderer(const Renderer* renderer) {
        if (renderer) return false;
        markDrawIdle();
        return true;
    }
    /// Whether a visit now would only count the settled subtree's nodes again; `renderer` is the
    /// one the visit draws with (the active render target, if any).
    bool isSettledUnder(const Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) const {
        return isSettled() && !renderer && !parentDirty && mVisitFirst == sVisitCounter &&
               parentTransform == mVisitParentTransform;
    }
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    void updateCascadeOpacity();
    void updateCascadeColor();
    void disableCascadeOpacity();
    void disableCascadeColor();

    // Hot: what the actions and the visit read or write for every moving node each frame, kept
    // together at the front in three cache lines: a frame of many animated nodes reads them all.
    // A parent skipping a settled child's visit reads the child's fields from mLocalZOrder to
    // mSettledEpoch alone.
    Vec2 mPosition;
    float mScaleX = 1.f;
    float mScaleY = 1.f;
    float mRotationX = 0.f;
    float mRotationY = 0.f;
    Vec2 mAnchorPointInPoints;
    int mLocalZOrder = 0;
    unsigned int mVisitOrder = 0;
    unsigned int mVisitFirst = 0;  ///< the visit counter when the last visit began
    unsigned int mVisitCount = 0;  ///< how many nodes the last visit counted, this one included
    /// sSettleEpoch when the last visit was headless and nothing under the node has changed
    /// since: visiting it again under the same parent transform would only count its nodes.
    uint32_t mSettledEpoch = 0;
    bool mVisible = true;
    bool mTransformUpdated = true;  ///< changed since the last visit
    mutable bool mTransformDirty = true;
    mutable bool mLinearDirty = true;  ///< more than the position changed since the last transform
    mutable bool mReorderChildDirty = false;
    bool mIgnoreAnchorPointForPosition = false;
    bool mUseAdditionalTransform = false;
    bool mSkewed = false;    ///< a skew is set
    bool mDrawIdle = false;  ///< the last draw found nothing to do without a renderer
    /// Cleared by nodes whose visit does more than visit their children and draw (a stencil,
    /// other scenes): their visits are never skipped.
    bool mSettles = true;
    AffineTransform mVisitParentTransform;  ///< the parent transform of the last visit
    mutable AffineTransform mTransform;
    /// cos and sin of the rotations last used by nodeToParentTransform.
    struct RotationCache {
        float rotationX = 0.f, rotationY = 0.f;
        float cosY = 1.f, sinY = 0.f, cosX = 1.f, sinX = 0.f;
    };
    mutable RotationCache mRotationCache;
    AffineTransform mModelViewTransform;
    mutable std::vector<Node*> mChildren;
    // Cold: set up once or used by few nodes.
    Vec2 mAnchorPoint;
    Size mContentSize;
    AffineTransform mAdditionalTransform;
    float mSkewX = 0.f;
    float mSkewY = 0.f;

    float mGlobalZOrder = 0.f;
    unsigned int mOrderOfArrival = 0;
    int mTag = -1;
    std::string mName;
    void* mUserData = nullptr;
    Node* mParent = nullptr;

    bool mRunning = false;

    uint8_t mRealOpacity = 255;
    uint8_t mDisplayedOpacity = 255;
    Color3B mRealColor;
    Color3B mDisplayedColor;
    bool mCascadeOpacityEnabled = false;
    bool mCascadeColorEnabled = false;
    bool mOpacityModifyRGB = false;

    Scheduler* mScheduler = nullptr;
    ActionManager* mActionManager = nullptr;
    ActionEntry* mActionEntry = nullptr;  ///< the node's place in its action manager, while it runs actions
    EventDispatcher* mEventDispatcher = nullptr;
    GLProgramState* mGLProgramState = nullptr;
    static unsigned int sVisitCounter;
    static uint64_t sTreeRevision;
    static uint64_t sShownRevision;
    static uint64_t sUnsettles;    ///< how many times any node unsettled
    static uint32_t sSettleEpoch;  ///< never 0; a change makes every node visit again

    friend class ActionManager;
    friend class EventDispatcher;
};

/// Node tag meaning "no tag".
constexpr int kInvalidTag = -1;

}  // namespace engine
