#pragma once
// Runs the actions of every target each frame. Targets with actions are retained; an action
// may stop itself, other actions, or remove and release its own target while it steps.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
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
    /// A target's actions in the order they were added. Most targets run one or two, kept in the
    /// list itself: a frame steps every target, and one load less per target counts.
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
        static constexpr size_t kInline = 2;
        void grow();
        Action* mInline[kInline] = {};
        Action** mData = mInline;
        size_t mSize = 0;
        size_t mCapacity = kInline;
    };

    struct Element {
        Node* target = nullptr;
        ActionList actions;
        bool paused = false;
        bool deleted = false;
    };
    Element* find(const Node* target) const;
    void removeActionAt(Element* element, size_t index);
    void deleteElementIfEmpty(Element* element);
    void compact();
    void stepOne(Element* element, Action* action, float dt);
    /// Stops and removes `action`, done after its step, unless the step removed it already.
    void finishDone(Element* element, Action* action);

    std::vector<Element*> mElements;
    std::unordered_map<const Node*, Element*> mByTarget;
    std::vector<Action*> mScratch;
    bool mUpdating = false;
    bool mNeedsCompact = false;
};

}  // namespace engine
