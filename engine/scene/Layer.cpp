/*
 * Builds window-sized nodes and a variant that paints its content box in one flat colour. Each
 * create function runs an init on a new object, passes it to autorelease on success and deletes it
 * on failure. The colour layer's inits all end in the one that takes a width and height, which
 * lets the base init run first and then replaces its window size. Drawing reads the current size
 * and displayed colour each time, so resizing only has to change the content size.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer::Layer() {
    mIgnoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B::TRANSPARENT); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // The alpha goes into the node's opacity, not its colour: (255, 0, 0, 128) becomes pure red at
    // opacity 128. Real and displayed values are set together so that they start out equal.
    mRealColor = mDisplayedColor = Color3B(color.r, color.g, color.b);
    mRealOpacity = mDisplayedOpacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, mContentSize.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(mContentSize.width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform) {
    if (idleWithoutRenderer(renderer) || mDisplayedOpacity == 0) return;
    QuadCommand quad;
    Color4B color(mDisplayedColor, mDisplayedOpacity);
    const float w = mContentSize.width, h = mContentSize.height;
    // The corners run bottom-left, top-left, top-right, bottom-right: a 100 by 50 layer gives
    // (0,0), (0,50), (100,50), (100,0) before the transform.
    const Vec2 local[4] = {{0.f, 0.f}, {0.f, h}, {w, h}, {w, 0.f}};
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = transform.apply(local[i]);
        quad.corners[i].color = color;
    }
    quad.blend = mBlendFunc;
    quad.globalZOrder = mGlobalZOrder;
    quad.programState = mGLProgramState;
    renderer->drawQuad(quad);
}

}  // namespace engine
