/*
 * Shows a framed panel around a node, either one the caller supplies or a row built here from a
 * text and an optional hourglass animation. The text variant only lays out its row and then hands
 * it to the node variant, which does the base initialisation and sizes the popup from the content.
 */
#include "ui/popups/LoadingPopup.h"

#include <algorithm>

#include "core/localisation/LocalisationManager.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kTextColor(110, 77, 56);
constexpr float kTextWidth = 600.f;
}  // namespace

LoadingPopup* LoadingPopup::create(SRScene* scene, engine::Node* content) {
    auto* popup = new LoadingPopup(scene);
    if (!popup->init(content)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

LoadingPopup* LoadingPopup::create(SRScene* scene, const std::string& text, bool withAnimation) {
    auto* popup = new LoadingPopup(scene);
    if (!popup->init(text, withAnimation)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool LoadingPopup::init(engine::Node* content) {
    if (!SRPopup::init() || !content) return false;
    mpContent = content;
    addChild(mpContent, 4);
    const engine::Size contentSize = content->getContentSize();
    // The frame is 60 wider and 40 higher than the content, and the panel is 40 smaller than the
    // frame both ways. Content of 380 by 120 gives a frame of 440 by 160 and a panel of 400 by
    // 120.
    const engine::Size size(contentSize.width + 60.f, contentSize.height + 40.f);
    mpBackground = popupframe::CreateFrame(size);
    mpPanel = SRGUIBackground::create(engine::Size(size.width - 40.f, size.height - 40.f), false);
    if (!mpBackground || !mpPanel) return false;
    addChild(mpBackground, 0);
    addChild(mpPanel, 1);
    const engine::Vec2 middle(size.width / 2.f, size.height / 2.f);
    for (engine::Node* node : {mpBackground, mpPanel, mpContent}) {
        node->setAnchorPoint(0.5f, 0.5f);
        node->setPosition(middle);
    }
    setContentSize(size);
    return true;
}

bool LoadingPopup::init(const std::string& text, bool withAnimation) {
    engine::Node* row = engine::Node::create();
    engine::Label* label = popupframe::CreateText(text, kFontConfigRegular20, engine::TextHAlignment::LEFT, kTextColor);
    if (!row || !label) return false;
    // Set before the size is read below, so the row is measured with the text already limited to
    // this width.
    label->setMaxLineWidth(kTextWidth);
    label->setAnchorPoint(0.5f, 0.5f);
    row->addChild(label);
    const engine::Size labelSize = label->getContentSize();
    float a = labelSize.width;
    float b = labelSize.height;
    engine::AnimationNode* hourglass = nullptr;
    if (withAnimation) {
        hourglass =
            engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(kHourglassAnimation));
        // If the animation cannot be created, the popup still opens with the text alone, centred.
        if (hourglass) {
            hourglass->setAnchorPoint(0.5f, 0.5f);
            row->addChild(hourglass);
            hourglass->playSection("01", true);
            const engine::Size glass = hourglass->getContentSize();
            a += glass.width + 10.f;
            b = std::max(b, glass.height);
        }
    }
    // Here a is the width of text, gap and hourglass together, and b the greater height. A label
    // of 200 by 24 and a glass of 50 by 60 give a = 260, b = 60 and a row of 380 by 120.
    const engine::Size rowSize(a + 120.f, b + 60.f);
    row->setContentSize(rowSize);
    // Both nodes are placed by their centres. In that example the label sits at 190 - 130 + 100 =
    // 160 and the hourglass at 130 + 190 - 25 = 295, which leaves the gap of 10 between them.
    label->setPosition(rowSize.width / 2.f - a / 2.f + labelSize.width / 2.f, rowSize.height / 2.f);
    if (hourglass)
        hourglass->setPosition(a / 2.f + rowSize.width / 2.f - hourglass->getContentSize().width / 2.f,
                               rowSize.height / 2.f);
    return init(row);
}
