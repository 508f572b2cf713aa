/*
 * Computes the dark cover as a set of rectangles that leave the windows open, and keeps the
 * windows for the later hit test. Init first adds the corner frames, dropping pieces that would
 * lie over a neighbouring window, and then sweeps slabs from left to right, filling each from the
 * bottom up. For a 100 x 100 area with a window at (20, 30) sized 40 x 50, the slabs end at x =
 * 20, 60 and 100, and the middle one is dark from 0 to 30 and from 80 to 100.
 */
#include "ui/LayerWithWindows.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {
const char* const kCornerFrame = "tutorial_black_01.png";
}  // namespace

LayerWithWindows* LayerWithWindows::create(const std::vector<Rect>& windows, const Size& size) {
    auto* layer = new LayerWithWindows();
    if (layer->init(windows, size)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerWithWindows* LayerWithWindows::create(const Rect& window, const Size& size) {
    return create(std::vector<Rect>{window}, size);
}

engine::Node* LayerWithWindows::createBorder(const Size& size) {
    engine::Node* border = engine::Node::create();
    border->setContentSize(size);
    // Lets the opacity set on the frame reach its corner pieces.
    border->setCascadeOpacityEnabled(true);
    struct Corner {
        float rotation;
        Vec2 position;
    };
    // Each piece turns about its own top-left corner, so every quarter turn keeps it inside the
    // rectangle at the next corner.
    const Corner corners[] = {{0.f, Vec2(0.f, size.height)},
                              {-90.f, Vec2::ZERO},
                              {-180.f, Vec2(size.width, 0.f)},
                              {-270.f, Vec2(size.width, size.height)}};
    for (int tag = 0; tag < 4; ++tag) {
        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(kCornerFrame);
        if (!piece) continue;
        piece->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
        piece->setRotation(corners[tag].rotation);
        piece->setPosition(corners[tag].position);
        border->addChild(piece, 0, tag);
    }
    return border;
}

bool LayerWithWindows::init(const std::vector<Rect>& windows, const Size& size) {
    if (!Layer::init()) return false;
    mvWindows = windows;
    miWindowCount = static_cast<int32_t>(windows.size());

    std::vector<float> xs;
    for (const Rect& window : windows) {
        xs.push_back(window.getMinX());
        xs.push_back(window.getMaxX());
    }
    std::sort(xs.begin(), xs.end());
    // The upward fill below relies on windows being ordered by their lower edge.
    std::vector<Rect> byY = windows;
    std::stable_sort(byY.begin(), byY.end(), [](const Rect& a, const Rect& b) { return a.origin.y < b.origin.y; });

    // Frames; where two windows overlap, the corner pieces of each that lie over the other go.
    for (size_t i = 0; i < byY.size(); ++i) {
        const Rect& window = byY[i];
        engine::Node* frame = createBorder(window.size);
        frame->setAnchorPoint(Vec2::ZERO);
        frame->setPosition(window.origin);
        frame->setOpacity(kCoverOpacity);
        addChild(frame, 2);
        for (size_t j = 0; j < byY.size() && frame->getChildrenCount() > 0; ++j) {
            if (j == i || !window.intersectsRect(byY[j])) continue;
            // Works on a copy of the child list, since removeChild alters the original.
            std::vector<engine::Node*> pieces = frame->getChildren();
            for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
                Rect box = (*it)->getBoundingBox();
                // Moves the box from frame space to layer space, where the windows are given.
                box.origin = box.origin + frame->getPosition();
                if (box.intersectsRect(byY[j])) frame->removeChild(*it, true);
            }
        }
    }

    // Closes the last slab at the right edge; without windows this makes one slab over the whole
    // area.
    if (xs.empty() || xs.back() != size.width) xs.push_back(size.width);
    auto cover = [this](float x, float y, float width, float height) {
        auto* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, kCoverOpacity), width, height);
        dark->setPosition(x, y);
        addChild(dark);
    };
    float previousX = 0.f;
    for (float x : xs) {
        // Skips repeated edges and those at or left of zero, which would give slabs without width.
        if (x <= previousX) continue;
        float bottom = 0.f;
        for (const Rect& window : byY) {
            if (!(window.getMinX() < x && window.getMaxX() > previousX)) continue;
            if (window.getMinY() > bottom) cover(previousX, bottom, x - previousX, window.getMinY() - bottom);
            // The maximum matters for nested windows: after one spanning 10 to 100, another
            // spanning 20 to 50 must not pull the fill back to 50.
            bottom = std::max(bottom, window.getMaxY());
        }
        if (bottom < size.height) cover(previousX, bottom, x - previousX, size.height - bottom);
        previousX = x;
    }
    return true;
}

bool LayerWithWindows::HitTest(engine::Touch* touch) const {
    const Vec2 point = convertTouchToNodeSpace(touch);
    return std::any_of(mvWindows.begin(), mvWindows.end(),
                       [&](const Rect& window) { return window.containsPoint(point); });
}
