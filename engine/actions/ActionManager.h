#pragma once
// Runs the actions of every target each frame. Targets with actions are retained; an action
// may stop itself, other actions, or remove and release its own target while it steps.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

/// One target's place in its action manager: the target's actions in the order they were added.
/// Made from the block pool when the target's first action runs, so that it lies beside the actions
/// just made for it; the target points at it (no lookup table), and the manager steps the entries
/// in the order their targets started.
struct ActionEntry {
    static void* operator new(size_t size) { return BlockPool::allocate(size); }
    static void operator delete(void* block, size_t size) { BlockPool::deallocate(block, size); }

    /// Most targets run one or two actions, kept in the list itself: a frame steps every target,
    /// and one load less per target counts.
    class ActionList {
    public:
        ActionList() = default;
        ActionList(const ActionList&) = delete;
        ActionList& operator=(const ActionList&) = delete;
        ~ActionList() {
            if (mData != mInline) delete[] mData;
        }
        size_t size() const { return mSize; }
        bool empty() const { return mSize == 0; }
        Action* front() const { return mData[0]; }
        Action* operator[](size_t index) const { return mData[index]; }
        Action* const* begin() const { return mData; }
        Action* const* end() const { return mData + mSize; }
        void push_back(Action* action) {
            if (mSize == mCapacity) grow();
            mData[mSize++] = action;
        }
        void erase(size_t index);
        /// Hands every action over to the empty list `into`, leaving this one empty.
        void moveTo(ActionList& into);

    private:
        static constexpr uint32_t kInline = 2;
        void grow();
        Action** mData = mInline;
        uint32_t mSize = 0;
        uint32_t mCapacity = kInline;
        Action* mInline[kInline] = {};
    };

    Node* target = nullptr;
    ActionList actions;
    bool paused = false;
    bool deleted = false;
};

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    /// For an action whose target may already be destroyed (an action that ran another on its node
    /// and outlives it): finds the target by its address alone, never reading the node.
    void removeActionOfAnyTarget(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    void update(float dt);

private:
    using Element = ActionEntry;
    using ActionList = ActionEntry::ActionList;
    Element* find(const Node* target) const;
    void removeActionAt(Element* element, size_t index);
    void deleteElementIfEmpty(Element* element);
    void compact();
    void stepOne(Element* element, Action* action, float dt);
    /// Stops and removes `action`, done after its step, unless the step removed it already.
    void finishDone(Element* element, Action* action);

    std::vector<Element*> mElements;
    std::vector<Action*> mScratch;
    bool mUpdating = false;
    bool mNeedsCompact = false;
};

}  // namespace engine
