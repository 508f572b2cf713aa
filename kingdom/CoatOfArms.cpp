/*
 * Draws a kingdom's crest as a stack of sprites: decorations by kingdom level, two tinted
 * backdrops, a shadow and an icon. The setData taking a server record checks its texts and passes
 * them to the other setData, which rebuilds the children and ends in refresh. refresh applies the
 * colours and the icon, from the profile when mbUsesProfileData is set and from the stored values
 * otherwise, so it can be repeated without a rebuild. A hidden rectangle of fixed size serves as
 * the touch and bounding area.
 */
#include "kingdom/CoatOfArms.h"

#include <algorithm>
#include <cstdio>

#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/KingdomLevelDefinition.h"
#include "online/ServerKingdomData.h"
#include "profile/Profile.h"

const engine::Size CoatOfArms::SMALL_VERSION_SIZE(91.f, 96.f);

namespace {
constexpr const char* kTag = "CoatOfArms";
const engine::Color4B kColoredElementColor(255, 0, 0, 100);
const engine::Vec2 kIconOffset(-1.f, -2.f);

// "%u,%u,%u" as the crest description writes a colour; false when the text does not hold three numbers.
bool ReadCrestColor(const std::string& text, engine::Color3B& colour) {
    unsigned r = 0, g = 0, b = 0;
    // On failure the colour is left untouched, so the caller's default survives. Text after the
    // third number is ignored.
    if (std::sscanf(text.c_str(), "%u,%u,%u", &r, &g, &b) != 3) return false;
    // Only the low 8 bits of each number are kept, so 255 stays 255 and 300 becomes 44.
    colour =
        engine::Color3B(static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF), static_cast<uint8_t>(b & 0xFF));
    return true;
}
}  // namespace

CoatOfArms* CoatOfArms::create() {
    auto* coat = new CoatOfArms();
    if (!coat->init()) {
        delete coat;
        return nullptr;
    }
    coat->setAnchorPoint(0.5f, 0.5f);
    coat->autorelease();
    return coat;
}

CoatOfArms* CoatOfArms::createUsingProfileData(bool small) {
    CoatOfArms* coat = create();
    if (!coat) return nullptr;
    // Must be set before setData, whose closing refresh reads it. With a profile, its colours and
    // icon are drawn in place of the arguments passed here.
    coat->mbUsesProfileData = true;
    Profile* profile = Profile::GetInstance();
    coat->setData(LayersForKingdomLevel(profile ? profile->KingdomLevel : 0), "", engine::Color3B::WHITE,
                  engine::Color3B::WHITE, small);
    return coat;
}

CoatOfArms::~CoatOfArms() = default;

engine::Color3B CoatOfArms::DefaultCoatColor() {
    Config* config = Config::GetInstance();
    ColorDefinition* colour = config ? config->GetDefaultCoatColor() : nullptr;
    return colour ? colour->GetColor() : engine::Color3B::WHITE;
}

// An unknown level or a missing config gives an empty list, and the crest then has no layers and a
// content size of 0.
std::vector<std::string> CoatOfArms::LayersForKingdomLevel(int kingdomLevel) {
    Config* config = Config::GetInstance();
    const KingdomLevelDefinition* level =
        config ? config->GetKingdomLevelDefinitionForKingdomLevel(kingdomLevel) : nullptr;
    return level ? level->mvLayers : std::vector<std::string>();
}

