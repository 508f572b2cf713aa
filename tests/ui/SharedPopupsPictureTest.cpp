// Pictures of the shared popups with their longest bundled texts, saved in the test-output folder;
// every text lies inside its panel, and the name entry's header sits where its layout puts it.

#include <gtest/gtest.h>

#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "profile/Profile.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/EnterKingdomNamePopup.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/MessagePopup.h"

namespace {

// Every label under `node` lies inside `box`, a rectangle in `root`'s space.
void ExpectLabelsInside(engine::Node* node, engine::Node* root, const engine::Rect& box, const std::string& what) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            const engine::Size size = label->getContentSize();
            const engine::Vec2 low = root->convertToNodeSpace(label->convertToWorldSpace(engine::Vec2(0.f, 0.f)));
            const engine::Vec2 high =
                root->convertToNodeSpace(label->convertToWorldSpace(engine::Vec2(size.width, size.height)));
            EXPECT_GE(low.x, box.origin.x - 0.5f) << what << ": " << label->getString();
            EXPECT_GE(low.y, box.origin.y - 0.5f) << what << ": " << label->getString();
            EXPECT_LE(high.x, box.origin.x + box.size.width + 0.5f) << what << ": " << label->getString();
            EXPECT_LE(high.y, box.origin.y + box.size.height + 0.5f) << what << ": " << label->getString();
        }
        ExpectLabelsInside(child, root, box, what);
    }
}

void Picture(SRPopup* popup, const std::string& name) {
    ASSERT_NE(popup, nullptr) << name;
    popup->setAnchorPoint(0.f, 0.f);
    popup->setPosition(20.f, 20.f);
    const engine::Size size = popup->getContentSize();
    ExpectLabelsInside(popup, popup, engine::Rect(0.f, 0.f, size.width, size.height), name);
    auto renderer =
        testsupport::screenshotNode(popup, static_cast<int>(size.width) + 40, static_cast<int>(size.height) + 40, name,
                                    engine::Color4B(40, 60, 40, 255));
    // The frame is drawn: its middle is not the canvas.
    EXPECT_NE(renderer->readPixel(20 + static_cast<int>(size.width / 2.f), 20 + static_cast<int>(size.height / 2.f)),
              engine::Color4B(40, 60, 40, 255))
        << name;
}

}  // namespace

TEST(SharedPopupsPicture, EachPopupWithItsLongestTexts) {
    scenetest::SceneFixture fixture;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/Animations_Village.plist");
    LocalisationManager::Create();
    Config::Create();
    Profile::Create();
    LocalisationManager* texts = LocalisationManager::GetInstance();
    SRScene* scene = fixture.scene();
    auto noop = [] {};

    Picture(LoadingPopup::create(scene, texts->GetValue("gpgs_login_wait"), false), "ui_popup_loading");
    Picture(LoadingPopup::create(scene, texts->GetValue("sq_waiting_for_server"), true), "ui_popup_loading_hourglass");
    Picture(MessagePopup::createAsUpdateGamePopup(scene, noop), "ui_popup_message_update");
    Picture(MessagePopup::createAsCloudTurnedOffPopup(scene, noop), "ui_popup_message_cloud_off");
    Picture(MessagePopup::createAsBarrierPopup(scene, noop), "ui_popup_message_barrier");
    Picture(MessagePopup::createAsFieldTutorial(scene, noop), "ui_popup_message_field_tutorial");
    Picture(ConfirmationPopup::create(scene, texts->GetValue("no_runes_h"), texts->GetValue("no_runes_t"), noop, noop,
                                      texts->GetValue("buy_button"), texts->GetValue("cancel_button")),
            "ui_popup_confirmation_runes");
    Picture(ConfirmationPopup::createPassBarrierConfirmation(scene, "Pass the barrier", "Open the road for runes?", 25,
                                                             noop, noop),
            "ui_popup_confirmation_barrier");
    Picture(ConfirmationPopup::createInvitationConfirmation(scene, false, noop, {}),
            "ui_popup_confirmation_invitation");
    Picture(ConfirmationPopup::createPictureShareConfirmation(scene, noop, noop), "ui_popup_confirmation_share");
    Picture(ConfirmationPopup::createInAppConfirmation(scene, "Thank you!", "Your runes are on their way.", true,
                                                       nullptr, noop, texts->GetValue("ok_button")),
            "ui_popup_confirmation_purchase");

    // The name entry's header may run over its row; its geometry is what the layout says.
    EnterKingdomNamePopup* name = EnterKingdomNamePopup::create(scene);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getContentSize(), engine::Size(402.f, 260.f));
    SRGUIBackground* panel = name->GetPanelBackground();
    EXPECT_EQ(panel->getPosition(), engine::Vec2(21.f, 21.f));
    SRScaleBar* top = panel->GetTopRow();
    EXPECT_EQ(name->GetHeaderLabel()->getPosition(),
              top->getPosition() + engine::Vec2(top->getContentSize().width / 2.f, top->getContentSize().height / 2.f));
    EXPECT_EQ(name->GetContinueButton()->getPosition(), engine::Vec2(180.f, 52.f));
    EXPECT_EQ(name->GetEditBox()->getPosition(), engine::Vec2(0.f, 100.f));
    name->setAnchorPoint(0.f, 0.f);
    name->setPosition(20.f, 20.f);
    testsupport::screenshotNode(name, 442, 300, "ui_popup_enter_kingdom_name", engine::Color4B(40, 60, 40, 255));

    Profile::Cleanup();
    Config::Cleanup();
    LocalisationManager::Cleanup();
}
