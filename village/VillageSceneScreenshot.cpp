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
#include "platform/ScreenshotGenerator.h"
#include "profile/Profile.h"
#include "ui/RibbonLabel.h"
#include "ui/ScrollLayer.h"
#include "ui/popups/SRPopup.h"
#include "village/EntityGraphicalRepresentation.h"
#include "village/MapSlotDefinition.h"
#include "village/VillageScene.h"

namespace {
// One below the label's z, the largest int, so that the kingdom name is drawn over its ribbon.
constexpr int kBannerZ = 2147483646;
constexpr int kLabelZ = 2147483647;
constexpr int kMapFingerTag = 310;
constexpr float kBannerLift = 85.f;
const engine::Vec2 kLabelOffset(49.f, -25.f);

// Accepts null, so the callers can pass bars and layers that may not exist at the moment.
void SetVisible(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}
}  // namespace

std::string VillageScene::PrepareSceneScreenshot() {
    // Null when no bottom bar exists; the entries taken from it in the list below are then null
    // too.
    BottomMenuBar* bottom = BottomMenuBar::spInstance;
    // The developer menu builds no node of its own: its entry stays empty.
    const std::vector<engine::Node*> hide = {static_cast<engine::Node*>(bottom),
                                             mpIconsMenu,
                                             getChildByTag(PNManager::GetNotificationTag()),
                                             nullptr,
                                             GetTopmostPopup(),
                                             mpMapSprite ? mpMapSprite->getChildByTag(kMapFingerTag) : nullptr,
                                             bottom ? bottom->GetShareAnimationNode() : nullptr};
    // Read before the picture is taken, because the lambda below switches the overlay itself. An
    // overlay that was not showing is left alone, so none appears on the map afterwards.
    const bool overlay = IsShadowOverlayVisible();
    // Works in both directions: false hides the building marks and the overlay, true brings them
    // back.
    auto restore = [this, overlay](bool shown) {
        if (shown) {
            ShowExclamationMarks();
        } else {
            SetBuildingMarksVisible(false);
        }
        if (overlay) SetShadowOverlayVisible(shown);
    };

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size picture = ScreenshotGenerator::GetMaxScreenshotSize();
    engine::AnimationNode* banner =
        engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(KingdomLabel::kBannerFile));
    RibbonLabel* label = RibbonLabel::create(619.f, 103.f);
    // The ribbon needs both nodes. If either is missing, the picture is still taken, without the
    // kingdom name.
    if (banner && label) {
        banner->setAnchorPoint(0.5f, 0.5f);
        // Puts the banner's centre 85 below the top edge of a picture centred in the window. With
        // a 1024 x 768 window and a picture 1000 high, that is (512, 384 + 500 - 85) = (512, 799).
        banner->setPosition(window.width * 0.5f, window.height * 0.5f + picture.height * 0.5f - kBannerLift);
        banner->playSectionAndRemove("01");
        addChild(banner, kBannerZ);
        label->setPosition(0.f, 0.f);
        label->setAnchorPoint(0.5f, 0.5f);
        label->setColor(engine::Color3B::WHITE);
        label->enableShadow(engine::Color4B(218, 103, 16, 255));
        const Profile* profile = Profile::GetInstance();
        label->setText(profile ? profile->GetKingdomName() : std::string(), kFontConfigBold65);
        // Shaped once on the ribbon at 0.5 s, then frozen while the picture is taken.
        auto frozen = std::make_shared<bool>(false);
        // The listener keeps its own copy of the captures, so the flag is shared through a
        // pointer: setting it further down also reaches the copy stored in the banner.
        banner->setPartDrawListener(
            KingdomLabel::kBannerImage,
            [label, frozen](const std::string&, const std::vector<engine::AnimationPartPlacement>& placements) {
                if (!*frozen) KingdomLabel::LayRibbonOnBanner(label, placements);
            });
        // Moves the animation to 0.5 s; the visit after it, which has no renderer, walks the parts
        // so that the listener lays out the label.
        banner->update(0.5f);
        banner->visit(nullptr, engine::AffineTransform::IDENTITY, true);
        // Follows the visit, so this is the position that counts for the picture. A banner at
        // (512, 799) puts the label at (561, 774).
        label->setPosition(banner->getPosition() + kLabelOffset);
        addChild(label, kLabelZ);
        const engine::Size size = label->getContentSize();
        // The label is drawn once into a texture that is then dropped. The lower limit of 1 keeps
        // the texture size valid when the label has no width or height.
        if (engine::RenderTexture* scratch = engine::RenderTexture::create(
                std::max(1, static_cast<int>(size.width)), std::max(1, static_cast<int>(size.height)))) {
            scratch->beginWithClear(0.f, 0.f, 0.f, 0.f);
            label->visit(scratch->getRenderer(),
                         engine::AffineTransform::translation(label->getAnchorPoint().x * size.width,
                                                              label->getAnchorPoint().y * size.height),
                         true);
            scratch->end();
        }
        *frozen = true;
    }

    engine::Node* map = mpScrollLayer ? mpScrollLayer->getContent() : nullptr;
    const engine::Size mapSize = map ? map->getContentSize() : window;
    engine::Vec2 corner;
    if (map && map->getParent()) {
        // The map's position is in its parent's space, so the parent converts it. Taking off half
        // the size turns the centre into the lower left corner: a 2000 x 1500 map centred at (512,
        // 384) gives (-488, -366).
        corner = map->getParent()->convertToWorldSpace(map->getPosition()) -
                 engine::Vec2(mapSize.width * 0.5f, mapSize.height * 0.5f);
    }
    ScreenshotGenerator::TakeScreenshot(kScreenshotFile, {1000.f, 1000.f}, this, hide, {}, {label, banner}, restore,
                                        picture, corner);
    if (banner) {
        // The listener holds a raw pointer to the label, so it goes before the label is taken off
        // the scene.
        banner->removePartDrawListener(KingdomLabel::kBannerImage);
        banner->removeFromParent();
    }
    // Tested apart from the banner, since one of the two can exist without the other.
    if (label) label->removeFromParent();
    return kScreenshotFile;
}

