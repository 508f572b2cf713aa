#pragma once
// Base classes of actions. Concrete actions live in ActionInterval.h, ActionInstant.h, ActionEase.h.

#include <cstddef>

#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // From the block pool: a frame steps many actions, and those made together then lie together.
    static void* operator new(size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* block, size_t size) { BlockPool::deallocate(block, size); }

    virtual Action* clone() const = 0;
    virtual Action* reverse() const;
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    /// Called when the action is removed from its target; after this the target is gone.
    virtual void stop();
    /// Advances by dt seconds of the target's time.
    virtual void step(float dt);
    /// Sets progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return mTarget; }
    void setTarget(Node* target) { mTarget = target; }
    Node* getOriginalTarget() const { return mOriginalTarget; }
    void setOriginalTarget(Node* target) { mOriginalTarget = target; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }

protected:
    Action() = default;
    int mTag = INVALID_TAG;  ///< first: it fills the room the reference count leaves before the pointers
    Node* mOriginalTarget = nullptr;
    Node* mTarget = nullptr;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return mDuration; }
    void setDuration(float duration) { mDuration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    float mDuration = 0.f;
};

/// An action over a duration.
///
/// First-step rule: the first step after a start only starts the clock (it advances by 0, whatever
/// its dt); every later step adds its dt. Started during a frame, an action thus shows its start
/// state at the next frame and is done d seconds of frames after that, on the same frame as any
/// other action of duration d started with it, engine or game (the game's TimeFlowSequence counts
/// the same way). A zero duration completes at its first step, which is the next frame, never at
/// once. Subclasses that step inner actions themselves must keep the rule for the outer action
/// only: an inner action restarted mid-run (a new round of a repeat) has its clock started with
/// startClock, so no frame is lost between rounds.
class ActionInterval : public FiniteTimeAction {
public:
    /// Frame times are floats summed over many frames: an end reached within this fraction of the
    /// duration counts as reached, so that 60 steps of 1/60 finish a 1 s action exactly.
    static constexpr double kTimeTolerance = 1e-6;
    /// Whether `elapsed` has reached `duration`, within the tolerance.
    static bool hasReached(double elapsed, double duration) { return elapsed >= duration - duration * kTimeTolerance; }

    bool initWithDuration(float duration);
    float getElapsed() const { return static_cast<float>(mElapsed); }
    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    /// Marks `action`'s first step as taken, so its next step advances by its dt.
    static void startClock(ActionInterval* action) { action->mFirstTick = false; }

    // The flags first: they fill the room the duration leaves before the clock.
    bool mFirstTick = true;
    bool mDone = false;
    double mElapsed = 0.;  ///< double: float sums of frame times drift by several frames per minute
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return mDone; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    bool mDone = false;
};

}  // namespace engine
