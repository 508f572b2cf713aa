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
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;
        bool paused = false;
        bool deleted = false;
    };
    Element* find(const Node* target) const;
    void removeActionAt(Element* element, size_t index);
    void deleteElementIfEmpty(Element* element);
    void compact();
    void stepOne(Element* element, Action* action, float dt);

    std::vector<Element*> mElements;
    std::unordered_map<const Node*, Element*> mByTarget;
    std::vector<Action*> mScratch;
    bool mUpdating = false;
    bool mNeedsCompact = false;
};

}  // namespace engine
