/*
 * Stateless helpers that build and measure the small nodes shared by shop cells and panes. The
 * builders hand back nodes without a parent, already anchored and in part positioned, and the
 * caller adds them. Several return null when the texts or a needed node are unavailable, so
 * results have to be tested. The two scale rules differ only in the factor they compute and share
 * ApplyScale to write it.
 */
#include "shop/ShopCellParts.h"

#include <algorithm>
#include <cmath>

#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "ui/PuzzleToResourceBubble.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/definition/VillageDefinition.h"

using engine::Size;
using engine::Vec2;

const engine::Color3B ShopCellParts::kCountAtLimitColor(242, 189, 47);
const engine::Color3B ShopCellParts::kCountColor(243, 231, 217);

namespace {

float Sign(float value) { return value < 0.f ? -1.f : 1.f; }

// Replaces the size of the scale and keeps its sign: a picture at x scale -0.5 given 0.8 ends at
// -0.8. As the old size is not multiplied in, applying a rule again gives the same result. A scale
// of 0 counts as positive.
void ApplyScale(engine::Node* picture, float scale) {
    picture->setScaleX(Sign(picture->getScaleX()) * scale);
    picture->setScaleY(Sign(picture->getScaleY()) * scale);
}

}  // namespace

SRScale9Node* ShopCellParts::CreateTile(bool red, const Size& cell) {
    SRScale9Node* tile = red ? SRScale9Node::create("tile_02_01.png", "tile_02_02.png", "tile_02_03.png",
                                                    Size(cell.width - 3.f, cell.height - 3.f))
                             : SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png",
                                                    Size(cell.width - 3.f, cell.height - 3.f));
    if (!tile) return nullptr;
    tile->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The tile is 3 smaller than the cell and centred, which leaves 1.5 free on each side, while
    // the border spans the full cell.
    tile->setPosition(cell.width * 0.5f, cell.height * 0.5f);
    return tile;
}

SRScale9Node* ShopCellParts::CreateBorder(const Size& cell) {
    SRScale9Node* border = SRScale9Node::create("tile_border_01.png", "tile_border_02.png", "", cell);
    if (border) border->setVisible(false);
    return border;
}

SRScaleBar* ShopCellParts::CreateCountBar(const std::string& text, const engine::Color3B& color, bool faded,
                                          const Size& box) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return nullptr;
    engine::Label* label = texts->CreateLabel(text, kFontConfigBold24, engine::TextHAlignment::CENTER, 0);
    if (!label) return nullptr;
    // The label is measured before the bar is made, because the bar's width depends on it.
    const Size labelSize = label->getContentSize();
    SRScaleBar* bar = SRScaleBar::create("tile_counter_01.png", "tile_counter_02.png", labelSize.width + 4.f);
    if (!bar) return nullptr;
    const Size barSize = bar->getContentSize();
    // Uses the size the bar really has, not the one asked for. With a box 120 wide and a bar 34
    // wide, x is 120 - 10 - 34 = 76, so longer numbers grow to the left.
    bar->setPosition(box.width - kCountInset - barSize.width, kCountInset);
    label->setColor(color);
    if (faded) label->setOpacity(kEmptyCountOpacity);
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setPosition(barSize.width * 0.5f, barSize.height * 0.5f);
    bar->addChild(label, 1);
    return bar;
}

