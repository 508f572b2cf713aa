/*
 * Builds the content of a scrolling description as one node, with the entity's text laid from y =
 * 0 upwards. What is added depends on the entity: a tool may get a title above the text, a worker
 * a recipe row below it, and other entities an experience line below it. A castle with a negative
 * base bonus time also gets an hours line, which is added last because it shifts the children
 * already placed. Pieces may be put at negative heights first and the whole block moved up
 * afterwards, with the content height growing by the same amount.
 */
#include "village/buildings/EntityDescriptionTextField.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "kingdom/KingdomScene.h"
#include "ui/SRCounter.h"
#include "ui/popups/PopupFrame.h"

namespace {
const engine::Color3B kColor(99, 63, 39);
const engine::Color3B kHoursColor(229, 112, 15);
constexpr float kTitleGap = 3.f;
constexpr int kBuilderID = 2012;
constexpr int kActionTilesToResource = 18;
constexpr int kActionTilesToNextTile = 17;
constexpr float kPictureHeight = 45.f;
constexpr float kCounterDrop = 33.f;

// The active tile of a group, else its first.
PuzzleDefinition* GroupTile(const Config& config, int group) {
    // Gives null for an unknown group, for an empty one without a usable active tile, and when the
    // config has no definition for the first tile.
    PuzzleGroup* found = config.GetPuzzleGroupByID(group);
    if (!found) return nullptr;
    if (PuzzleDefinition* active = config.GetGlobalPuzzleDefinition(found->GetActivePuzzle())) return active;
    return found->GetPuzzles().empty() ? nullptr : config.GetGlobalPuzzleDefinition(*found->GetPuzzles().begin());
}

engine::Sprite* Picture(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    // Scales the sprite to the common height, so a 90 high frame gets scale 0.5. The height test
    // avoids a division by zero, and a missing frame comes back as null.
    if (sprite && sprite->getContentSize().height > 0.f)
        sprite->setScale(kPictureHeight / sprite->getContentSize().height);
    return sprite;
}

// Null when the content has no picture for the group.
engine::Sprite* GroupPicture(int group) {
    return engine::Sprite::createWithSpriteFrameName("puzzle_group_" + std::to_string(group) + ".png");
}

// Group tiles draw as their group's picture (their own graphic where the content has none).
engine::Sprite* TilePicture(const PuzzleDefinition& tile, int group) {
    // A group picture keeps its own size, while the fallback from Picture is scaled to the common
    // height.
    if (tile.GetPuzzleType() == 1)
        if (engine::Sprite* picture = GroupPicture(group)) return picture;
    return Picture(tile.GetPngNameForDefaultGraphic());
}

// The content size does not include the node's own scale, so the two are multiplied to get the
// width taken up in the row.
float ScaledWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }

// Adds a piece of the recipe row at x, its counter under it; returns the piece's right end.
float Place(engine::Node* parent, engine::Node* piece, float x, float y, SRCounter* counter) {
    // A missing piece takes no room and its counter is left out too. AddWorkerRecipe relies on the
    // unchanged x to notice that the tile picture is missing.
    if (!piece) return x;
    piece->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    piece->setPosition(x, y);
    parent->addChild(piece);
    if (counter) {
        counter->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        counter->setPosition(x + 25.f, y - kCounterDrop);
        parent->addChild(counter);
    }
    return x + ScaledWidth(piece);
}
}  // namespace

