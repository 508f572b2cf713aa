/*
 * Builds ready-made interface pieces, from resource tiles and prize rows to labels, buttons, node
 * copies and reusable actions, and leaves it to the caller to add or run what it returns. Tiles
 * are layered: the icon goes into a tile, and the menu item makers build that tile twice, for the
 * normal and the pressed look. Captions pass through one label helper that asks the localisation
 * manager. Apart from a set of resource ids already warned about, no state is kept between calls.
 */
#include "ui/GUINodes.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/actions/PulsateScale.h"
#include "core/helpers/StringHelper.h"
#include "data/ResourceDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "profile/Profile.h"
#include "ui/SRCounter.h"
#include "ui/SRLongPressMenuItemSprite.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"

using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr const char* kTag = "GUINodes";

// Without a localisation manager the text is dropped and a bare label is returned.
engine::Label* label(const std::string& text, FontConfigType font) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->CreateLabel(text, font, engine::TextHAlignment::LEFT, 0) : engine::Label::create();
}

Size scaledSize(const engine::Node* node) { return node->getScaledContentSize(); }

}  // namespace

// --- resource tiles --------------------------------------------------------------------------------

Sprite* GUINodes::CreateResourceIcon(ResourceDefinition* resource) {
    // Lives as long as the program, so a missing icon is logged once per resource id, not each
    // time a tile is built. A null resource counts as id -1.
    static std::set<int> logged;
    const std::string frame = resource ? resource->msIconName : std::string();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (resource && cache->hasSpriteFrame(frame)) return Sprite::createWithSpriteFrameName(frame);
    const int id = resource ? resource->miResourceID : -1;
    // insert reports true in second only for an id that was not yet in the set.
    if (logged.insert(id).second)
        ENGINE_WARN(kTag, "resource %d has no icon frame \"%s\"; showing a placeholder", id, frame.c_str());
    return Sprite::createWithSpriteFrame(cache->getSpriteFrameOrPlaceholder(frame));
}

SRScale9Node* GUINodes::CreateResourceNode(ResourceDefinition* resource, int count, const Size& size, bool border,
                                           bool faded, bool locked) {
    // A tile with nothing in it gets the same background as a locked one. Shading is decided
    // separately below, so an unlocked resource with count 0 has the second background but an
    // unshaded icon and a visible badge.
    const bool plain = count >= 1 && !locked;
    SRScale9Node* tile = plain ? SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png", size)
                               : SRScale9Node::create("tile_02_01.png", "tile_02_02.png", "tile_02_03.png", size);
    if (!tile) return nullptr;
    const float W = size.width;
    const float H = size.height;

    Sprite* icon = CreateResourceIcon(resource);
    if (icon) {
        icon->setPosition(W / 2.f, H / 2.f);
        if (faded) icon->setOpacity(100);
        tile->addChild(icon, 2);
    }
    if (border) {
        SRScale9Node* frame =
            SRScale9Node::create("tile_border_01.png", "tile_border_02.png", "", Size(W + 3.f, H + 3.f));
        if (frame) {
            // Centres the border by the size it really has. With W = 80 and a border 83 wide, x is
            // 40 - 41.5 = -1.5, so it overhangs the tile equally on both sides.
            const Size& own = frame->getContentSize();
            frame->setPosition(W / 2.f - own.width / 2.f, H / 2.f - own.height / 2.f);
            tile->addChild(frame, 5);
        }
    }
    SRCounter* badge = SRCounter::create(count, SRCounter::kCounterBackgroundPlain);
    if (badge) {
        badge->setAnchorPoint(1.f, 0.f);
        badge->setPosition(W - 5.f, 5.f);
        // The tag lets a caller find the counter again to update it. The badge lies above the icon
        // (2) and below the border (5).
        tile->addChild(badge, 3, kResourceCounterTag);
    }
    Profile* profile = Profile::GetInstance();
    // A null resource or a missing profile counts as not unlocked.
    const bool unlocked = resource && profile && profile->IsResourceUnlocked(resource->miResourceID);
    if (!unlocked || locked) {
        if (icon) icon->SetIsShaded(true);
        // The badge is hidden rather than left out, so a lookup by its tag still finds it.
        if (badge) badge->setVisible(false);
    }
    return tile;
}

