/*
 * Turns an entity or a graphic name into child nodes: one sprite, one animation, or the parts of a
 * building layout. An init picks one generator, and that generator tints the parts with the
 * current colours while creating them, so the colours must be set first. The generators also file
 * the parts in lists, which repainting, starting, stopping and the paintable checks walk later.
 * Layout animations with idle breaks drive themselves through a section-end callback, and parts
 * bound to a tile group are swapped when the event arrives. The lists hold plain pointers to child
 * nodes; the capture texture is the one object retained here.
 */
#include "village/buildings/EntityGraphicalRepresentation.h"

#include <cstdlib>

#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/BaseEntity.h"
#include "data/BuildingStruct.h"
#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

// Used when there is no config, or when it has no default colour, so both colours always hold a
// value.
const engine::Color3B kFallbackRoof(169, 40, 8);
const engine::Color3B kFallbackWalls(255, 213, 179);

// Only the exact key counts, so (0, 254, 0) is no roof. Alpha is left out of the test because a
// layout part uses it as its opacity.
bool IsRoofKey(const engine::Color4B& c) { return c.r == 0 && c.g == 255 && c.b == 0; }
bool IsWallKey(const engine::Color4B& c) { return c.r == 0 && c.g == 0 && c.b == 255; }

// The length test comes first because sizes are unsigned: a text shorter than the ending would
// make the subtraction wrap round.
bool EndsWith(const std::string& text, const char* ending) {
    const std::string tail(ending);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Both ends are included: 2 and 5 give a span of 4, so 2, 3, 4 or 5. A maximum below the minimum
// would make the span zero or negative; dividing by 1 instead then gives the minimum.
int DrawIdleTarget(int idleMin, int idleMax) {
    const int span = idleMax - idleMin + 1;
    return idleMin + static_cast<int>(lrand48() % (span > 0 ? span : 1));
}

// The still pose until the node starts animating.
void RestOnStillPose(engine::AnimationNode* animation) {
    // The section has to be chosen before the pause, which then holds the node on that pose.
    animation->playSection("02", false);
    animation->pause();
}

}  // namespace

// These colours stay in force for nodes made from a file name. Building from an entity replaces
// them with the entity's own.
EntityGraphicalRepresentation::EntityGraphicalRepresentation() {
    const Config* config = Config::GetInstance();
    const ColorDefinition* roof = config ? config->GetDefaultRoofColor() : nullptr;
    const ColorDefinition* walls = config ? config->GetDefaultWallsColor() : nullptr;
    mRoofColor = roof ? roof->GetColor() : kFallbackRoof;
    mWallsColor = walls ? walls->GetColor() : kFallbackWalls;
}

// Gives back the reference taken in RenderToTextureNextFrame; it is null if no capture was ever
// made.
EntityGraphicalRepresentation::~EntityGraphicalRepresentation() {
    if (mpCaptureTexture) mpCaptureTexture->release();
}

