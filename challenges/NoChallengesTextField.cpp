#include "challenges/NoChallengesTextField.h"

#include "engine/scene/Label.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kColor(99, 63, 39);
constexpr float kHeaderGap = 3.f;
}  // namespace

NoChallengesTextField* NoChallengesTextField::create(const engine::Size& size) {
    auto* field = new NoChallengesTextField();
    if (!field->init(size)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

engine::Node* NoChallengesTextField::createContent() {
    engine::Node* node = engine::Node::create();
    const float width = mViewSize.width;
    engine::Label* text = popupframe::CreateText(popupframe::Text("info_missions_t"), kFontConfigRegular20,
                                                 engine::TextHAlignment::LEFT, kColor, static_cast<int>(width));
    engine::Label* header = popupframe::CreateText(popupframe::Text("info_missions_h"), kFontConfigBold30,
                                                   engine::TextHAlignment::LEFT, kColor, static_cast<int>(width));
    float textHeight = 0.f;
    if (text) {
        text->setAnchorPoint(0.f, 0.f);
        node->addChild(text);
        textHeight = text->getContentSize().height;
    }
    float headerHeight = 0.f;
    if (header) {
        header->setAnchorPoint(0.f, 0.f);
        header->setPosition(0.f, textHeight + kHeaderGap);
        node->addChild(header);
        headerHeight = header->getContentSize().height;
    }
    node->setContentSize(engine::Size(width, textHeight + kHeaderGap + headerHeight));
    return node;
}