engine::MenuItemSprite* GUINodes::CreateResourceMenuItem(ResourceDefinition* resource, int count,
                                                         const engine::MenuItem::Callback& callback, const Size& size,
                                                         bool border, bool faded, bool locked, bool keepEnabled) {
    // Two separate trees are needed because a node can have only one parent.
    SRScale9Node* normal = CreateResourceNode(resource, count, size, border, faded, locked);
    SRScale9Node* selected = CreateResourceNode(resource, count, size, border, faded, locked);
    if (!normal || !selected) return nullptr;
    // Scaling works around the anchor, so the middle anchor lets the pressed tile shrink towards
    // its centre.
    normal->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    selected->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, selected, callback);
    if (!item) return nullptr;
    selected->setScale(0.9f);
    // keepEnabled overrules both reasons, so that an empty or locked tile can still be tapped,
    // though it keeps its look.
    if ((count < 1 || locked) && !keepEnabled) item->setEnabled(false);
    // Lets the callback tell which resource was chosen. It is a raw pointer, so the definition
    // must outlive the item.
    item->setUserData(resource);
    return item;
}

SRLongPressMenuItemSprite* GUINodes::CreateResourceMenuItemLongPress(ResourceDefinition* resource, int count,
                                                                     const engine::MenuItem::Callback& tap,
                                                                     const engine::MenuItem::Callback& longPress,
                                                                     const engine::MenuItem::Callback& pressStart,
                                                                     const Size& size, bool border, bool faded,
                                                                     bool locked) {
    // Follows the same steps as CreateResourceMenuItem, but has no way to keep an empty or locked
    // tile enabled.
    SRScale9Node* normal = CreateResourceNode(resource, count, size, border, faded, locked);
    SRScale9Node* selected = CreateResourceNode(resource, count, size, border, faded, locked);
    if (!normal || !selected) return nullptr;
    normal->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    selected->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The callbacks go in as press start, long press, tap, which is the reverse of this method's
    // own order. They share one type, so the compiler would not notice a swap.
    SRLongPressMenuItemSprite* item =
        SRLongPressMenuItemSprite::create(normal, selected, pressStart, longPress, tap, 0.3f);
    if (!item) return nullptr;
    selected->setScale(0.9f);
    if (count < 1 || locked) item->setEnabled(false);
    item->setUserData(resource);
    return item;
}

// --- prize and conversion rows ---------------------------------------------------------------------

engine::Node* GUINodes::CreatePrizeContent(int amount, CurrencyType currency, bool big) {
    // Lays out the amount with the icon to its right. Any currency other than coins gets the rune
    // icon.
    engine::Node* row = engine::Node::create();
    engine::Label* text = label(std::to_string(amount), big ? kFontConfigBold30 : kFontConfigRegular20);
    const bool coins = currency == kCurrencyCoins;
    Sprite* icon =
        Sprite::createWithSpriteFrameName(coins ? (big ? "gui_coins.png" : "gui_coins_02.png") : "gui_rune.png");
    // A row without a label is returned empty, not as null, so callers can add it regardless.
    if (!text) return row;
    const float gap = big ? 7.f : 5.f;
    text->setAnchorPoint(0.f, 0.5f);
    row->addChild(text);
    Size iconSize;
    if (icon) {
        // The small coin has a frame of its own and is scaled by 0.7, while the rune uses one
        // frame for both sizes and is halved for the small row.
        icon->setScale(big ? 1.f : (coins ? 0.7f : 0.5f));
        icon->setAnchorPoint(Vec2::ZERO);
        icon->setPosition(text->getContentSize().width + gap, 0.f);
        row->addChild(icon);
        iconSize = scaledSize(icon);
    }
    // The icon stands on the row's bottom edge and sets the row's height, so the text is centred
    // on half the scaled icon. A big row with text 40 wide and an icon 30 wide is 40 + 7 + 30 = 77
    // wide.
    text->setPosition(0.f, iconSize.height / 2.f);
    row->setContentSize(Size(text->getContentSize().width + gap + iconSize.width, iconSize.height));
    row->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return row;
}

engine::Node* GUINodes::CreateSmallPrizeContent(int amount, CurrencyType currency) {
    return CreatePrizeContent(amount, currency, false);
}

engine::Node* GUINodes::CreateBigPrizeContent(int amount, CurrencyType currency) {
    return CreatePrizeContent(amount, currency, true);
}

