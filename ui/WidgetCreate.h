#pragma once
// The two-phase construction shared by widgets with several initialisers: the new node is
// autoreleased when its initialiser succeeds, deleted otherwise.

template <typename Node, typename Init>
Node* FinishCreate(Node* node, Init init) {
    if (init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}
