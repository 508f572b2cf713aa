// The village's pictures: the map for sharing under the kingdom-name ribbon, the frozen map of a
// halt, and the developer's switch that hides and shows the interface.

#include <algorithm>
#include <memory>

#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "kingdom/KingdomLabel.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "platform/share/ScreenshotGenerator.h"
#include "profile/Profile.h"
#include "ui/RibbonLabel.h"
#include "ui/ScrollLayer.h"
#include "ui/popups/SRPopup.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/paths/WalkerLaborOffice.h"
#include "village/scene/VillageScene.h"

namespace {
constexpr int kMapFingerTag = 310;

// Accepts null, so the callers can hand over members and singletons without checking each one
// first.
void SetVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
}  // namespace

// Gathers what must stay out of the picture, puts the ribbon on the scene, has ScreenshotGenerator
// write the file and takes the ribbon off again. The returned name is the constant handed to the
// generator; the call gives no sign of success or failure.
std::string VillageScene::PrepareSceneScreenshot() {
    // The bar can be null, which is why its share animation node is asked for conditionally below.
    // The list of nodes to hide therefore carries null entries, one of them fixed, and its reader
    // has to accept them.
    BottomMenuBar* bottom = BottomMenuBar::spInstance;
    // The developer menu builds no node of its own: its entry stays empty.
    const std::vector<engine::Node*> hide = {static_cast<engine::Node*>(bottom),
                                             mpIconsMenu,
                                             getChildByTag(PNManager::GetNotificationTag()),
                                             nullptr,
                                             GetTopmostPopup(),
                                             mpMapSprite ? mpMapSprite->getChildByTag(kMapFingerTag) : nullptr,
                                             bottom ? bottom->GetShareAnimationNode() : nullptr};
    // Read before the shot, so that the lambda touches the overlay only if it was up. An overlay
    // that was hidden at this moment is not switched on by restoring.
    const bool overlay = IsShadowOverlayVisible();
    // With false this takes off the building marks, the challenge bubble and the overlay; with
    // true it brings them back. The overlay state is captured by value and so stays the one from
    // before the shot.
    auto restore = [this, overlay](bool shown) {
        if (shown) {
            ShowExclamationMarks();
        } else {
            SetBuildingMarksVisible(false);
        }
        if (mpWalkerLaborOffice) mpWalkerLaborOffice->setChallengeBubbleVisible(shown);
        if (overlay) SetShadowOverlayVisible(shown);
    };

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size picture = ScreenshotGenerator::GetMaxScreenshotSize();
    engine::AnimationNode* banner = nullptr;
    RibbonLabel* label = nullptr;
    // Has to come before TakeScreenshot: banner and label start as null and are read from these
    // variables when the argument list is built.
    KingdomLabel::AddScreenshotRibbon(this, picture.height, banner, label);

    engine::Node* map = mpScrollLayer ? mpScrollLayer->getContent() : nullptr;
    const engine::Size mapSize = map ? map->getContentSize() : window;
    // Stays at the origin unless the map has a parent. Otherwise the map's position is taken as
    // its middle and half the size is subtracted: a 2000 by 1500 map whose position is (500, 400)
    // in world space gives (-500, -350).
    engine::Vec2 corner;
    if (map && map->getParent()) {
        corner = map->getParent()->convertToWorldSpace(map->getPosition()) -
                 engine::Vec2(mapSize.width * 0.5f, mapSize.height * 0.5f);
    }
    ScreenshotGenerator::TakeScreenshot(kScreenshotFile, {1000.f, 1000.f}, this, hide, {}, {label, banner}, restore,
                                        picture, corner);
    KingdomLabel::RemoveScreenshotRibbon(banner, label);
    return kScreenshotFile;
}

// Draws just the map sprite, without the interface, into a texture the size of the window. The
// result is null if no texture can be made, and wholly transparent if there is no map. The sprite
// is autoreleased, so a caller that wants to keep it must retain it or add it to a node.
engine::Sprite* VillageScene::RenderSceneToSprite() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The cast cuts off fractions, so a window size below one would give a zero-sized texture; the
    // lower limit of 1 prevents that.
    engine::RenderTexture* texture = engine::RenderTexture::create(std::max(1, static_cast<int>(window.width)),
                                                                   std::max(1, static_cast<int>(window.height)));
    if (!texture) return nullptr;
    texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    if (mpMapSprite) {
        engine::Node* parent = mpMapSprite->getParent();
        // The parent's world transform keeps the map where it is on screen, scrolled and scaled as
        // the player sees it. Without a parent, the map's own transform is enough.
        mpMapSprite->visit(engine::Director::getInstance()->getRenderer(),
                           parent ? parent->nodeToWorldTransform() : engine::AffineTransform::IDENTITY, true);
    }
    texture->end();
    engine::Sprite* sprite = texture->getSprite();
    // The texture holds the sprite as its child, and removing it gives up that reference. The
    // retain keeps the sprite alive through the removal, and the autorelease balances it
    // afterwards.
    sprite->retain();
    sprite->removeFromParentAndCleanup(false);
    sprite->autorelease();
    return sprite;
}

// Keep this list in step with DebugShowUI: a node hidden here but missing there would stay hidden.
void VillageScene::DebugHideUI() {
    SetVisible(BottomMenuBar::spInstance, false);
    SetVisible(GetTopBar(), false);
    SetVisible(mpIconsMenu, false);
    SetVisible(mpTradeOfferLayer, false);
    SetVisible(mpMarkersLayer, false);
    SetBuildingMarksVisible(false);
}

// Switches everything on without regard to what was visible before DebugHideUI. The building marks
// come back through ShowExclamationMarks, the same way the screenshot restores them.
void VillageScene::DebugShowUI() {
    SetVisible(BottomMenuBar::spInstance, true);
    SetVisible(GetTopBar(), true);
    SetVisible(mpIconsMenu, true);
    SetVisible(mpTradeOfferLayer, true);
    SetVisible(mpMarkersLayer, true);
    ShowExclamationMarks();
}
