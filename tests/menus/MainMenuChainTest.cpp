// The title scene's start-up chain: the loading popup first, the save step on the first popup
// that opens, the remaining steps, and the menu only once the loading popup itself has closed.

#include <fstream>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "harness/LogCapture.h"
#include "menus/MenuTestSupport.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/MessagePopup.h"

namespace {

using menutest::MenuTest;

// Any popup but the loading one.
class OtherPopup : public SRPopup {
public:
    // Takes the confirmation type, so it can never pass for the loading popup. The tests only send
    // it along with events and do not add it to the scene's stack.
    explicit OtherPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeConfirmation) {}
    void SetInputEnabled(bool) override {}
};

// The tests launch the title scene without loading a profile, then follow the chain through the
// static flags of Loading, the popup stack and the menu animation. Some let the real loading popup
// drive the steps by running frames; others send the opened or closed event themselves to show
// which popup the scene reacts to.
class MainMenuChainTest : public MenuTest {
protected:
    // The animation has no current section until the menu is shown, so an empty name means that it
    // is still hidden.
    static bool MenuShown(MainMenuScene* menu) { return !menu->GetMenuAnimation()->getCurrentSectionName().empty(); }
    static void SendPopupEvent(VRNEventType type, SRPopup* popup) {
        sendEvent(new VRNEvent("test popup event", type, new VRNEventData<SRPopup*>(popup)));
    }
    MainMenuScene* Launch() {
        MainMenuScene* menu = MainMenuScene::create(true);
        // A non-fatal check, because the fatal ones return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_NE(menu, nullptr);
        mHarness->runScene(menu);
        return menu;
    }
};

TEST_F(MainMenuChainTest, LoadingPopupThenTheStepsThenTheMenuAndAgainAfterATeardown) {
    // The second round passes its first checks only if the teardown at the end of the first has
    // reset the flags as well as the profile.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        MainMenuScene* menu = Launch();
        EXPECT_NE(dynamic_cast<LoadingPopup*>(menu->GetTopmostPopup()), nullptr);
        EXPECT_FALSE(Loading::sbSaveInitialized) << "the steps wait for a popup to open";
        EXPECT_FALSE(MenuShown(menu));

        mHarness->runFor(0.25f);
        EXPECT_TRUE(Loading::sbSaveInitialized);
        EXPECT_TRUE(Loading::sbDynamicConfigInitialized);
        EXPECT_TRUE(Loading::sbNotificationsInitialized);
        EXPECT_NE(Profile::GetInstance(), nullptr);
        mHarness->runFor(0.2f);
        EXPECT_FALSE(menu->HasAnyActivePopups()) << "the last step closed the loading popup";
        EXPECT_TRUE(MenuShown(menu));
        EXPECT_EQ(menu->GetMenuAnimation()->getCurrentSectionName(), "01") << "a fresh profile";

        // A storage switch: the dynamic teardown, then the chain from the start on a new menu.
        Loading::CleanupAllDynamics();
        EXPECT_EQ(Profile::GetInstance(), nullptr);
    }
}

TEST_F(MainMenuChainTest, TheFirstPopupOpenedStartsTheSaveStepWhicheverItIs) {
    MainMenuScene* menu = Launch();
    OtherPopup other(menu);
    SendPopupEvent(kVRNEventPopupOpened, &other);
    // No frame runs between the event and this check, so the steps must have run inside the
    // sending of the event.
    EXPECT_TRUE(Loading::sbSaveInitialized) << "not only the loading popup's opening";
    EXPECT_TRUE(Loading::sbDynamicConfigInitialized);
    // Capture starts after the first event, so the log line of the real save step is not in it.
    testsupport::LogCapture log;
    SendPopupEvent(kVRNEventPopupOpened, &other);
    EXPECT_FALSE(log.contains("Loading::InitializeSave")) << "one-shot";
}

TEST_F(MainMenuChainTest, OnlyTheLoadingPopupsCloseShowsTheMenu) {
    MainMenuScene* menu = Launch();
    // Until the steps have run and asked the loading popup to close.
    while (!Loading::sbDynamicConfigInitialized) mHarness->step();
    OtherPopup other(menu);
    // Sent while the loading popup is still closing: the steps are done, so only the identity of
    // the closed popup holds the menu back.
    SendPopupEvent(kVRNEventPopupClosed, &other);
    EXPECT_FALSE(MenuShown(menu));
    mHarness->runFor(0.3f);
    EXPECT_TRUE(MenuShown(menu));
}

TEST_F(MainMenuChainTest, ASaveOfANewerGameStopsAtTheUpdateMessageOverTheLoadingPopup) {
    {
        std::ofstream out(CloudSaveManager::getLocalSavePath(), std::ios::binary);
        // One above the version this build writes, stored in a single byte followed by three
        // zeros: a current version of 12 would give 13.
        const uint32_t newer = static_cast<uint32_t>(CloudSaveManager::GetCurrentVRNFileVersion()) + 1;
        const char header[8] = {'v', 'r', 'n', static_cast<char>(newer), 0, 0, 0, '$'};
        out.write(header, sizeof header);
    }
    MainMenuScene* menu = Launch();
    // Far longer than the 0.45 s in which the ordinary chain reaches the menu, so a menu still
    // hidden means the chain has stopped and is not merely slow.
    mHarness->runFor(3.f);
    ASSERT_NE(menu->GetPopupFromStack(kSRPopupTypeUpdateGame), nullptr);
    EXPECT_NE(menu->GetPopupFromStack(kSRPopupTypeLoading), nullptr) << "the loading popup stays";
    EXPECT_FALSE(Loading::sbDynamicConfigInitialized);
    EXPECT_FALSE(MenuShown(menu));
}

TEST_F(MainMenuChainTest, CloudChosenButUnavailableAsksFirstAndItsOkGoesOn) {
    Settings::GetInstance()->meSelectedSaveStorage = 2;
    MainMenuScene* menu = Launch();
    mHarness->runFor(1.f);
    auto* message = dynamic_cast<MessagePopup*>(menu->GetPopupFromStack(kSRPopupTypeCloudTurnedOff));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(Loading::sbDynamicConfigInitialized);
    EXPECT_FALSE(MenuShown(menu));
    // The answer and the removal are separate calls. The callback comes first, while the popup
    // still exists.
    message->OnOkClicked();
    menu->TryToDestroyPopup(message);
    mHarness->runFor(1.f);
    EXPECT_TRUE(Loading::sbDynamicConfigInitialized);
    EXPECT_FALSE(menu->HasAnyActivePopups());
    EXPECT_TRUE(MenuShown(menu));
}

}  // namespace
