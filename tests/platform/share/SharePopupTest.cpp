// The share popup: its title in the panel's top row, one button per available target in a row
// centred by the first button's width, and the result popup a button's share ends with, which
// closes the share popup too after a success.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/JniEnvironment.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/JavaHost.h"
#include "harness/Screenshot.h"
#include "kingdom/KingdomScene.h"
#include "notifications/PNManager.h"
#include "platform/share/AndroidShareManager.h"
#include "platform/share/SharePopup.h"
#include "tests/core/SceneTestSupport.h"
#include "tests/core/TimeTestSupport.h"
#include "tests/kingdom/CoatTestSupport.h"
#include "tests/platform/ShareSheetSupport.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/ConfirmationPopup.h"

using testsupport::JavaHost;

namespace {

// Opens the real popup over a scene and presses its targets through their ShareVia methods.
// Outcomes are read from the scene's popup stack, where the result popup and the share popup can
// both stand.
class SharePopupTest : public kingdomtest::CoatTest {
protected:
    void SetUp() override {
        CoatTest::SetUp();
        PNManager::Create();
        if (!Settings::GetInstance()) Settings::Create();
        sharetest::AttachShareSheet();
    }
    // The scene is released and replaced while the share sheet and PNManager still exist. The step
    // of zero time lets the change of scene take place before they go.
    void TearDown() override {
        mpScene = nullptr;
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        sharetest::DetachShareSheet();
        PNManager::Cleanup();
        CoatTest::TearDown();
    }
    // mpScene holds a reference, so tests can keep the raw pointer until the next Run or TearDown.
    SRScene* Run(SRScene* scene) {
        mpScene = scene;
        harness.runScene(scene);
        harness.runFor(1.f);
        return scene;
    }
    /// The popup pushed on the scene's stack at the window's centre, as a caller adds it.
    SharePopup* Open(SRScene* scene, SharePopupType type) {
        SharePopup* popup = SharePopup::create(scene, type);
        if (!popup) return nullptr;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // With the anchor in the popup's middle, half the window's size puts its centre on the
        // window's centre.
        popup->setAnchorPoint(0.5f, 0.5f);
        popup->setPosition(win.width / 2.f, win.height / 2.f);
        scenetest::PushShown(scene, popup);
        // Gives the popup time to open before a test measures it or presses a button.
        harness.runFor(0.3f);
        return popup;
    }
    // Compares frame objects, not names: the cache hands out one object per name, so equal
    // pointers mean the same picture. The null check comes first, because a button without a frame
    // would otherwise match a name the cache does not know.
    static bool Shows(engine::MenuItemSprite* button, const std::string& frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(button->getNormalImage());
        return sprite && sprite->getSpriteFrame() &&
               sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    timetest::ManagedTime time;
    engine::RefPtr<SRScene> mpScene;
};

TEST_F(SharePopupTest, ButtonsStandOnlyForAvailableTargetsInARowCentredByTheFirstWidth) {
    // The name labels the failure trace and the screenshot. The frames are listed in the order in
    // which the buttons must stand, from left to right.
    struct Case {
        const char* name;
        bool vm;
        SharePopupType type;
        const char* title;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"share_popup",
         true,
         kSharePopupTypeKingdom,
         "Share your kingdom",
         {"facebook_btn.png", "twitter_btn.png", "instagram_btn.png"}},
        // Without the social network (no VM) its button is left out.
        {"share_popup_without_facebook",
         false,
         kSharePopupTypeScene,
         "Share your village",
         {"twitter_btn.png", "instagram_btn.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The VM has to be gone before Open, since the popup makes its buttons for the targets it
        // finds available.
        if (!c.vm) engine::JniEnvironment::SetJavaVM(nullptr);
        SRScene* scene = Run(scenetest::TestScene::create(kSceneTypeKingdom));
        SharePopup* popup = Open(scene, c.type);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetSharePopupType(), c.type);
        // Zero means that no target has been chosen yet.
        EXPECT_EQ(popup->GetChosenTarget(), 0);
        ASSERT_NE(popup->GetTitleLabel(), nullptr);
        EXPECT_EQ(popup->GetTitleLabel()->getString(), c.title);
        EXPECT_EQ(popup->GetTitleLabel()->getColor(), engine::Color3B(243, 231, 217));
        EXPECT_TRUE(dynamic_cast<SRScaleBar*>(popup->GetTitleLabel()->getParent())) << "in the panel's top row";
        const engine::Size size = popup->getContentSize();
        // The panel grows with its title but never gets narrower than 440. A title 300 wide gives
        // 364, so 440 holds, while one 400 wide gives 464.
        EXPECT_EQ(size.width, std::max(popup->GetTitleLabel()->getContentSize().width + 64.f, 440.f));
        EXPECT_EQ(size.height, 214.f);

        const std::vector<engine::MenuItemSprite*>& buttons = popup->GetTargetButtons();
        ASSERT_EQ(buttons.size(), c.frames.size());
        const float n = static_cast<float>(buttons.size());
        const float b = buttons.front()->getContentSize().width;
        // The row is n buttons of the first one's width with gaps of 32, centred in the panel.
        // With three buttons 100 wide in a panel of 440, the row takes 364, x0 is 38, and the
        // buttons stand at 38, 170 and 302.
        const float x0 = (size.width - (n * b + (n - 1.f) * 32.f)) / 2.f;
        for (size_t k = 0; k < buttons.size(); ++k) {
            EXPECT_TRUE(Shows(buttons[k], c.frames[k])) << c.frames[k];
            const float h = buttons[k]->getContentSize().height;
            EXPECT_FLOAT_EQ(buttons[k]->getPositionX(), x0 + static_cast<float>(k) * (b + 32.f));
            // A third of the free height lies below the button, so the row sits under the panel's
            // middle and leaves room for the title. A button 100 high stands at 37.62.
            EXPECT_FLOAT_EQ(buttons[k]->getPositionY(), (214.f - h) * 0.33f);
        }

        auto shot = testsupport::screenshotRunningScene(c.name);
        for (size_t k = 0; k < buttons.size(); ++k) {
            // The frame check above shows which picture a button holds, and this one shows that it
            // is really drawn. The sample point is halfway across the button and a third of the
            // way up, converted from the button's own coordinates to the screen's.
            const engine::Vec2 centre = buttons[k]->convertToWorldSpace(
                engine::Vec2(buttons[k]->getContentSize().width / 2.f, buttons[k]->getContentSize().height / 3.f));
            EXPECT_TRUE(testsupport::showsFrame(shot->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)),
                                                c.frames[k], 30))
                << c.frames[k];
        }
        // The title's middle, on the top row.
        const engine::Vec2 title = popup->GetTitleLabel()->convertToWorldSpace(
            engine::Vec2(0.f, popup->GetTitleLabel()->getContentSize().height / 2.f));
        // The title's middle must lie above height 154 in the panel, that is, within its top 60
        // units.
        EXPECT_GT(title.y, popup->convertToWorldSpace(engine::Vec2(0.f, 214.f - 60.f)).y);
        // Takes this case's scene and popup down before the VM returns and the next case builds
        // its own.
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
        if (!c.vm) {
            ASSERT_TRUE(JavaHost::Attach());
        }
    }
}

