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
#include "platform/share/ScreenshotGenerator.h"
#include "profile/Profile.h"
#include "ui/RibbonLabel.h"
#include "ui/popups/SRPopup.h"

// Collects what to hide, notes which marks are showing, adds a temporary name banner, takes the
// picture and removes the banner again. The live label is in the hide list, so the name appears
// once, on the temporary banner. Entries of that list can be null, for instance when a bar or the
// land layer is absent.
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

    // These states are read before anything is hidden, because restore needs to know what was
    // showing at the start.
    const bool overlay = IsShadowOverlayVisible();
    const std::vector<LandVillage*> marked =
        layer ? layer->GetAllLandVillagesWithActiveMarks() : std::vector<LandVillage*>();
    const bool castleMark = layer && layer->IsCastleExclamationMarkVisible();
    const bool pulsating = layer && layer->IsCaravanPulsating();
    const bool arrow = layer && layer->IsCaravanArrowVisible();
    // Called with false it hides the marks, with true it shows them again, in both cases touching
    // only those that were on. If two villages had marks, just those two get theirs back; an arrow
    // that was off stays off. The states are captured by value, so hiding does not alter them.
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

    // One size serves both the banner and the picture, so the banner's distance is measured from
    // the top edge of the picture really taken.
    const engine::Size picture = ScreenshotGenerator::GetMaxScreenshotSize();
    engine::AnimationNode* banner = nullptr;
    RibbonLabel* label = nullptr;
    KingdomLabel::AddScreenshotRibbon(this, picture.height, banner, label);
    // A node's position is given in its parent's space, so the parent does the conversion. Without
    // a layer or parent a default vector is used.
    const engine::Vec2 world =
        layer && layer->getParent() ? layer->getParent()->convertToWorldSpace(layer->getPosition()) : engine::Vec2();
    ScreenshotGenerator::TakeScreenshot(kScreenshotFile, {1000.f, 1000.f}, this, hide, {},
                                        {label, reinterpret_cast<engine::Node*>(banner)}, restore, picture, world);
    // Follows the picture, which needs both nodes in the scene; null pointers from a failed
    // creation are accepted.
    KingdomLabel::RemoveScreenshotRibbon(banner, label);
    return kScreenshotFile;
}