engine::Sprite* VillageScene::RenderSceneToSprite() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::RenderTexture* texture = engine::RenderTexture::create(std::max(1, static_cast<int>(window.width)),
                                                                   std::max(1, static_cast<int>(window.height)));
    if (!texture) return nullptr;
    texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // Only the map sprite and its children are drawn, which leaves the bars and popups out.
    // Without a map the sprite comes back fully transparent.
    if (mpMapSprite) {
        engine::Node* parent = mpMapSprite->getParent();
        // Visiting the sprite directly skips its parents, so their transform is passed in; the map
        // then lands in the texture where it stands on screen, with its current scroll and zoom.
        mpMapSprite->visit(engine::Director::getInstance()->getRenderer(),
                           parent ? parent->nodeToWorldTransform() : engine::AffineTransform::IDENTITY, true);
    }
    texture->end();
    engine::Sprite* sprite = texture->getSprite();
    // The sprite is a child of the render texture. The retain keeps it alive while it is detached
    // and the autorelease balances that, so a caller that wants to keep it must retain it or add
    // it to a node.
    sprite->retain();
    sprite->removeFromParentAndCleanup(false);
    sprite->autorelease();
    return sprite;
}

void VillageScene::DebugHideUI() {
    SetVisible(BottomMenuBar::spInstance, false);
    SetVisible(GetTopBar(), false);
    SetVisible(mpIconsMenu, false);
    SetVisible(mpTradeOfferLayer, false);
    SetVisible(mpMarkersLayer, false);
    SetBuildingMarksVisible(false);
}

void VillageScene::DebugShowUI() {
    // No earlier visibility is remembered: each node is shown, even one that was already hidden
    // before DebugHideUI ran.
    SetVisible(BottomMenuBar::spInstance, true);
    SetVisible(GetTopBar(), true);
    SetVisible(mpIconsMenu, true);
    SetVisible(mpTradeOfferLayer, true);
    SetVisible(mpMarkersLayer, true);
    ShowExclamationMarks();
}
