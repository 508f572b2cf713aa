/*
 * Builds the scrollable text for a puzzle tile: its name as a title above its description. The
 * tile is stored by init or SetPuzzleDefinition, and createContent reads it to lay out both
 * labels. The tile is not owned and must stay alive while the field uses it.
 */
#include "village/PuzzleDescriptionTextField.h"

#include "data/PuzzleDefinition.h"
#include "engine/scene/Label.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kColor(99, 63, 39);
constexpr float kTitleGap = 3.f;
}  // namespace

PuzzleDescriptionTextField* PuzzleDescriptionTextField::create(PuzzleDefinition* tile, const engine::Size& size) {
    auto* field = new PuzzleDescriptionTextField();
    if (!field->init(tile, size)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    return field;
}

bool PuzzleDescriptionTextField::init(PuzzleDefinition* tile, const engine::Size& size) {
    // Stored before the base class is initialised, so that createContent finds the tile whenever
    // it runs.
    mpTile = tile;
    return ScrollableTextField::init(size);
}

void PuzzleDescriptionTextField::SetPuzzleDefinition(PuzzleDefinition* tile) {
    if (tile == mpTile) return;
    mpTile = tile;
    InitTable();
}

engine::Node* PuzzleDescriptionTextField::createContent() {
    engine::Node* node = engine::Node::create();
    if (!mpTile) return node;
    const float width = mViewSize.width;
    // The tile's name is the text key of the title, and the same name with "_desc" is that of the
    // description.
    engine::Label* text = popupframe::CreateText(popupframe::Text(mpTile->GetName() + "_desc"), kFontConfigRegular20,
                                                 engine::TextHAlignment::LEFT, kColor, static_cast<int>(width));
    engine::Label* title = popupframe::CreateText(popupframe::Text(mpTile->GetName()), kFontConfigBold30,
                                                  engine::TextHAlignment::LEFT, kColor, static_cast<int>(width));
    float textHeight = 0.f;
    if (text) {
        text->setAnchorPoint(0.f, 0.f);
        text->setPosition(0.f, 0.f);
        node->addChild(text);
        textHeight = text->getContentSize().height;
    }
    float titleHeight = 0.f;
    if (title) {
        title->setAnchorPoint(0.f, 0.f);
        // The description is placed first because its height decides where the title starts: 40 of
        // text puts the title at 43, and a title 25 high makes the node 68 high.
        title->setPosition(0.f, textHeight + kTitleGap);
        node->addChild(title);
        titleHeight = title->getContentSize().height;
    }
    node->setContentSize(engine::Size(width, textHeight + kTitleGap + titleHeight));
    return node;
}
