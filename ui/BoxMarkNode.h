#pragma once
// Marks its parent's box for a text check (Renderer::markBox) where the parent is a plain sprite
// that cannot mark itself: a badge whose texts stand on it, a figure that must stay on screen or
// that slides in from the edge. Draws nothing.

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

class BoxMarkNode : public engine::Node {
public:
    /// Adds a mark of `kind` under `parent`, drawn just before its own picture; null without a parent.
    static BoxMarkNode* Attach(engine::Node* parent, engine::BoxMark kind);
    void SetKind(engine::BoxMark kind) { meKind = kind; }
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;

private:
    engine::BoxMark meKind = engine::BoxMark::FRAME;
};