// Lays the row out from left to right below the description: caption, tile with its count, a sign,
// then the result with a count of 1. The running x is the right end of the last piece. At the end
// everything is lifted so that nothing hangs below 0.
void EntityDescriptionTextField::AddWorkerRecipe(engine::Node* node, const EntityDefinition& worker) const {
    engine::Label* now =
        popupframe::CreateText(popupframe::Text("worker_now"), kFontConfigBold24, engine::TextHAlignment::LEFT, kColor);
    if (!now) return;
    const float y = -kCounterDrop;
    now->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    now->setPosition(0.f, y);
    node->addChild(now);
    const Config* config = Config::GetInstance();
    const ActionDesc* recipe = nullptr;
    // The first action of either kind decides the recipe; later ones are not looked at.
    for (const ActionDesc& action : worker.mvActions)
        if (action.miType == kActionTilesToResource || action.miType == kActionTilesToNextTile) {
            recipe = &action;
            break;
        }
    const int group = recipe ? static_cast<int>(recipe->mfParam1) : -1;
    PuzzleDefinition* tile = config && recipe ? GroupTile(*config, group) : nullptr;
    if (!tile) return;
    const float start = now->getContentSize().width + 5.f;
    float x = start;
    const bool toResource = recipe->miType == kActionTilesToResource;
    // The same tile has two counts: how many make the resource and how many make the next tile.
    const int tiles = toResource ? tile->GetResourceCount() : tile->GetNextPuzzleCount();
    x = Place(node, TilePicture(*tile, toResource ? group : tile->GetGroup()), x, y,
              SRCounter::create(tiles, SRCounter::kCounterBackgroundPlain));
    // An unchanged x means that no tile picture was placed, so the sign and the result would have
    // nothing to refer to.
    if (x == start) return;
    engine::Node* result = nullptr;
    if (toResource) {
        engine::Label* equals = popupframe::CreateText("=", kFontConfigBold30, engine::TextHAlignment::LEFT, kColor);
        x = Place(node, equals, x + 10.f, y, nullptr);
        const ResourceDefinition* resource = config->GetResourceDefinition(tile->GetResource());
        result = resource ? Picture(resource->msIconName) : nullptr;
    } else {
        engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("resource_tooltip_05.png");
        x = Place(node, arrow, x + 10.f, y - 10.f, nullptr);
        const PuzzleDefinition* next = config->GetGlobalPuzzleDefinitionFromGroup(tile->GetNextGroup());
        // The next group's picture is tried only for tiles of type 1. Without one, the graphic of
        // that group's own tile is used.
        if (tile->GetPuzzleType() == 1) result = GroupPicture(tile->GetNextGroup());
        if (!result && next) result = Picture(next->GetPngNameForDefaultGraphic());
    }
    // The counter is made only when there is a result to stand under; Place ignores a null piece.
    SRCounter* one = result ? SRCounter::create(1, SRCounter::kCounterBackgroundPlain) : nullptr;
    Place(node, result, x + 5.f, y, one);
    // The block moves up so that its lowest counter stands at 0.
    float lowest = 0.f;
    // A child's bottom edge is its y minus the part of its scaled height that lies below the
    // anchor. A counter centred at y = -66 and 30 high reaches down to -81, so all children, the
    // description included, move up by 81 and the content grows by 81. Starting from 0 means that
    // the block is never moved down.
    for (engine::Node* child : node->getChildren())
        lowest = std::min(lowest, child->getPositionY() -
                                      child->getAnchorPoint().y * child->getContentSize().height * child->getScaleY());
    const float added = -lowest;
    for (engine::Node* child : node->getChildren()) child->setPositionY(child->getPositionY() + added);
    node->setContentSize(engine::Size(node->getContentSize().width, node->getContentSize().height + added));
}

void EntityDescriptionTextField::AddCastleHours(engine::Node* node) const {
    const auto* castle = dynamic_cast<const CastleEntityDefinition*>(mpEntity);
    // The hours line is only for castles whose bonus time for argument 1 is below zero. The cast
    // also gives null when there is no entity.
    if (!castle || castle->GetBonusTime(1) >= 0.f) return;
    // The decoration bonus is read from the running scene, so outside the kingdom scene the line
    // is left out.
    auto* kingdom = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene());
    if (!kingdom) return;
    engine::Label* caption = popupframe::CreateText(popupframe::Text("new_castle_time"), kFontConfigRegular20,
                                                    engine::TextHAlignment::LEFT, kColor);
    // The castle's negative value is taken off the total from the decorations: 90000 - 3600 =
    // 86400 seconds, shown as 24. The division drops any part of an hour, so 5400 seconds show as
    // 01.
    const int seconds = static_cast<int>(kingdom->GetTotalBonusTimeFromDecorations() + castle->GetBonusTime(1));
    char text[160];
    std::snprintf(text, sizeof text, "%02d %s", seconds / 3600, popupframe::Text("new_castle_hours").c_str());
    engine::Label* hours =
        popupframe::CreateText(text, kFontConfigRegular20, engine::TextHAlignment::LEFT, kHoursColor);
    // Both labels are checked before anything moves, so if one is missing the description keeps
    // its place and size.
    if (!caption || !hours) return;
    // The description (every child so far) moves up over the hours line.
    const float lift = hours->getContentSize().height + 20.f;
    // This has to run before the two labels are added, or they would be lifted as well instead of
    // staying at the bottom.
    for (engine::Node* child : node->getChildren()) child->setPositionY(child->getPositionY() + lift);
    caption->setAnchorPoint(engine::Vec2::ZERO);
    node->addChild(caption);
    hours->setAnchorPoint(engine::Vec2::ZERO);
    hours->setPosition(caption->getContentSize().width + 5.f, 0.f);
    node->addChild(hours);
    node->setContentSize(engine::Size(node->getContentSize().width, node->getContentSize().height + lift));
}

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