TEST_F(SharePopupTest, AFailedShareShowsTheFailureAndLeavesThePopupOpen) {
    // A scene without a picture: the share ends at once with false.
    SRScene* scene = Run(scenetest::TestScene::create(kSceneTypeKingdom));
    SharePopup* popup = Open(scene, kSharePopupTypeScene);
    ASSERT_NE(popup, nullptr);
    popup->ShareViaTwitter();
    EXPECT_EQ(popup->GetChosenTarget(), kShareTargetTwitter);
    // The share has already failed by now. The time is for the result popup to come up on the
    // stack.
    harness.runFor(0.5f);
    auto* result = dynamic_cast<ConfirmationPopup*>(scene->GetPopupFromStack(kSRPopupTypeConfirmation));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetTitleLabel()->getString(), "Not shared");
    result->GetYesButton()->activate();
    harness.runFor(0.5f);
    EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypeConfirmation), nullptr);
    // Compares with the pointer from Open, so a share popup closed and opened anew would not pass.
    EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypeShare), popup) << "the player may try another target";
}

TEST_F(SharePopupTest, ASuccessfulShareShowsTheSuccessAndItsCloseTakesTheSharePopupToo) {
    save()->setSpotState(1, 8);
    SRScene* scene = Run(KingdomScene::create());
    ASSERT_NE(scene, nullptr);
    SharePopup* popup = Open(scene, kSharePopupTypeKingdom);
    ASSERT_NE(popup, nullptr);
    popup->ShareViaInstagram();
    EXPECT_EQ(popup->GetChosenTarget(), kShareTargetInstagram);
    // The host answers outside the game's frames, so the test first waits for the answer and then
    // runs the scene, which delivers it and brings up the result popup.
    ASSERT_TRUE(JavaHost::AwaitAnswers());
    harness.runFor(0.5f);
    auto* result = dynamic_cast<ConfirmationPopup*>(scene->GetPopupFromStack(kSRPopupTypeConfirmation));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetTitleLabel()->getString(), "Shared!");
    testsupport::screenshotRunningScene("share_popup_success");
    // Closing the success popup closes the share popup as well, so from here on the test asks only
    // the scene and no longer uses the popup pointer.
    result->GetYesButton()->activate();
    harness.runFor(0.5f);
    EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypeConfirmation), nullptr);
    EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypeShare), nullptr);
}

TEST_F(SharePopupTest, AnAnswerAfterThePopupWentTouchesNothing) {
    // Without this the host could answer while the popup is still open, and the test would miss
    // the case it is about.
    JavaHost::SetAnswer("share.result", "never");
    save()->setSpotState(1, 8);
    SRScene* scene = Run(KingdomScene::create());
    ASSERT_NE(scene, nullptr);
    SharePopup* popup = Open(scene, kSharePopupTypeKingdom);
    ASSERT_NE(popup, nullptr);
    popup->ShareViaFacebook();
    // Removes the popup while its share is still waiting in the bridge. The assertion below makes
    // sure it has really gone before the answer comes.
    scene->TryToDestroyPopup(kSRPopupTypeShare);
    harness.runFor(0.5f);
    ASSERT_EQ(scene->GetPopupFromStack(kSRPopupTypeShare), nullptr);
    // The answer is a success, which would bring up the result popup if the share popup were still
    // there. It has to pass without reaching for the destroyed popup.
    ASSERT_TRUE(engine::JniEnvironment::CallStaticVoidMethod("org/hostlayer/ShareAppLifecycleListener", "shareCallback",
                                                             "(Z)V", {true}));
    harness.runFor(0.5f);
    EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypeConfirmation), nullptr) << "no result for a popup gone";
}

}  // namespace
