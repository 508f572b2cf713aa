#pragma once
// Touch, keyboard and custom events. Listeners bound to a node follow the scene graph (the
// topmost drawn node first); fixed-priority listeners run before (< 0) or after (> 0) them.

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Node;
class EventListener;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
};

}  // namespace engine
