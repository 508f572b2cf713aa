#include "ui/GenericDescriptionTextField.h"

#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kColor(99, 63, 39);
constexpr float kTitleGap = 3.f;
}  // namespace

GenericDescriptionTextField* GenericDescriptionTextField::create(const std::string& title, const std::string& text,
                                                                 const engine::Size& size) {
    auto* field = new GenericDescriptionTextField();
    if (!field->init(title, text, size)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool GenericDescriptionTextField::init(const std::string& title, const std::string& text, const engine::Size& size) {
    msTitle = title;
    msText = text;
    return ScrollableTextField::init(size);
}

engine::Node* GenericDescriptionTextField::createContent() {
    engine::Node* node = engine::Node::create();
    const float width = mViewSize.width;
    engine::Label* text = popupframe::CreateText(msText, kFontConfigRegular20, engine::TextHAlignment::LEFT, kColor,
                                                 static_cast<int>(width));
    engine::Label* title = popupframe::CreateText(msTitle, kFontConfigBold30, engine::TextHAlignment::LEFT, kColor);
    float textHeight = 0.f;
    float titleHeight = 0.f;
    if (text) {
        text->setAnchorPoint(0.f, 0.f);
        text->setPosition(0.f, 0.f);
        node->addChild(text);
        textHeight = text->getContentSize().height;
    }
    if (title) {
        title->setAnchorPoint(0.f, 0.f);
        title->setPosition(0.f, textHeight + kTitleGap);
        node->addChild(title);
        titleHeight = title->getContentSize().height;
    }
    node->setContentSize(engine::Size(width, textHeight + kTitleGap + titleHeight));
    return node;
}
