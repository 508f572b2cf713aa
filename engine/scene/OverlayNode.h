#pragma once
// A plain node drawn as an overlay (Renderer::beginOverlay): the bars over a scrolling map cover
// what is beneath them on purpose, and a text check takes them so.

#include "engine/scene/Node.h"

namespace engine {

class OverlayNode : public Node {
public:
    static OverlayNode* create();

    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;
    using Node::visit;
};

}  // namespace engine