// A node whose init fails is not yet in the autorelease pool, so it is deleted directly. On
// success the caller gets an autoreleased node and has to add it to a parent or retain it.
EntityGraphicalRepresentation* EntityGraphicalRepresentation::create(BaseEntity* entity) {
    auto* node = new EntityGraphicalRepresentation();
    if (!node->init(entity)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

EntityGraphicalRepresentation* EntityGraphicalRepresentation::create(const std::string& name) {
    auto* node = new EntityGraphicalRepresentation();
    if (!node->init(name)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool EntityGraphicalRepresentation::init(BaseEntity* entity) {
    if (!entity || !Node::init()) return false;
    mpEntity = entity;
    miKind = entity->meGraphicKind;
    // Must come before the generators below, which tint each part as they create it.
    mRoofColor = entity->GetDefaultRoofColor();
    mWallsColor = entity->GetDefaultWallsColor();
    switch (miKind) {
        case kKindAnimation:
            generateWithAnimation(
                engine::FileUtils::getInstance()->fullPathForFilename("Animations/" + entity->msGraphicName + ".sam"));
            break;
        case kKindLayout:
            // A layout the config does not know leaves the node without parts, yet init still
            // succeeds.
            if (const Config* config = Config::GetInstance()) {
                if (const BuildingStruct* layout = config->GetBuildingStruct(entity->msGraphicName))
                    generateWithBuildingStructs(*layout);
            }
            break;
        default:
            // Any other kind is drawn as a sprite, and the stored kind is changed to match, so
            // GetKind reports what was really built.
            miKind = kKindSprite;
            generateWithSpriteFrameName(entity->msGraphicName + ".png");
            break;
    }
    return true;
}

bool EntityGraphicalRepresentation::init(const std::string& name) {
    // A name that is only an ending, such as ".png", is too short to count as a file. It falls
    // through to the id parse and fails there.
    if (name.size() > 4) {
        if (EndsWith(name, ".xml")) {
            if (!Node::init()) return false;
            miKind = kKindLayout;
            const Config* config = Config::GetInstance();
            // Layouts are looked up without the ending: "house.xml" has 9 characters, so the first
            // 5, "house", are the key.
            const BuildingStruct* layout =
                config ? config->GetBuildingStruct(name.substr(0, name.size() - 4)) : nullptr;
            if (layout) generateWithBuildingStructs(*layout);
            return true;
        }
        if (EndsWith(name, ".png")) {
            if (!Node::init()) return false;
            miKind = kKindSprite;
            generateWithSpriteFrameName(name);
            return true;
        }
        if (EndsWith(name, ".sam")) {
            if (!Node::init()) return false;
            miKind = kKindAnimation;
            generateWithAnimation(engine::FileUtils::getInstance()->fullPathForFilename("Animations/" + name));
            return true;
        }
    }
    // Anything else names an entity by its id.
    if (name.empty()) return false;
    char* end = nullptr;
    const long id = std::strtol(name.c_str(), &end, 10);
    // The whole text has to be a number: "12a" stops at the "a" and is refused. The range test
    // keeps the cast to int from changing an id where long is wider.
    if (*end != '\0' || id < INT32_MIN || id > INT32_MAX) return false;
    const Config* config = Config::GetInstance();
    EntityDefinition* entity = config ? config->GetEntityDefinition(static_cast<int>(id)) : nullptr;
    // The entity overload runs Node::init itself, which is why this path has not called it.
    return entity && init(entity);
}

// A missing frame leaves the node empty and without a size. Otherwise the node takes the sprite's
// size and is anchored at the middle of its bottom edge, so its position is where the graphic
// stands.
void EntityGraphicalRepresentation::generateWithSpriteFrameName(const std::string& frameName) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) return;
    const engine::Size size = sprite->getContentSize();
    sprite->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(sprite);
    mpSingleSprite = sprite;
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
}

void EntityGraphicalRepresentation::generateWithAnimation(const std::string& path) {
    engine::AnimationNode* animation = engine::AnimationNode::create(path, 0, nullptr);
    if (!animation) return;
    // Being in this list is what lets later colour changes and startAnimating reach the animation.
    mvAnimations.push_back(animation);
    const engine::Size size = animation->getContentSize();
    animation->setPosition(size.width / 2.f, size.height / 2.f);
    animation->setRoofColor(mRoofColor);
    animation->setWallColor(mWallsColor);
    RestOnStillPose(animation);
    addChild(animation);
    setContentSize(size);
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
}

void EntityGraphicalRepresentation::generateWithBuildingStructs(const BuildingStruct& layout) {
    miKind = kKindLayout;
    setContentSize(layout.mSize);
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // Moves the node down so that the ground line meets the slot. With height 200, ground anchor
    // 0.25 and anchor y 0.125, the offset is -50 and the z-order base 200 * 0.125 = 25.
    mPositionOffset = engine::Vec2(0.f, -(layout.mSize.height * layout.mfGroundAnchor));
    miZOrderBase = static_cast<int>(layout.mSize.height * (layout.mfGroundAnchor - layout.mAnchor.y));
    const Config* config = Config::GetInstance();
    for (const BuildingStruct::Item& item : layout.mvItems) {
        engine::Node* part = nullptr;
        engine::Sprite* sprite = nullptr;
        engine::AnimationNode* animation = nullptr;
        if (item.mbAnimated) {
            animation = engine::AnimationNode::create("Animations/" + item.msImage, 0, nullptr);
            // An animation that did not load is left out before it enters any list; the other
            // parts are still built.
            if (!animation || !animation->isLoaded()) continue;
            animation->setRoofColor(mRoofColor);
            animation->setWallColor(mWallsColor);
            RestOnStillPose(animation);
            mvAnimations.push_back(animation);
            // Idle breaks need a positive maximum and a section "03". Animations without them get
            // no entry and no callback, and simply loop "01".
            if (item.miIdleMax > 0 && animation->hasSection("03")) {
                mmIdleLoops[animation] = {item.miIdleMin, item.miIdleMax,
                                          DrawIdleTarget(item.miIdleMin, item.miIdleMax), 0};
                animation->setSectionEndCallback(
                    [this](engine::AnimationNode* node, const std::string&) { onAnimationLoopFinished(node); });
            }
            part = animation;
        } else if (item.miPuzzleGroupID == -1) {
            // A group id of -1 marks a part with a fixed image.
            sprite = engine::Sprite::createWithSpriteFrameName(item.msImage);
            part = sprite;
        } else {
            // A grouped part shows its group's tile. The layout's own image stands in when there
            // is no config, tile or frame name, or when the sprite cannot be created.
            const PuzzleDefinition* tile =
                config ? config->GetGlobalPuzzleDefinitionFromGroup(item.miPuzzleGroupID) : nullptr;
            const std::string frame = tile ? tile->GetPngNameForSmallGraphic() : std::string();
            if (!frame.empty()) sprite = engine::Sprite::createWithSpriteFrameName(frame);
            if (!sprite) sprite = engine::Sprite::createWithSpriteFrameName(item.msImage);
            // Several parts can share one group, so this is a multimap; HandleEvent finds them all
            // by the group id.
            if (sprite) mmGroupSprites.emplace(item.miPuzzleGroupID, sprite);
            part = sprite;
        }
        if (!part) continue;
        part->setScaleX(item.mScale.x);
        part->setScaleY(item.mScale.y);
        part->setAnchorPoint(item.mAnchor);
        part->setPosition(item.mPosition);
        part->setRotation(item.mfRotation);
        part->setLocalZOrder(item.miDepth);
        // Of the part's colour only alpha is applied directly. Red, green and blue serve as a key,
        // and a colour that matches neither key leaves the part untinted.
        part->setOpacity(item.mColor.a);
        if (IsRoofKey(item.mColor)) {
            // Animations were given both colours above, so only sprites need listing here.
            if (sprite) {
                sprite->setColor(mRoofColor);
                mvRoofSprites.push_back(sprite);
            }
        } else if (IsWallKey(item.mColor)) {
            if (sprite) {
                sprite->setColor(mWallsColor);
                mvWallSprites.push_back(sprite);
            }
        }
        addChild(part, item.miDepth);
    }
    // Only a layout with grouped parts has anything to swap, so only such a node listens.
    if (!mmGroupSprites.empty())
        if (VRNEventManager* bus = VRNEventManager::Manager())
            bus->RegisterListener(this, kVRNEventActivePuzzleInGroupChanged);
}

// Runs at each section end and alternates between looping and the break. With a target of 3, two
// ends only count up; the third sets the target to -1 and plays "03" once. When "03" ends, the -1
// leads to a new target, a count of 0 and "01" looping again. Targets of 0 and 1 both break after
// the first loop.
void EntityGraphicalRepresentation::onAnimationLoopFinished(engine::AnimationNode* node) {
    auto found = mmIdleLoops.find(node);
    if (found == mmIdleLoops.end()) return;
    AnimationLooping& looping = found->second;
    if (looping.miLoopsTarget != -1) {
        if (++looping.miLoopsPlayed >= looping.miLoopsTarget) {
            looping.miLoopsTarget = -1;
            node->playSection("03", false);
        }
        return;
    }
    looping.miLoopsTarget = DrawIdleTarget(looping.miIdleMin, looping.miIdleMax);
    looping.miLoopsPlayed = 0;
    node->playSection("01", true);
}

void EntityGraphicalRepresentation::startAnimating() {
    // A node without animations never becomes animating, so IsAnimating stays false for it.
    if (mbAnimating || mvAnimations.empty()) return;
    mbAnimating = true;
    for (engine::AnimationNode* animation : mvAnimations) {
        // An animation paused within "01" carries on from where it stopped. One in another
        // section, such as the still pose, starts "01" from the beginning.
        if (animation->getCurrentSectionName() == "01")
            animation->resume();
        else
            animation->playSection("01", true);
    }
}

// Pausing keeps the current section, which startAnimating checks when it decides between resuming
// and replaying.
void EntityGraphicalRepresentation::stopAnimating() {
    if (!mbAnimating || mvAnimations.empty()) return;
    mbAnimating = false;
    for (engine::AnimationNode* animation : mvAnimations) animation->pause();
}

void EntityGraphicalRepresentation::setRoofColor(const engine::Color3B& color) {
    // The generators have already painted with the stored colour, so an equal one leaves nothing
    // to do.
    if (color == mRoofColor) return;
    mRoofColor = color;
    for (engine::Sprite* sprite : mvRoofSprites) sprite->setColor(color);
    for (engine::AnimationNode* animation : mvAnimations) animation->setRoofColor(color);
}

void EntityGraphicalRepresentation::setWallsColor(const engine::Color3B& color) {
    if (color == mWallsColor) return;
    mWallsColor = color;
    for (engine::Sprite* sprite : mvWallSprites) sprite->setColor(color);
    for (engine::AnimationNode* animation : mvAnimations) animation->setWallColor(color);
}

// Sprites count when the layout keyed them as roof; an animation is asked whether it has roof
// parts of its own. One match is enough.
bool EntityGraphicalRepresentation::isRoofPaintable() const {
    if (!mvRoofSprites.empty()) return true;
    for (const engine::AnimationNode* animation : mvAnimations)
        if (animation->hasRoofParts()) return true;
    return false;
}

bool EntityGraphicalRepresentation::areWallsPaintable() const {
    if (!mvWallSprites.empty()) return true;
    for (const engine::AnimationNode* animation : mvAnimations)
        if (animation->hasWallParts()) return true;
    return false;
}

// The first number of the data is the group, the second its new tile. An unknown tile leaves the
// parts as they are. Every path returns false, so the event is not consumed.
bool EntityGraphicalRepresentation::HandleEvent(const VRNEvent* event) {
    if (event->GetType() != kVRNEventActivePuzzleInGroupChanged) return false;
    const auto* data = event->GetDataAs<ActionIntIntData>();
    const Config* config = Config::GetInstance();
    if (!data || !config) return false;
    const PuzzleDefinition* tile = config->GetGlobalPuzzleDefinition(data->miSecond);
    if (!tile) return false;
    const std::string frame = tile->GetPngNameForSmallGraphic();
    auto range = mmGroupSprites.equal_range(data->miFirst);
    for (auto it = range.first; it != range.second; ++it) it->second->setSpriteFrame(frame);
    return false;
}

// Finds the answer by drawing: the node is rendered on a magenta ground, and a pixel that is no
// longer magenta was drawn on. Each call inside the bounds renders the whole node, so it is costly
// to call often.
bool EntityGraphicalRepresentation::IsPixelColoured(const engine::Vec2& point) {
    const engine::Size size = getContentSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // Outside the node nothing is drawn, so nothing is rendered to find out.
    if (width <= 0 || height <= 0 || point.x < 0.f || point.y < 0.f || point.x >= size.width || point.y >= size.height)
        return false;
    engine::RenderTexture* texture = engine::RenderTexture::create(width, height);
    if (!texture) return false;
    // The node is moved to the origin with its anchor at the bottom left, so that its own
    // coordinates match the texture's pixels: point (12.7, 30.2) reads pixel (12, 30). The real
    // position and anchor must be put back after the drawing.
    const engine::Vec2 position = getPosition();
    const engine::Vec2 anchor = getAnchorPoint();
    setPosition(engine::Vec2(0.f, 0.f));
    setAnchorPoint(engine::Vec2(0.f, 0.f));
    texture->beginWithClear(1.f, 0.f, 1.f, 1.f);
    visit(engine::Director::getInstance()->getRenderer(), engine::AffineTransform::IDENTITY, true);
    texture->end();
    setPosition(position);
    setAnchorPoint(anchor);
    // The texture's rows count from the bottom, as the point's y does.
    const engine::Color4B pixel = texture->readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
    return !(pixel.r == 255 && pixel.g == 0 && pixel.b == 255);
}

void EntityGraphicalRepresentation::RenderToTextureNextFrame() {
    // The texture is created on the first call and reused, so it keeps the size the node had then.
    // Retaining it keeps it alive between frames; the destructor releases it.
    if (!mpCaptureTexture) {
        mpCaptureTexture = engine::RenderTexture::create(static_cast<int>(getContentSize().width),
                                                         static_cast<int>(getContentSize().height));
        if (!mpCaptureTexture) return;
        mpCaptureTexture->retain();
    }
    mpCaptureTexture->begin();
    visit();
    mpCaptureTexture->end();
}