engine::Node* GUINodes::CreateConversionNode(Sprite* left, int leftCount, Sprite* right, int rightCount,
                                             const Size& size, ConversionNodeIcon middleIcon) {
    // Puts two sprites with their counters at the sides of a row of the given size and a symbol
    // between them. An icon value other than arrow or equals leaves the middle empty, and a null
    // sprite leaves out its half, counter included.
    engine::Node* row = engine::Node::create();
    row->setContentSize(size);
    const float W = size.width;
    const float H = size.height;

    // Each half: the sprite at a height of 75 and its badge inside the sprite's lower-right corner.
    auto half = [&](Sprite* sprite, int count, int tag, bool isLeft) {
        if (!sprite) return;
        const float own = sprite->getContentSize().height;
        // A sprite 150 high gets scale 0.5; one without height keeps scale 1, which avoids a
        // division by zero.
        sprite->setScale(own > 0.f ? 75.f / own : 1.f);
        const Size scaled = scaledSize(sprite);
        // The sprite stands 12 from its side edge and 10 from the top. This counts on a middle
        // anchor, which is not set here. With H = 100 the centre is at 100 - 10 - 37.5 = 52.5.
        sprite->setPosition(isLeft ? scaled.width / 2.f + 12.f : W - scaled.width / 2.f - 12.f,
                            H - 10.f - scaled.height / 2.f);
        row->addChild(sprite, 2);
        SRCounter* badge = SRCounter::create(count, SRCounter::kCounterBackgroundPlain);
        if (!badge) return;
        badge->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        const Size& badgeSize = badge->getContentSize();
        // Makes the edges meet: for a sprite 60 wide centred at x 42 the right edge is 72, so a
        // badge 20 wide is centred at 62.
        badge->setPosition(sprite->getPositionX() + scaled.width / 2.f - badgeSize.width / 2.f,
                           sprite->getPositionY() - scaled.height / 2.f + badgeSize.height / 2.f);
        row->addChild(badge, 2, tag);
    };
    half(left, leftCount, kConversionLeftCounterTag, true);

    engine::Node* middle = nullptr;
    float offset = 0.f;
    if (middleIcon == kConversionArrow) {
        middle = Sprite::createWithSpriteFrameName("resource_tooltip_05.png");
    } else if (middleIcon == kConversionEquals) {
        engine::Label* equals = label("=", kFontConfigBold65);
        if (equals) {
            equals->setColor(engine::Color3B(99, 63, 39));
            const float width = equals->getContentSize().width;
            // Brings the sign to a width of 32 whatever the font yields; a sign 40 wide gets scale
            // 0.8.
            if (width > 0.f) equals->setScale(32.f / width);
        }
        middle = equals;
        offset = 8.f;
    }
    if (middle) {
        middle->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        middle->setPosition(W / 2.f, H / 2.f + offset);
        row->addChild(middle, 2);
    }
    half(right, rightCount, kConversionRightCounterTag, false);
    return row;
}

// --- copies and ghosts -----------------------------------------------------------------------------

Sprite* GUINodes::CreateSpriteCopy(engine::Node* node) {
    // Rebuilds a node tree from plain sprites. The root takes over rotation, anchor and size but
    // no picture, and its position is left to the caller. Scale, colour and opacity are not
    // carried over.
    Sprite* copy = Sprite::create();
    copy->setRotation(node->getRotation());
    copy->setAnchorPoint(node->getAnchorPoint());
    copy->setContentSize(node->getContentSize());
    for (engine::Node* child : node->getChildren()) {
        engine::Node* part = nullptr;
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            engine::SpriteFrame* frame = sprite->getSpriteFrame();
            // A child sprite is copied by its texture and rectangle alone, so its own children are
            // not followed; other nodes are copied by recursion.
            part = frame ? Sprite::createWithTexture(frame->getTexture(), frame->getRect(), false) : Sprite::create();
        } else {
            part = CreateSpriteCopy(child);
        }
        if (!part) continue;
        part->setRotation(child->getRotation());
        part->setPosition(child->getPosition());
        part->setAnchorPoint(child->getAnchorPoint());
        copy->addChild(part, child->getLocalZOrder());
    }
    return copy;
}

