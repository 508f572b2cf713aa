/*
 * Builds a bar with two icon and number pairs, ship moves on the left and island moves from the
 * middle on, and keeps the totals behind them. The create call runs init, which makes the labels
 * before placing them and then writes the starting zeros. Later additions clamp a total first and
 * then rewrite its text. Labels may be null, and the totals still count without them.
 */
#include "modes/SeaLoadBar.h"

#include <algorithm>
#include <string>

#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "ui/SRScaleBar.h"

namespace {
constexpr float kHeight = 40.f;
const engine::Color3B kShipColor(4, 59, 80);
const engine::Color3B kIslandColor(103, 77, 40);

engine::Label* NumberLabel(const engine::Color3B& colour) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel("0", kFontConfigBold24) : nullptr;
    if (label) label->setColor(colour);
    return label;
}

// An icon with its number to its right, at x in the bar.
void AddPart(engine::Node* bar, const char* icon, engine::Label* label, float x) {
    // The number starts at x when the icon frame is missing. With an icon 30 wide at x 12 it
    // starts at 12 + 30 + 6 = 48.
    float right = x;
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(icon)) {
        sprite->setAnchorPoint(0.f, 0.5f);
        sprite->setPosition(x, kHeight / 2.f);
        bar->addChild(sprite, 1);
        right += sprite->getContentSize().width + 6.f;
    }
    if (label) {
        label->setAnchorPoint(0.f, 0.5f);
        label->setPosition(right, kHeight / 2.f);
        bar->addChild(label, 1);
    }
}
}  // namespace

SeaLoadBar* SeaLoadBar::create(float width, int maxShipMoves) {
    auto* bar = new SeaLoadBar();
    if (!bar->init(width, maxShipMoves)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool SeaLoadBar::init(float width, int maxShipMoves) {
    if (!engine::Node::init()) return false;
    // A negative maximum is stored as 0. It is only kept for GetMaxShipMoves; AddShipMoves does
    // not cap the total at it.
    miMaxShipMoves = std::max(0, maxShipMoves);
    setContentSize(engine::Size(width, kHeight));
    if (SRScaleBar* background = SRScaleBar::create("counter_bg_07.png", "counter_bg_08.png", width)) {
        background->setPosition(0.f, 0.f);
        addChild(background);
    }
    mpShipLabel = NumberLabel(kShipColor);
    mpIslandLabel = NumberLabel(kIslandColor);
    AddPart(this, "helm_icon.png", mpShipLabel, 12.f);
    // The second pair starts 12 past the middle: at 162 on a bar 300 wide.
    AddPart(this, "palm_icon.png", mpIslandLabel, width / 2.f + 12.f);
    UpdateShipMovesLabel();
    return true;
}

void SeaLoadBar::AddShipMoves(int moves, bool) {
    if (moves == 0) return;
    mfShipMoves = std::max(0.f, mfShipMoves + static_cast<float>(moves));
    UpdateShipMovesLabel();
}

void SeaLoadBar::AddIslandMoves(int moves, bool) {
    if (moves == 0) return;
    // Taking 5 from a total of 3 leaves 0, and a later 2 then gives 2, since the shortfall is not
    // remembered.
    miIslandMoves = std::max(0, miIslandMoves + moves);
    if (mpIslandLabel) mpIslandLabel->setString(std::to_string(miIslandMoves));
}

void SeaLoadBar::UpdateShipMovesLabel() {
    // The ship total is a float, and the cast drops any fraction for display.
    if (mpShipLabel) mpShipLabel->setString(std::to_string(static_cast<int>(mfShipMoves)));
    if (mpIslandLabel) mpIslandLabel->setString(std::to_string(miIslandMoves));
}
