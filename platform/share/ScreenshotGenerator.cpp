/*
 * Draws a node with added decorations into an off-screen texture, saves the picture and then
 * restores the node's place and visibility. TakeScreenshot works on the live node: it adopts the
 * extra nodes, hides others, centres the node in the picture, draws it and undoes these steps in
 * the end. The callback gets false once the nodes are hidden and true after the restore; a null
 * node returns before either. Decorations are placed against a picture centred in the window.
 */
#include "platform/share/ScreenshotGenerator.h"

#include <algorithm>
#include <climits>

#include "core/scene/SRScene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "kingdom/CoatOfArms.h"
#include "menus/TopBar.h"

namespace {
constexpr const char* kTag = "ScreenshotGenerator";
constexpr int kTopZ = INT_MAX;
constexpr float kCoatAboveBottom = 110.f;
constexpr float kCrestBelowTop = 120.f;
constexpr float kGlowToCoatWidth = 1.8953847f;

// The width of the coat's layers as drawn: the union of the visible ones.
float DrawnWidth(const CoatOfArms* coat) {
    bool any = false;
    engine::Rect area;
    for (engine::Sprite* layer : coat->GetLayerSprites()) {
        if (!layer || !layer->isVisible()) continue;
        // The first box replaces the default rectangle instead of being joined with it, so the
        // default's position cannot stretch the union.
        area = any ? area.unionWithRect(layer->getBoundingBox()) : layer->getBoundingBox();
        any = true;
    }
    return any ? area.size.width : coat->getContentSize().width;
}

// The crest drawn once into a transparent texture, whose sprite stands in for it.
engine::Sprite* RenderCrest() {
    engine::Sprite* crest = TopBar::CreateLevelCrestNode();
    if (!crest) return nullptr;
    const engine::Size size = crest->getContentSize();
    // The cast drops fractions, and the lower bound of 1 keeps an empty crest from asking for a
    // texture without pixels.
    engine::RenderTexture* texture = engine::RenderTexture::create(std::max(1, static_cast<int>(size.width)),
                                                                   std::max(1, static_cast<int>(size.height)));
    if (!texture) return nullptr;
    const engine::Vec2 anchor = crest->getAnchorPoint();
    // Puts the crest's lower left corner at the texture's origin. A crest of 100 by 80 with its
    // anchor at 0.5, 0.5 goes to 50, 40.
    crest->setPosition(anchor.x * size.width, anchor.y * size.height);
    texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    crest->visit();
    texture->end();
    engine::Sprite* sprite = texture->getSprite();
    // Leaving its parent drops the parent's reference, so the sprite is retained first. The
    // autorelease hands that reference to the pool, which means the caller has to add the sprite
    // to a parent soon or it is freed.
    sprite->retain();
    sprite->removeFromParentAndCleanup(false);
    sprite->autorelease();
    return sprite;
}

void ShiftX(engine::Node* node, float dx) {
    if (node) node->setPositionX(node->getPositionX() + dx);
}
}  // namespace

void ScreenshotGenerator::ChangeNodesParenting(engine::Node* parent, const std::vector<engine::Node*>& nodes,
                                               bool adopt) {
    if (!parent) return;
    for (engine::Node* node : nodes) {
        if (!node) continue;
        if (!adopt) {
            // A node that is not a child of `parent` is left alone.
            if (node->getParent() == parent) parent->removeChild(node, true);
            continue;
        }
        if (node->getParent() == parent) continue;
        if (node->getParent()) {
            // The old parent may hold the last reference; the retain keeps the node alive between
            // the two parents. Removing without cleanup lets its running actions survive the move.
            node->retain();
            node->removeFromParentAndCleanup(false);
            parent->addChild(node);
            node->release();
        } else {
            parent->addChild(node);
        }
    }
}

void ScreenshotGenerator::SetNodesVisibility(const std::vector<engine::Node*>& nodes, bool visible) {
    for (engine::Node* node : nodes)
        if (node) node->setVisible(visible);
}