Sprite* GUINodes::CreateGhost(engine::Node* node, const Size& size) {
    // The texture takes whole pixels, so a width of 99.7 becomes 99.
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    engine::RenderTexture* texture = engine::RenderTexture::create(width, height);
    if (!texture) return nullptr;
    // Clearing to full transparency keeps the area around the node see-through.
    texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    const Vec2& anchor = node->getAnchorPoint();
    // The shift makes room for what lies left of and below the anchor: a middle anchor and a size
    // of 100 by 60 move the drawing by (50, 30).
    node->visit(texture->getRenderer(),
                engine::AffineTransform::translation(anchor.x * static_cast<float>(width),
                                                     anchor.y * static_cast<float>(height)),
                true);
    texture->end();
    Sprite* ghost = texture->getSprite();
    // Makes the sprite's colour scale with its opacity, as a picture with premultiplied alpha
    // needs when it fades.
    ghost->setOpacityModifyRGB(true);
    // Holds the sprite while it leaves the render texture, which could otherwise drop the last
    // reference. The retain and autorelease pair then outlives this holder, so the caller gets an
    // autoreleased sprite and must add or retain it before the pool drains.
    engine::RefPtr<Sprite> keep(ghost);
    ghost->removeFromParentAndCleanup(false);
    ghost->retain();
    ghost->autorelease();
    return ghost;
}

Sprite* GUINodes::CreateGhost(engine::Node* node) { return CreateGhost(node, node->getContentSize()); }

// Sizes the texture after the node's own scale: 100 by 60 at scale 0.5 gives 50 by 30.
Sprite* GUINodes::CreateGhostScaled(engine::Node* node) { return CreateGhost(node, node->getScaledContentSize()); }

// --- text ------------------------------------------------------------------------------------------

engine::Node* GUINodes::CreateBrokenLabelWithIcon(const std::string& text, FontConfigType font, int alignment,
                                                  engine::Color3B color, Sprite* icon, int maxWidth) {
    // Sets the text on at most two lines and puts the icon behind the last one, or below it if
    // there is no room. The lines are first stacked downwards from y = 0, then lifted by the final
    // height, which is known only at the end. Alignment 0 is left, 1 centre and 2 right; another
    // value skips the colouring and the lift.
    engine::Node* node = engine::Node::create();
    const std::vector<std::string> words = StringHelper::ComponentsSeparatedByString(text, " ", false).Values();
    const float limit = static_cast<float>(maxWidth);

    // How many words fit on the first line, measured on a label that is never shown.
    engine::Label* scratch = label("", font);
    // Stays at the full count when everything fits. If the text measures 80, 150 and 220 after
    // each word and the limit is 200, the loop stops at index 2 and two words stay on the first
    // line. A first word that is too wide gives 0, so the whole text moves to the second line.
    size_t firstCount = words.size();
    std::string measured;
    for (size_t i = 0; i < words.size(); ++i) {
        measured += words[i];
        if (i + 1 < words.size()) measured += " ";
        scratch->setString(measured);
        if (scratch->getContentSize().width > limit) {
            firstCount = i;
            break;
        }
    }
    std::string firstText;
    for (size_t i = 0; i < firstCount; ++i) firstText += (i ? " " : "") + words[i];
    engine::Label* first = label(firstText, font);
    first->setAnchorPoint(Vec2::ZERO);
    first->setPosition(0.f, -first->getContentSize().height);
    node->addChild(first);
    float width = first->getContentSize().width;
    float height = first->getContentSize().height;
    std::vector<engine::Label*> lines{first};

    const Size iconSize = icon ? scaledSize(icon) : Size();
    auto iconPlaceFor = [&](engine::Label* line) {
        return Vec2(line->getPositionX() + line->getContentSize().width,
                    line->getPositionY() + line->getContentSize().height / 2.f - iconSize.height / 2.f);
    };
    Vec2 iconAt = iconPlaceFor(first);

    if (firstCount < words.size()) {
        std::string rest;
        // The remaining words all go on this line; its width is not checked against the limit.
        for (size_t i = firstCount; i < words.size(); ++i) rest += words[i] + " ";
        engine::Label* second = label(rest, font);
        second->setAnchorPoint(Vec2::ZERO);
        second->setPosition(0.f, first->getPositionY() - second->getContentSize().height);
        node->addChild(second);
        width = std::max(width, second->getContentSize().width);
        height += second->getContentSize().height;
        lines.push_back(second);
        iconAt = iconPlaceFor(second);
    }

    // A gap of 3 between text and icon, counted again in the width sums below.
    iconAt.x += 3.f;
    engine::Label* last = lines.back();
    bool iconOnOwnLine = false;
    if (icon) {
        icon->setAnchorPoint(Vec2::ZERO);
        node->addChild(icon);
        // Both lines still start at x 0 here, so iconAt.x is the line's width plus 3. A line of
        // 180 with an icon of 30 needs 213, and at a limit of 200 the icon drops to its own line.
        if (last->getPositionX() + iconAt.x + iconSize.width > limit) {
            iconOnOwnLine = true;
            iconAt = Vec2(last->getPositionX(), last->getPositionY() - iconSize.height);
            height += iconSize.height;
        } else {
            width = std::max(width, last->getContentSize().width + iconSize.width + 3.f);
            if (lines.size() == 2) {
                // Height grows by what the icon is lowered, so after the lift the lines stand 3
                // higher while, for left and centre alignment, the icon ends where it would have
                // stood anyway.
                iconAt.y -= 3.f;
                height += 3.f;
            }
        }
        icon->setPosition(iconAt);
    }

    if (alignment >= 0 && alignment <= 2) {
        for (engine::Label* line : lines) {
            line->setColor(color);
            const float lineWidth = line->getContentSize().width;
            // A line that carries the icon is aligned together with it as one block. Centred in a
            // width of 300, a line of 100 and an icon of 30 take 133, so the line starts at 83.5
            // and the icon at 186.5.
            const bool carriesIcon = icon && !iconOnOwnLine && line == last;
            float x = line->getPositionX();
            if (alignment == 1)
                x = carriesIcon ? (width - (lineWidth + iconSize.width + 3.f)) / 2.f : (width - lineWidth) / 2.f;
            if (alignment == 2) x = carriesIcon ? width - (lineWidth + iconSize.width + 3.f) : width - lineWidth;
            line->setPosition(x, line->getPositionY() + height);
            if (carriesIcon && alignment == 1) icon->setPosition(x + lineWidth + 3.f, icon->getPositionY() + height);
            // The line has already been lifted, so its y is used without adding the height again.
            // The icon shares the line's bottom edge here, unlike the centred case.
            if (carriesIcon && alignment == 2) icon->setPosition(x + lineWidth + 3.f, line->getPositionY());
        }
        // Covers the cases the loop left alone, so the icon is lifted exactly once.
        if (icon && (alignment == 0 || iconOnOwnLine)) {
            // The own-line icon is centred or right-aligned by its unscaled width, as the game has it.
            const float ownWidth = icon->getContentSize().width;
            float x = icon->getPositionX();
            if (alignment == 1) x = (width - ownWidth) / 2.f;
            if (alignment == 2) x = width - ownWidth;
            icon->setPosition(x, icon->getPositionY() + height);
        }
    }
    node->setContentSize(Size(width, height));
    return node;
}