// The fields are stored before the base init, so they are already in place if content gets built
// during it; BuildContent reads all three.
bool EntityDescriptionTextField::init(BaseEntity* entity, const engine::Size& size, bool showTitle,
                                      const std::string& keySuffix) {
    mpEntity = entity;
    mbShowTitle = showTitle;
    msKeySuffix = keySuffix;
    return ScrollableTextField::init(size);
}

void EntityDescriptionTextField::SetEntityDefinition(BaseEntity* entity) {
    // Only the pointer is compared, so passing the same entity again does not refresh the text
    // even if its data has changed.
    if (entity == mpEntity) return;
    mpEntity = entity;
    InitTable();
}

engine::Node* EntityDescriptionTextField::createContent() {
    engine::Node* node = BuildContent();
    // Must come after BuildContent, as it lifts the children it finds and adds to the height set
    // there.
    AddCastleHours(node);
    return node;
}

// Returns a node even without an entity, so that createContent can pass it on unchecked.
engine::Node* EntityDescriptionTextField::BuildContent() {
    engine::Node* node = engine::Node::create();
    if (!mpEntity) return node;
    const float width = mViewSize.width;
    // The suffix applies to the description key only; the tool title below looks up the bare name.
    engine::Label* text = popupframe::CreateText(popupframe::Text(mpEntity->msName + msKeySuffix), kFontConfigRegular20,
                                                 engine::TextHAlignment::LEFT, kColor, static_cast<int>(width));
    float height = 0.f;
    if (text) {
        text->setAnchorPoint(0.f, 0.f);
        text->setPosition(0.f, 0.f);
        node->addChild(text);
        height = text->getContentSize().height;
    }
    // The size is set before the branches because the recipe row and the castle hours add to it.
    // If there was no text, the height starts at 0.
    node->setContentSize(engine::Size(width, height));
    auto* entity = dynamic_cast<EntityDefinition*>(mpEntity);
    // An entity of another class gets the description alone.
    if (!entity) return node;
    if (entity->meEntityType == kEntityTypeTool) {
        if (!mbShowTitle) return node;
        engine::Label* title = popupframe::CreateText(popupframe::Text(entity->msName), kFontConfigBold30,
                                                      engine::TextHAlignment::LEFT, kColor, static_cast<int>(width));
        if (title) {
            title->setAnchorPoint(0.f, 0.f);
            // With a description 100 high and a title 40 high, the title stands at 103 and the
            // content becomes 143 high.
            title->setPosition(0.f, height + kTitleGap);
            node->addChild(title);
            node->setContentSize(engine::Size(width, height + kTitleGap + title->getContentSize().height));
        }
        return node;
    }
    if (entity->meEntityType == kEntityTypeWorker) {
        if (entity->miID != kBuilderID) AddWorkerRecipe(node, *entity);
        return node;
    }
    const int experience = entity->GetExperienceGained();
    if (experience <= 0) return node;
    engine::Label* plus = popupframe::CreateText("+" + std::to_string(experience), kFontConfigBold30,
                                                 engine::TextHAlignment::LEFT, kColor);
    if (!plus) return node;
    plus->setAnchorPoint(0.f, 0.f);
    // Placed at minus its own height, the line has its top edge at 0, just under the description.
    plus->setPosition(0.f, -plus->getContentSize().height);
    node->addChild(plus);
    if (engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("gui_exp_star_01.png")) {
        star->setScale(0.7f);
        star->setAnchorPoint(engine::Vec2::ZERO);
        // The star starts where the number ends and shares its bottom edge.
        star->setPosition(plus->getContentSize().width, -plus->getContentSize().height);
        node->addChild(star);
    }
    return node;
}