void ScreenshotGenerator::TakeScreenshot(const std::string& fileName, engine::Size requestedSize, engine::Node* node,
                                         std::vector<engine::Node*> hide, std::vector<engine::Node*> extra,
                                         std::vector<engine::Node*> keep, const std::function<void(bool)>& callback,
                                         engine::Size mapSize, engine::Vec2 mapOrigin) {
    (void)requestedSize;  // every picture has the one size
    if (!node) return;
    const engine::Size picture = GetMaxScreenshotSize();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto* scene = dynamic_cast<SRScene*>(node);
    TopBar* topBar = scene ? scene->GetTopBar() : nullptr;
    // A node that is not an SRScene, or a scene without a top bar, adds no parts to hide.
    const std::vector<engine::Node*> topParts = topBar ? topBar->GetVisiblePartsOnly() : std::vector<engine::Node*>();

    // The decorations: the coat on its glow at the bottom, the crest at the top.
    std::vector<engine::Node*> decorations;
    if (CoatOfArms* coat = CoatOfArms::createUsingProfileData(false)) {
        // With a window 1000 high and a picture 600 high, the picture's bottom edge lies at 200
        // and the coat at 310.
        coat->setPosition(window.width / 2.f, window.height / 2.f - picture.height / 2.f + kCoatAboveBottom);
        coat->setLocalZOrder(kTopZ);
        const float width = DrawnWidth(coat);
        // Wide coats shrink and narrow ones grow, but by less than a full fit to 325. A width of
        // 325 gives 1, and 650 gives 0.3 + 0.4 = 0.7, drawn 455 wide.
        const float scale = width > 0.f ? 0.6f * 325.f / width + 0.4f : 1.f;
        coat->setScale(scale);
        extra.push_back(coat);
        decorations.push_back(coat);
        if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(kGlowFrame)) {
            const float own = glow->getContentSize().width;
            // Dividing by the glow's own width makes it about 1.9 times as wide as the scaled
            // coat, whatever the frame's size.
            if (own > 0.f) glow->setScale(kGlowToCoatWidth * width * scale / own);
            glow->setPosition(coat->getPosition());
            // One below the coat, so the glow is drawn behind it.
            glow->setLocalZOrder(kTopZ - 1);
            extra.push_back(glow);
            decorations.push_back(glow);
        }
    }
    if (engine::Sprite* crest = RenderCrest()) {
        crest->setLocalZOrder(kTopZ);
        crest->setPosition(window.width * 0.5f, window.height * 0.5f + picture.height * 0.5f - kCrestBelowTop);
        extra.push_back(crest);
        decorations.push_back(crest);
    }
    ChangeNodesParenting(node, extra, true);

    hide.insert(hide.end(), topParts.begin(), topParts.end());
    // Nodes that are already invisible must leave the list, because the restore makes everything
    // in it visible.
    hide.erase(std::remove_if(hide.begin(), hide.end(), [](engine::Node* n) { return !n || !n->isVisible(); }),
               hide.end());
    SetNodesVisibility(hide, false);
    if (callback) callback(false);

    engine::RenderTexture* texture =
        engine::RenderTexture::create(static_cast<int>(picture.width), static_cast<int>(picture.height));
    // Saved before the move, since the node is still the live one and gets these values back after
    // drawing.
    const engine::Vec2 position = node->getPosition();
    const engine::Vec2 anchor = node->getAnchorPoint();
    const engine::Size content = node->getContentSize();
    node->setPosition(picture.width / 2.f - content.width / 2.f, picture.height / 2.f - content.height / 2.f);

    // The visible map area fitted to the picture's width: its right edge first, else its left one.
    const float margin = std::max(0.f, (picture.width - content.width) / 2.f);
    // How far the map's right edge lies past the content's right edge. With picture 1000, content
    // 800, origin -50 and map width 880, the margin is 100 and this is 30, so the shift of 70
    // brings the right edge from 930 to 1000. With map width 1000 it is 150, and the left edge at
    // 50 shifts by -50 to 0.
    const float beyond = mapOrigin.x + mapSize.width - content.width;
    float shift = 0.f;
    if (margin > beyond) {
        shift = margin - beyond;
    } else if (margin > -mapOrigin.x) {
        shift = -(mapOrigin.x + margin);
    }
    // The decorations and the kept nodes stay where they are in the picture while the map moves.
    std::vector<engine::Node*> steady = decorations;
    for (engine::Node* kept : keep)
        if (kept) steady.push_back(kept);
    if (shift != 0.f) {
        ShiftX(node, shift);
        // These are moved inside the node by the opposite amount, which cancels the node's own
        // shift.
        for (engine::Node* moved : steady) ShiftX(moved, -shift);
    }

    if (texture) {
        node->setAnchorPoint(0.f, 0.f);
        texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
        node->visit();
        texture->end();
        engine::Director::getInstance()->renderImmediately();
        if (engine::Image* image = texture->newImage(true)) {
            if (!image->saveToFile(fileName, true))
                engine::log(kTag, engine::LogLevel::Error, "%s: the picture was not written", fileName.c_str());
            // The image was made for this call and is released whether or not the file was
            // written.
            image->release();
        }
    } else {
        engine::log(kTag, engine::LogLevel::Error, "%s: no render texture for the picture", fileName.c_str());
    }

    node->setPosition(position);
    node->setAnchorPoint(anchor);
    // Kept nodes are the caller's: they go back to where they stood.
    if (shift != 0.f)
        for (engine::Node* kept : keep) ShiftX(kept, shift);
    // The decorations go with the other extra nodes, so their shift needs no undoing.
    ChangeNodesParenting(node, extra, false);
    SetNodesVisibility(hide, true);
    // True marks the end of the work, not a written file; the failures above are only logged.
    if (callback) callback(true);
}