// Shrinks a label to fit the box but never enlarges it. A label of 200 by 40 in a box of 100 by 30
// gets the smaller of 0.5 and 0.75. The unscaled size is measured, so repeated calls do not add
// up, and an empty dimension is skipped to avoid dividing by zero.
void GUINodes::AutoscaleLabel(engine::Label* label, const Size& size) {
    if (!label) return;
    const Size& own = label->getContentSize();
    float scale = 1.f;
    if (own.width > 0.f) scale = std::min(scale, size.width / own.width);
    if (own.height > 0.f) scale = std::min(scale, size.height / own.height);
    label->setScale(scale);
}

// --- sign-in button, speech bubble ------------------------------------------------------------------

engine::MenuItemSprite* GUINodes::CreatePlayGameButton(bool signIn, const engine::MenuItem::Callback& callback) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    const std::string text = texts ? texts->GetValue(signIn ? "gpgs_signin_long" : "gpgs_signout") : std::string();
    // The item needs a node for each look, so the button is built twice and the pressed one is
    // made smaller.
    engine::Node* normal = CreatePlayGameButtonNode(text);
    engine::Node* selected = CreatePlayGameButtonNode(text);
    selected->setScale(0.9f);
    return engine::MenuItemSprite::create(normal, selected, callback);
}

engine::Node* GUINodes::CreatePlayGameButtonNode(const std::string& text) {
    engine::Node* node = engine::Node::create();
    engine::Label* caption = label(text, kFontConfigBold24);
    caption->setColor(engine::Color3B::WHITE);
    Sprite* left = Sprite::createWithSpriteFrameName("google_signin_1.png");
    Sprite* middle = Sprite::createWithSpriteFrameName("google_signin_2.png");
    Sprite* right = Sprite::createWithSpriteFrameName("google_signin_3.png");
    const float leftWidth = left ? left->getContentSize().width : 0.f;
    // Leaves 10 on either side of the caption beyond the left piece. A caption of 100 and a left
    // piece of 40 give a bar of 160, with the caption from 50 to 150.
    SRScaleBar* bar = SRScaleBar::create(left, middle, right, caption->getContentSize().width + 20.f + leftWidth);
    // Stands in as the node's size if no bar could be made.
    Size size = caption->getContentSize();
    if (bar) {
        // Opacity must cascade at every level, from node to bar to batch, for a fade on the button
        // to reach the pieces.
        bar->setCascadeOpacityEnabled(true);
        bar->GetBatch()->setCascadeOpacityEnabled(true);
        node->addChild(bar);
        size = bar->getContentSize();
    }
    caption->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    caption->setPosition(leftWidth + 10.f + caption->getContentSize().width / 2.f, size.height / 2.f);
    node->addChild(caption, 1);
    node->setContentSize(size);
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setCascadeOpacityEnabled(true);
    return node;
}

