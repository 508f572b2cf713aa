#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ClippingNode::~ClippingNode() { safeRelease(mStencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == mStencil) return;
    safeRetain(stencil);
    if (mStencil && mRunning) {
        mStencil->onExitTransitionDidStart();
        mStencil->onExit();
    }
    safeRelease(mStencil);
    mStencil = stencil;
    // The stencil lives as long as the clipping node runs, so its actions and schedules run too.
    if (mStencil && mRunning) {
        mStencil->onEnter();
        mStencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (mStencil) mStencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (mStencil) mStencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (mStencil) mStencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (mStencil) mStencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (mStencil) mStencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, bool) {
    if (!mVisible) return;
    if (Renderer* target = Renderer::getActiveTarget()) renderer = target;
    // The stencil sits in this node's space: bring that transform up to date first. Node::visit
    // computes the same product again, so the flags can stay as they are.
    const AffineTransform world = parentTransform * nodeToParentTransform();
    if (renderer) renderer->beginStencil();
    if (mStencil) mStencil->visit(renderer, world, true);
    if (renderer) renderer->endStencil(mAlphaThreshold, mInverted);
    Node::visit(renderer, parentTransform, true);
    if (renderer) renderer->popStencil();
}

}  // namespace engine
