/*
 * Lays the pieces out from left to right with a running x, so a piece that could not be made takes
 * no room and the next one starts in its place.
 */
#include "quests/DecoratedTitle.h"

#include <algorithm>

#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace decoratedtitle {

namespace {
const engine::Color3B kTextColor(97, 62, 34);
constexpr float kGap = 10.f;
}  // namespace

engine::Node* Create(const std::string& key) {
    LocalisationManager* localisation = LocalisationManager::GetInstance();
    engine::Label* label =
        localisation ? localisation->CreateLabel(localisation->GetValue(key), kFontConfigBold24) : nullptr;
    engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("text_decoration.png");
    engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("text_decoration.png");
    // A missing piece measures as zero. Both ornaments use the same frame, so the left one is
    // measured for the two of them.
    const engine::Size labelSize = label ? label->getContentSize() : engine::Size(0.f, 0.f);
    const engine::Size decoration = left ? left->getContentSize() : engine::Size(0.f, 0.f);
    const float height = std::max(decoration.height, labelSize.height);
    engine::Node* title = engine::Node::create();
    // With ornaments of 40 x 20 and a text of 100 x 24 the node is 200 x 24, and the pieces start
    // at x 0, 50 and 160.
    title->setContentSize(engine::Size(labelSize.width + 2.f * decoration.width + 2.f * kGap, height));
    float x = 0.f;
    if (left) {
        left->setAnchorPoint(0.f, 0.5f);
        left->setPosition(x, height / 2.f);
        title->addChild(left);
        x = left->getBoundingBox().getMaxX() + kGap;
    }
    if (label) {
        label->setColor(kTextColor);
        label->setAnchorPoint(0.f, 0.5f);
        label->setPosition(x, height / 2.f);
        title->addChild(label);
        x = label->getBoundingBox().getMaxX() + kGap;
    }
    if (right) {
        right->setFlippedY(true);
        right->setAnchorPoint(0.f, 0.5f);
        right->setPosition(x, height / 2.f);
        title->addChild(right);
    }
    return title;
}

}  // namespace decoratedtitle