SRScale9Node* GUINodes::CreateSpeechBubble(float width, bool withTail, float height) {
    SRScale9Node* bubble =
        SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png", Size(width, height));
    if (bubble && withTail) AddTailToNode(bubble);
    return bubble;
}

void GUINodes::AddTailToNode(engine::Node* node) {
    Sprite* tail = Sprite::createWithSpriteFrameName("text_bubble_tail.png");
    if (!node || !tail) return;
    const Vec2& anchor = node->getAnchorPointInPoints();
    tail->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT);
    // With the anchor at zero and a height of 100, the tail's top right corner lies at (4, 65): it
    // sticks out to the left and overlaps the box by 4, which hides the seam.
    tail->setPosition(4.f - anchor.x, node->getContentSize().height - 35.f - anchor.y);
    node->addChild(tail);
}

// --- shared actions --------------------------------------------------------------------------------

engine::ActionInterval* GUINodes::CreateNotificationPulseAction() {
    // The scales are absolute, so this suits a node that rests at scale 1. One round takes 1.6 s
    // and the action does not end by itself.
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseSineInOut::create(engine::ScaleTo::create(0.8f, 1.2f)),
                                 engine::EaseSineInOut::create(engine::ScaleTo::create(0.8f, 1.f))));
}

engine::FiniteTimeAction* GUINodes::CreateGenericBoingAction(float delay, float s, float t) {
    return engine::Sequence::create(
        engine::DelayTime::create(delay), engine::ScaleTo::create(0.06f * t, 1.3f * s),
        engine::ScaleTo::create(0.1f * t, 0.86f * s), engine::ScaleTo::create(0.1f * t, 1.14f * s),
        engine::ScaleTo::create(0.1f * t, 0.92f * s), engine::ScaleTo::create(0.1f * t, 1.06f * s),
        engine::ScaleTo::create(0.1f * t, 0.96f * s), engine::ScaleTo::create(0.1f * t, 1.02f * s),
        engine::ScaleTo::create(0.1f * t, s));
}

// The factor a is the swing as a share of s: s = 2 and a = 0.1 pulse between 1.8 and 2.2.
engine::ActionInterval* GUINodes::CreatePulsatingAction(float s, float a, float p) {
    return PulsateScale::create((1.f - a) * s, (1.f + a) * s, p);
}

// For s = 1 the scales are 1.65, 0.6, 1.375 and 0.72, at 0.2 s each. It ends below s, so a node
// that should rest at s needs a further action.
engine::FiniteTimeAction* GUINodes::CreateLongerPulsatingAction(float s) {
    auto step = [](float scale) { return engine::EaseSineInOut::create(engine::ScaleTo::create(0.2f, scale)); };
    return engine::Sequence::create(step(1.1f * 1.5f * s), step(0.9f / 1.5f * s), step(1.1f * 1.25f * s),
                                    step(0.9f / 1.25f * s));
}

// The turns by 0 are pauses. A round of 0.32 s sums to no rotation, so the node keeps its own
// angle, but stopping midway can leave it up to 3 degrees off.
engine::ActionInterval* GUINodes::CreatePaparazzoShakingAction() {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateBy::create(0.08f, -3.f), engine::RotateBy::create(0.08f, 0.f),
                                 engine::RotateBy::create(0.08f, 3.f), engine::RotateBy::create(0.08f, 0.f)));
}

// Two equal beats take 0.32 s, as long as a round of the shaking action, so both stay in step when
// started together. The scales are absolute, so s must be the node's resting scale.
engine::ActionInterval* GUINodes::CreatePaparazzoScalingAction(float s) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.08f * s), engine::ScaleTo::create(0.08f, s),
                                 engine::ScaleTo::create(0.08f, 1.08f * s), engine::ScaleTo::create(0.08f, s)));
}
