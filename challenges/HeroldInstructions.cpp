/*
 * Lays out the herald's picture and a speech bubble with wrapped text in one node. The label is
 * made first because its measured height sets the bubble's height. The bubble then hangs by its
 * top left corner from a point above the picture, so a longer text grows downwards. A missing
 * picture or bubble makes init fail and create return null, while a missing label just leaves the
 * bubble empty.
 */
#include "challenges/HeroldInstructions.h"

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/GUINodes.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace {
constexpr float kHeraldScale = 0.76f;
constexpr float kHeraldInset = 30.f;
constexpr float kBubbleX = 57.f;
constexpr float kBubblePadding = 12.f;
// The bubble's frame is 14 wide: a text at the padding alone would start on it.
constexpr float kTextInset = 17.f;
constexpr float kBubbleRise = 14.f;
const engine::Color3B kTextColour(97, 62, 34);
}  // namespace

HeroldInstructions* HeroldInstructions::create(std::string text, float width) {
    auto* node = new HeroldInstructions();
    if (!node->init(text, width)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool HeroldInstructions::init(const std::string& text, float width) {
    if (!engine::Node::init()) return false;
    engine::Sprite* herald = engine::Sprite::createWithSpriteFrameName("worker_herold.png");
    if (!herald) return false;
    herald->setScale(kHeraldScale);
    const engine::Size scaled(herald->getContentSize().width * kHeraldScale,
                              herald->getContentSize().height * kHeraldScale);
    // Shifts the picture left by 30 * 0.76 = 22.8, so its left edge lies outside the node at x
    // -22.8, while its feet stand at y 0.
    herald->setPosition(scaled.width / 2.f - kHeraldInset * kHeraldScale, scaled.height / 2.f);
    addChild(herald);

    const float bubbleWidth = width - kBubbleX;
    // A width of 300 gives a bubble of 243 and lines wrapped at 243 - 34 = 209.
    engine::Label* label = popupframe::CreateText(text, kFontConfigRegular18, engine::TextHAlignment::LEFT, kTextColour,
                                                  static_cast<int>(bubbleWidth - 2.f * kTextInset));
    const float labelHeight = label ? label->getContentSize().height : 0.f;
    // Text up to 64 high keeps the minimum of 88; text 100 high gives 124.
    const float bubbleHeight = std::max(labelHeight + 2.f * kBubblePadding, kMinBubbleHeight);
    mpBubble = GUINodes::CreateSpeechBubble(bubbleWidth, true, bubbleHeight);
    if (!mpBubble) return false;
    if (label) {
        label->setAnchorPoint(0.f, 1.f);
        label->setPosition(kTextInset, bubbleHeight - kBubblePadding);
        mpBubble->addChild(label, 1);
    }
    const float bubbleY = herald->getPositionY() + scaled.height / 2.f + kBubbleRise;
    mpBubble->setAnchorPoint(0.f, 1.f);
    mpBubble->setPosition(kBubbleX, bubbleY);
    addChild(mpBubble, 2);
    // The height comes to the scaled picture plus 14 whatever the text, so a tall bubble can reach
    // below the node's bottom.
    setContentSize(engine::Size(width, bubbleY - (herald->getPositionY() - scaled.height / 2.f)));
    return true;
}