void CoatOfArms::setData(const std::vector<std::string>& layers, const std::string& icon, const engine::Color3B& left,
                         const engine::Color3B& right, bool small) {
    // The children go first, and then the pointers to them, which would otherwise dangle. Clearing
    // mpIconSprite also makes setCustomIcon create a new icon with the new centre and depth.
    removeAllChildrenWithCleanup(true);
    mvLayerSprites.clear();
    mpIconSprite = mpLeftBackdrop = mpRightBackdrop = mpShadow = nullptr;
    mpColoredElement = nullptr;

    msIconName = icon;
    mLeftColor = left;
    mRightColor = right;

    engine::Size size(0.f, 0.f);
    int shadowDepth = -1;
    // The index in the list is the z order, so left-out names leave gaps but do not change the
    // order. In the small version the list left, right, shadow, A, B keeps A (3 = 2 + 1) and drops
    // B; a decoration listed before the shadow is dropped too.
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string& name = layers[i];
        const int depth = static_cast<int>(i);
        const bool leftBackdrop = name == kLeftBackdrop;
        const bool rightBackdrop = name == kRightBackdrop;
        const bool shadow = name == kShadow;
        // The small version keeps the one decoration lying right after the shadow.
        if (small && !leftBackdrop && !rightBackdrop && !shadow && (shadowDepth < 0 || depth != shadowDepth + 1))
            continue;
        // A name without a frame is left out (the frame cache logs it).
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
        if (!sprite) continue;
        if (leftBackdrop || rightBackdrop) sprite->setScale(kBackdropScale);
        if (leftBackdrop) mpLeftBackdrop = sprite;
        if (rightBackdrop) mpRightBackdrop = sprite;
        if (shadow) {
            mpShadow = sprite;
            // Set only once the shadow has a sprite. The icon's depth is derived from it: a shadow
            // at 3 puts the icon at 2, just beneath it.
            shadowDepth = depth;
        }
        addChild(sprite, depth);
        mvLayerSprites.push_back(sprite);
        const engine::Size content = sprite->getContentSize();
        size.width = std::max(size.width, content.width);
        size.height = std::max(size.height, content.height);
    }
    // Without a shadow the icon's depth has nothing to be relative to: it goes above every layer.
    miIconDepth = shadowDepth >= 0 ? shadowDepth - 1 : static_cast<int>(layers.size());

    // The size is the largest width and height of the kept layers, known only after the loop,
    // hence the second pass. Layers of 80 x 90 and 100 x 70 give 100 x 90 and the centre (50,45).
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    for (engine::Sprite* sprite : mvLayerSprites) {
        sprite->setAnchorPoint(0.5f, 0.5f);
        sprite->setPosition(centre);
    }
    if (mpLeftBackdrop) mpLeftBackdrop->setPosition(centre.x + kLeftBackdropShift, centre.y);

    mpColoredElement =
        engine::LayerColor::create(kColoredElementColor, SMALL_VERSION_SIZE.width, SMALL_VERSION_SIZE.height);
    if (mpColoredElement) {
        // A layer ignores its anchor point by default; without this call its corner, not its
        // middle, would lie at the centre.
        mpColoredElement->setIgnoreAnchorPointForPosition(false);
        mpColoredElement->setAnchorPoint(0.5f, 0.5f);
        mpColoredElement->setPosition(centre);
        mpColoredElement->setVisible(false);
        addChild(mpColoredElement, kColoredElementZ);
    }
    // The size must be set before refresh, because setCustomIcon centres the icon by it.
    setContentSize(size);
    refresh();
}

void CoatOfArms::setData(const ServerKingdomData& record, bool small) {
    // The texts are the left colour, the icon's frame name and the right colour, in that order;
    // further ones are ignored.
    const std::vector<std::string>& crest = record.CrestDescription;
    engine::Color3B left = DefaultCoatColor();
    engine::Color3B right = left;
    std::string icon = kDefaultIcon;
    std::string fault;
    if (crest.size() < 3) {
        fault = "holds " + std::to_string(crest.size()) + " texts, not 3";
    } else {
        // Each text is checked by itself, so one bad entry falls back to its default while the
        // others are still used. The faults are gathered into a single warning.
        if (!ReadCrestColor(crest[0], left)) fault += " left colour '" + crest[0] + "'";
        if (!ReadCrestColor(crest[2], right)) fault += " right colour '" + crest[2] + "'";
        if (engine::SpriteFrameCache::getInstance()->hasSpriteFrame(crest[1]))
            icon = crest[1];
        else
            fault += " icon '" + crest[1] + "' has no frame";
    }
    if (!fault.empty())
        ENGINE_WARN(kTag, "CoatOfArms::setData  crest description of user '%s'%s: drawing the default there",
                    record.UserID.c_str(), fault.c_str());
    setData(LayersForKingdomLevel(record.KingdomLevel), icon, left, right, small);
}

void CoatOfArms::refresh() {
    engine::Color3B left = mLeftColor;
    engine::Color3B right = mRightColor;
    std::string icon = msIconName;
    // Without a profile the stored colours and icon are used even in this mode.
    if (mbUsesProfileData) {
        if (Profile* profile = Profile::GetInstance()) {
            left = profile->CoatLeftColor;
            right = profile->CoatRightColor;
            icon = profile->CoatIconName;
        }
    }
    if (mpLeftBackdrop) mpLeftBackdrop->setColor(left);
    if (mpRightBackdrop) mpRightBackdrop->setColor(right);
    setCustomIcon(icon);
}

// The name is not stored, so the next refresh replaces it with msIconName or the profile's icon. A
// name without a frame leaves the icon as it was.
void CoatOfArms::setCustomIcon(const std::string& name) {
    if (!mpIconSprite) {
        mpIconSprite = engine::Sprite::create();
        if (!mpIconSprite) return;
        const engine::Size size = getContentSize();
        mpIconSprite->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f) + kIconOffset);
        mpIconSprite->setScale(kIconScale);
        addChild(mpIconSprite, miIconDepth);
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (!name.empty() && frames->hasSpriteFrame(name)) mpIconSprite->setSpriteFrame(frames->getSpriteFrameByName(name));
}

// The box is in the crest's own space, so the point must be too. Being hidden does not affect the
// test.
bool CoatOfArms::isTouchInsideColoredElement(const engine::Vec2& point) const {
    return mpColoredElement && mpColoredElement->getBoundingBox().containsPoint(point);
}

// Covers SMALL_VERSION_SIZE around the centre, whatever the layers measure: for the centre (50,45)
// it starts at (4.5,-3). Before setData it is an empty rectangle.
engine::Rect CoatOfArms::GetRealBoundingBox() const {
    return mpColoredElement ? mpColoredElement->getBoundingBox() : engine::Rect();
}
