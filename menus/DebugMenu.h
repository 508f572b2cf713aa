#pragma once
// The developer menu's fixed place to report to. Scenes attach themselves while they initialise and
// the board reports each change of its state; this build has no developer pages, so the hooks keep
// nothing and change nothing. Screenshots leave out the root node, which is always null.

namespace engine {
class Node;
}

class DebugMenu {
public:
    /// Created on the first call and kept for the life of the process; never null.
    static DebugMenu* getInstance();

    void attach(engine::Node* scene);
    void refreshBoardDebugInfo();

    /// The developer overlay's root node: null.
    engine::Node* getRootNode() const { return mpRootNode; }

private:
    DebugMenu() = default;
    engine::Node* mpRootNode = nullptr;
};
