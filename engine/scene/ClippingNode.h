#pragma once
// Shows its children only where its stencil draws (or, inverted, only where it does not). The
// stencil is a node of its own, never a child, placed in the clipping node's space: a LayerColor
// or a DrawNode rectangle gives a rectangular window. With an alpha threshold below 1 only stencil
// pixels whose alpha is above it count; at 1 (the default) every pixel the stencil covers counts.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override;
    bool init(Node* stencil);

    Node* getStencil() const { return mStencil; }
    void setStencil(Node* stencil);
    /// 0..1; default 1.
    float getAlphaThreshold() const { return mAlphaThreshold; }
    void setAlphaThreshold(float threshold) { mAlphaThreshold = threshold; }
    bool isInverted() const { return mInverted; }
    void setInverted(bool inverted) { mInverted = inverted; }
    bool hasContent() const { return !mChildren.empty(); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    /// With no stencil (or a hidden one) nothing passes, so the children show only when inverted.
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    using Node::visit;

protected:
    // Its visit draws the stencil too, which is none of its children.
    ClippingNode() { mSettles = false; }

private:
    Node* mStencil = nullptr;
    float mAlphaThreshold = 1.f;
    bool mInverted = false;
};

}  // namespace engine
