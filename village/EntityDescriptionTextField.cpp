/*
 * Builds the scrollable description of an entity, with a title or an experience reward depending
 * on its kind. The create and init pair stores the entity and text options, and createContent lays
 * out a node from them. Changing the entity goes through InitTable, so that the content follows
 * the new one. The entity is only pointed to, never freed here, and must outlive its use by the
 * field.
 */
#include "village/EntityDescriptionTextField.h"

#include <string>

#include "data/EntityDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kColor(99, 63, 39);
constexpr float kTitleGap = 3.f;
}  // namespace

EntityDescriptionTextField* EntityDescriptionTextField::create(BaseEntity* entity, const engine::Size& size,
                                                               bool showTitle, const std::string& keySuffix) {
    auto* field = new EntityDescriptionTextField();
    if (!field->init(entity, size, showTitle, keySuffix)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool EntityDescriptionTextField::init(BaseEntity* entity, const engine::Size& size, bool showTitle,
                                      const std::string& keySuffix) {
    // The values createContent reads are stored before the base class is initialised, so content
    // built from then on sees them.
    mpEntity = entity;
    mbShowTitle = showTitle;
    msKeySuffix = keySuffix;
    return ScrollableTextField::init(size);
}

void EntityDescriptionTextField::SetEntityDefinition(BaseEntity* entity) {
    // Setting the entity already shown returns early and spares the rebuild.
    if (entity == mpEntity) return;
    mpEntity = entity;
    InitTable();
}

// Coordinates grow upwards from the description's bottom left corner. The title goes above it, the
// experience line below.
engine::Node* EntityDescriptionTextField::createContent() {
    engine::Node* node = engine::Node::create();
    if (!mpEntity) return node;
    const float width = mViewSize.width;
    engine::Label* text = popupframe::CreateText(popupframe::Text(mpEntity->msName + msKeySuffix), kFontConfigRegular20,
                                                 engine::TextHAlignment::LEFT, kColor, static_cast<int>(width));
    float height = 0.f;
    if (text) {
        text->setAnchorPoint(0.f, 0.f);
        text->setPosition(0.f, 0.f);
        node->addChild(text);
        height = text->getContentSize().height;
    }
    // Sized here, before the early returns, so that each of them hands back a node with valid
    // dimensions, of height 0 if there is no text.
    node->setContentSize(engine::Size(width, height));
    auto* entity = dynamic_cast<EntityDefinition*>(mpEntity);
    if (!entity) return node;
    if (entity->meEntityType == kEntityTypeTool) {
        if (!mbShowTitle) return node;
        engine::Label* title = popupframe::CreateText(popupframe::Text(entity->msName), kFontConfigBold30,
                                                      engine::TextHAlignment::LEFT, kColor, static_cast<int>(width));
        if (title) {
            title->setAnchorPoint(0.f, 0.f);
            title->setPosition(0.f, height + kTitleGap);
            node->addChild(title);
            // With a description 60 high and a title 30 high, the title starts at 63 and the node
            // becomes 93 high.
            node->setContentSize(engine::Size(width, height + kTitleGap + title->getContentSize().height));
        }
        return node;
    }
    if (entity->meEntityType == kEntityTypeWorker) return node;
    const int experience = entity->GetExperienceGained();
    if (experience <= 0) return node;
    engine::Label* plus = popupframe::CreateText("+" + std::to_string(experience), kFontConfigBold30,
                                                 engine::TextHAlignment::LEFT, kColor);
    if (!plus) return node;
    plus->setAnchorPoint(0.f, 0.f);
    // Hangs the reward under the origin: a label 30 high sits at -30, and the node keeps the
    // description's size. The star follows where the label's width ends.
    plus->setPosition(0.f, -plus->getContentSize().height);
    node->addChild(plus);
    if (engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("gui_exp_star_01.png")) {
        star->setScale(0.7f);
        star->setAnchorPoint(engine::Vec2::ZERO);
        star->setPosition(plus->getContentSize().width, -plus->getContentSize().height);
        node->addChild(star);
    }
    return node;
}
