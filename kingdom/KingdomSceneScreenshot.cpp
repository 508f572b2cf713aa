// The kingdom's picture for sharing: the map without its HUD and hints, with the name banner.

#include <algorithm>
#include <memory>

#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/RenderTexture.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandVillage.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "notifications/PNManager.h"
#include "platform/ScreenshotGenerator.h"
#include "profile/Profile.h"
#include "ui/RibbonLabel.h"
#include "ui/popups/SRPopup.h"

namespace {

constexpr int kBannerZ = 2147483646;
constexpr int kLabelZ = 2147483647;
constexpr float kBannerLift = 85.f;
const engine::Vec2 kLabelOffset(49.f, -25.f);

}  // namespace

std::string KingdomScene::PrepareSceneScreenshot() {
    BottomMenuBar* bottom = GetBottomMenuBar();
    LandLayer* layer = mpLandLayer;
    SRPopup* popup = GetTopmostPopup();
    // The developer menu is not part of this build: its entry stays empty.
    const std::vector<engine::Node*> hide = {reinterpret_cast<engine::Node*>(bottom),
                                             reinterpret_cast<engine::Node*>(GetTopBar()),
                                             getChildByTag(PNManager::GetNotificationTag()),
                                             nullptr,
                                             popup,
                                             layer ? reinterpret_cast<engine::Node*>(layer->mpKingdomLabel) : nullptr,
                                             bottom ? bottom->GetShareAnimationNode() : nullptr};

    const bool overlay = IsShadowOverlayVisible();
    const std::vector<LandVillage*> marked =
        layer ? layer->GetAllLandVillagesWithActiveMarks() : std::vector<LandVillage*>();
    const bool castleMark = layer && layer->IsCastleExclamationMarkVisible();
    const bool pulsating = layer && layer->IsCaravanPulsating();
    const bool arrow = layer && layer->IsCaravanArrowVisible();
    auto restore = [this, layer, overlay, marked, castleMark, pulsating, arrow](bool shown) {
        if (overlay) SetShadowOverlayVisible(shown);
        for (LandVillage* village : marked) {
            if (shown) {
                village->ShowMark();
            } else {
                village->HideMark();
            }
        }
        if (!layer) return;
        if (castleMark) {
            if (shown) {
                layer->showCastleExclamationMark();
            } else {
                layer->hideCastleExclamationMark();
            }
        }
        if (pulsating) layer->SetCaravanPulsating(shown);
        if (arrow) layer->SetCaravanArrowVisible(shown);
    };

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size picture = ScreenshotGenerator::GetMaxScreenshotSize();
    engine::AnimationNode* banner =
        engine::AnimationNode::create(engine::FileUtils::getInstance()->fullPathForFilename(KingdomLabel::kBannerFile));
    RibbonLabel* label = RibbonLabel::create(619.f, 103.f);
    if (banner && label) {
        banner->setAnchorPoint(0.5f, 0.5f);
        banner->setPosition(window.width * 0.5f, window.height * 0.5f + (picture.height * 0.5f - kBannerLift));
        banner->playSectionAndRemove("01");
        addChild(banner, kBannerZ);

        label->setPosition(0.f, 0.f);
        label->setAnchorPoint(0.5f, 0.5f);
        label->setColor(engine::Color3B::WHITE);
        label->enableShadow(engine::Color4B(218, 103, 16, 255));
        const Profile* profile = Profile::GetInstance();
        label->setText(profile ? profile->GetKingdomName() : std::string(), kFontConfigBold65);
        // Posed once on the banner at 0.5 s, then frozen while the picture is taken.
        auto frozen = std::make_shared<bool>(false);
        banner->setPartDrawListener(
            KingdomLabel::kBannerImage,
            [label, frozen](const std::string&, const std::vector<engine::AnimationPartPlacement>& placements) {
                if (!*frozen) KingdomLabel::LayRibbonOnBanner(label, placements);
            });
        banner->update(0.5f);
        banner->visit(nullptr, engine::AffineTransform::IDENTITY, true);
        label->setPosition(banner->getPosition() + kLabelOffset);
        addChild(label, kLabelZ);
        const engine::Size size = label->getContentSize();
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
    const engine::Vec2 world =
        layer && layer->getParent() ? layer->getParent()->convertToWorldSpace(layer->getPosition()) : engine::Vec2();
    ScreenshotGenerator::TakeScreenshot(kScreenshotFile, {1000.f, 1000.f}, this, hide, {},
                                        {label, reinterpret_cast<engine::Node*>(banner)}, restore, picture, world);
    if (banner) {
        banner->removePartDrawListener(KingdomLabel::kBannerImage);
        banner->removeFromParent();
    }
    if (label) label->removeFromParent();
    return kScreenshotFile;
}
