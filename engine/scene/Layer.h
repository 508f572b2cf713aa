/*
 * Declares a node that starts at window size and a flat-colour version of it with its own size and
 * blending. Constructors are protected, so outside code obtains instances through the create
 * functions, which pair construction with init.
 */
#pragma once
// Layers: a plain layer that ignores its anchor, and a solid colour layer.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void setBlendFunc(const BlendFunc& blend) { mBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    LayerColor() = default;
    // Draw passes the colour without multiplying it by its alpha, so the default blend has to
    // match that.
    BlendFunc mBlendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