engine::Label* ShopCellParts::GetCountLabel(const SRScaleBar* bar) {
    if (!bar) return nullptr;
    // Found by type, since the bar may hold other children; the first label wins, so another label
    // added earlier would be returned instead.
    for (engine::Node* child : bar->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
    return nullptr;
}

engine::Node* ShopCellParts::CreateLabelWithIcon(engine::Label* label, engine::Node* icon) {
    engine::Node* node = engine::Node::create();
    const Size labelSize = label ? label->getContentSize() : Size();
    // The scaled size is used so that a shrunken icon takes only the room it is drawn in.
    const Size iconSize = icon ? icon->getScaledContentSize() : Size();
    // A 40 x 30 label with a 24 x 28 icon gives a node of 69 x 30, the icon starting at x 45 and
    // both centred at y 15. Without a label the gap of 5 stays in front of the icon.
    const Size size(labelSize.width + (icon ? 5.f + iconSize.width : 0.f), std::max(labelSize.height, iconSize.height));
    node->setContentSize(size);
    if (label) {
        label->setAnchorPoint(Vec2(0.f, 0.5f));
        label->setPosition(0.f, size.height * 0.5f);
        node->addChild(label);
    }
    if (icon) {
        icon->setAnchorPoint(Vec2(0.f, 0.5f));
        icon->setPosition(labelSize.width + 5.f, size.height * 0.5f);
        node->addChild(icon);
    }
    return node;
}

void ShopCellParts::FitScale(engine::Node* picture, const Size& box) {
    if (!picture) return;
    const Size size = picture->getContentSize();
    // An empty picture keeps its scale; dividing by its size would not give a usable factor.
    if (size.width <= 0.f || size.height <= 0.f) return;
    // The inner minimum caps each factor at 1. A 200 x 100 picture in a 100 x 100 box gives 0.45
    // and 0.9, and the smaller one makes both directions fit; a 50 x 50 picture stays at 1.
    const float scale = std::min(std::min(size.width, 0.9f * box.width) / size.width,
                                 std::min(size.height, 0.9f * box.height) / size.height);
    ApplyScale(picture, scale);
}

void ShopCellParts::FillScale(engine::Node* picture, const Size& box) {
    if (!picture) return;
    const Size size = picture->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return;
    // The larger factor covers the box in both directions and may enlarge. A 200 x 100 picture in
    // a 100 x 100 box gives 0.55 and 1.1, so it becomes 220 x 110 and sticks out at the sides.
    ApplyScale(picture, std::max(1.1f * box.width / size.width, 1.1f * box.height / size.height));
}

engine::Node* ShopCellParts::CreateTileBubble(ResourceDefinition* resource, VillageDefinition* village,
                                              const engine::Vec2& touch) {
    Config* config = Config::GetInstance();
    PuzzleDefinition* tile =
        config && resource ? config->GetGlobalPuzzleDefinition(resource->GetMyPuzzleID()) : nullptr;
    PuzzleToResourceBubble* bubble = tile ? PuzzleToResourceBubble::create(tile) : nullptr;
    // A bubble implies that config, resource and tile were all found, so past this line config and
    // tile are used without another test.
    if (!bubble) return nullptr;
    bubble->Refresh(village ? village->GetCollectibleQuantity(tile->GetPuzzleID()) : 0);
    bubble->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    float x = touch.x;
    const float half = bubble->getContentSize().width * 0.5f;
    const float window = engine::Director::getInstance()->getWinSize().width;
    // With a window 400 wide, a half width of 100 and a touch at 350, the bubble moves back to 300
    // and its arrow is shifted by 50, so it still points at the touch.
    if (x + half > window) {
        const float moved = window - half;
        bubble->MoveArrowIndicatorInX(x - moved);
        x = moved;
    }
    bubble->setPosition(x, touch.y + config->GetFingerYOffset());
    return bubble;
}

engine::Rect ShopCellParts::WorldBox(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    // Under a mirrored parent the second corner can lie left of or below the first. Corners at x
    // 200 and 150 give a box from 150 with width 50, never a negative width.
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

engine::Label* ShopCellParts::CreateRequirementLabel(const std::string& text, const engine::Color3B& color, int width) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label =
        texts ? texts->CreateLabel(text, kFontConfigRegular20, engine::TextHAlignment::LEFT, width) : nullptr;
    if (!label) return nullptr;
    label->setColor(color);
    // Anchored at the top, so a text that wraps grows downwards from the position it is given.
    label->setAnchorPoint(engine::Vec2(0.f, 1.f));
    return label;
}

engine::EventListenerTouchOneByOne* ShopCellParts::CreateTouchListener(
    std::function<bool(engine::Touch*, engine::Event*)> began,
    std::function<void(engine::Touch*, engine::Event*)> ended,
    std::function<void(engine::Touch*, engine::Event*)> moved) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // create hands out an autoreleased object; without this retain it could be freed before the
    // caller adds it. The caller owes one release.
    listener->retain();
    // Other listeners under the finger still receive the touch, even when began claims it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = std::move(began);
    listener->onTouchEnded = std::move(ended);
    if (moved) listener->onTouchMoved = std::move(moved);
    return listener;
}
