/*
 * Steps the running actions of many nodes once per frame and keeps nodes and actions alive while
 * they are needed. A node with actions has one element, reached through its mActionEntry; the
 * element holds a reference to the node and one to each of its actions. Removal takes effect in
 * two stages: an element whose list runs empty is marked deleted and unhooked from its node, and
 * compact() later frees it. During update() elements are neither freed nor moved to another index,
 * which lets a step add or remove actions freely. Removing an action only releases it; stop() is
 * called just for those that finish in update().
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// Closes the gap and keeps the order: erasing index 1 of [a, b, c] leaves [a, c]. The index must
// be below the size, and the reference held on the action is left for the caller to release.
void ActionEntry::ActionList::erase(size_t index) {
    std::copy(mData + index + 1, mData + mSize, mData + index);
    --mSize;
}

// Hands over the pointers with their references, leaving this list empty and usable. A heap buffer
// changes owner, but inline storage is part of the object and has to be copied. Whatever the
// destination held is overwritten without a release.
void ActionEntry::ActionList::moveTo(ActionList& into) {
    if (mData != mInline) {
        if (into.mData != into.mInline) delete[] into.mData;
        into.mData = mData;
        into.mCapacity = mCapacity;
        mData = mInline;
        mCapacity = kInline;
    } else {
        std::copy(mInline, mInline + mSize, into.mData);
    }
    into.mSize = mSize;
    mSize = 0;
}

void ActionEntry::ActionList::grow() {
    const size_t capacity = mCapacity * 2;
    auto* data = new Action*[capacity];
    std::copy(mData, mData + mSize, data);
    if (mData != mInline) delete[] mData;
    mData = data;
    mCapacity = capacity;
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

// Returns null for a null node, one without actions, or one belonging to another manager, so
// callers need no checks of their own.
ActionManager::Element* ActionManager::find(const Node* target) const {
    Element* element = target ? target->mActionEntry : nullptr;
    return element && target->mActionManager == this ? element : nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (target->mActionManager != this) {
        ENGINE_ERROR("Action", "addAction: a node runs its actions in its own action manager");
        return;
    }
    Element* element = find(target);
    if (!element) {
        // The paused argument counts only here, for a node's first action; later ones join the
        // element in whatever pause state it has.
        element = new Element();
        element->target = target;
        element->paused = paused;
        target->retain();
        mElements.push_back(element);
        target->mActionEntry = element;
    }
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(Element* element, size_t index) {
    Action* action = element->actions[index];
    // Out of the list before the release, since that may destroy the action and run code that
    // looks at this list.
    element->actions.erase(index);
    action->release();
    deleteElementIfEmpty(element);
}

void ActionManager::deleteElementIfEmpty(Element* element) {
    if (!element->actions.empty() || element->deleted) return;
    // From here find() no longer sees the element, so an action added to the node now gets a new
    // one.
    element->deleted = true;
    element->target->mActionEntry = nullptr;
    mNeedsCompact = true;
    // While stepping, targets stay alive until the pass is over. Otherwise the target goes now and
    // the empty element is swept later: sweeping the list on every removal made tearing down a
    // scene of many animated nodes quadratic.
    if (!mUpdating) {
        Node* target = element->target;
        element->target = nullptr;
        target->release();  // may destroy it; its destructor finds nothing left here
    }
}

void ActionManager::compact() {
    if (!mNeedsCompact) return;
    mNeedsCompact = false;
    std::vector<Element*> doomed;
    auto keep = std::stable_partition(mElements.begin(), mElements.end(), [](Element* e) { return !e->deleted; });
    // The doomed elements leave mElements before any target is released, so callbacks meet a
    // consistent list. The flag was cleared first too, so elements they mark wait for the next
    // compact().
    doomed.assign(keep, mElements.end());
    mElements.erase(keep, mElements.end());
    // Releasing a target can destroy it, and its destructor calls back into this manager.
    for (Element* element : doomed) {
        Node* target = element->target;
        delete element;
        if (target) target->release();
    }
}

void ActionManager::removeAllActions() {
    // Works on a copy, because releasing actions can run code that changes mElements.
    std::vector<Element*> elements = mElements;
    for (Element* element : elements) {
        if (!element->deleted) removeAllActionsFromTarget(element->target);
    }
    if (!mUpdating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    ActionList actions;
    element->actions.moveTo(actions);
    // The actions go before the target: an action's destructor may still reach its target (an
    // action that runs another on the same node stops it), and the element may hold the last
    // reference to the target.
    Node* keep = element->target;
    if (keep) keep->retain();
    deleteElementIfEmpty(element);
    for (Action* action : actions) action->release();
    if (keep) keep->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) removeActionAt(element, static_cast<size_t>(it - element->actions.begin()));
}

// Finds the element by comparing target pointers along the whole list, without reading the node as
// find() does; the cost grows with the number of elements.
void ActionManager::removeActionOfAnyTarget(Action* action) {
    if (!action || !action->getOriginalTarget()) return;
    const Node* target = action->getOriginalTarget();
    for (Element* element : mElements) {
        if (element->deleted || element->target != target) continue;
        auto it = std::find(element->actions.begin(), element->actions.end(), action);
        if (it != element->actions.end()) removeActionAt(element, static_cast<size_t>(it - element->actions.begin()));
        return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]->getTag() == tag) {
            removeActionAt(element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    element->target->retain();
    // Goes backwards so that erasing shifts only entries already visited. Releasing an action may
    // remove others as well, hence the check of the index against the current size.
    for (size_t i = element->actions.size(); i-- > 0;) {
        if (i < element->actions.size() && element->actions[i]->getTag() == tag) removeActionAt(element, i);
    }
    target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions)
        if (action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->actions.size() : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (Element* element : mElements)
        if (!element->deleted) count += element->actions.size();
    return count;
}

// Has no effect on a node without actions: the state lives in the element and is not remembered
// for later ones.
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

inline void ActionManager::stepOne(Element* element, Action* action, float dt) {
    // The step may remove the action from its list, so this reference keeps it valid for isDone()
    // and finishDone().
    action->retain();
    action->step(dt);
    if (action->isDone()) finishDone(element, action);
    action->release();
}

void ActionManager::update(float dt) {
    compact();
    mUpdating = true;
    // Targets and actions added during this pass wait for the next frame. A step may remove any
    // action, so each one is looked up again before it is stepped and after it is done.
    const size_t count = mElements.size();
    for (size_t e = 0; e < count; ++e) {
        Element* element = mElements[e];
        if (element->deleted || element->paused) continue;
        // A single action needs no snapshot: only the front is stepped, and one added by that step
        // waits for the next frame.
        if (element->actions.size() == 1) {
            stepOne(element, element->actions.front(), dt);
            continue;
        }
        mScratch.assign(element->actions.begin(), element->actions.end());
        // Holding references also keeps the addresses unique: a removed action cannot be freed and
        // its address reused by a new one, which the search below would mistake for it.
        for (Action* action : mScratch) action->retain();
        for (Action* action : mScratch) {
            // Checked before each action, so one that pauses the node or removes its siblings
            // affects the rest of the same frame.
            if (!element->deleted && !element->paused &&
                std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
                stepOne(element, action, dt);
            }
        }
        for (Action* action : mScratch) action->release();
    }
    mUpdating = false;
    compact();
}

// An action that its own step removed is not stopped. The second search is needed because stop()
// can change the list, making the first iterator stale.
void ActionManager::finishDone(Element* element, Action* action) {
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it != element->actions.end()) {
        action->stop();
        it = std::find(element->actions.begin(), element->actions.end(), action);
        if (it != element->actions.end()) removeActionAt(element, static_cast<size_t>(it - element->actions.begin()));
    }
}

}  // namespace engine
