// The shared popups built through the scene's factory: loading, message, confirmation and name
// entry, and the scrollable description field.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/events/ActionIntBoolData.h"
#include "core/popups/InAppConfirmationPopupData.h"
#include "core/scene/SceneEvents.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "data/InAppDefinition.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/FaultyFiles.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "platform/share/SharePopupData.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "shop/InAppTableCell.h"
#include "shop/InAppsPopup.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/EntityBubble.h"
#include "ui/GenericDescriptionTextField.h"
#include "ui/SRButton.h"
#include "ui/TableCell.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/EnterKingdomNamePopup.h"
#include "ui/popups/EnterVillageNamePopup.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/MessagePopup.h"

using scenetest::EventRecorder;
using scenetest::SceneFixture;
using scenetest::TestScene;

namespace {

// The fixture's scene with the interface atlas, the texts and the static data the popups read.
class PopupsTest : public ::testing::Test {
protected:
    // The scene fixture is a member, so it already stands when this body loads the frames and the
    // data. Googletest builds a new object for each test, so every test starts with its own
    // managers.
    PopupsTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        LocalisationManager::Create();
        Config::Create()->LoadBlacklists();
        Profile::Create();
    }
    // This body runs before the members are destroyed, so the managers go, last created first,
    // while the fixture is still there.
    ~PopupsTest() override {
        Profile::Cleanup();
        Config::Cleanup();
        LocalisationManager::Cleanup();
    }
    TestScene* scene() { return mFixture.scene(); }
    // Answers null both when no popup is open and when the topmost one is of another type, so a
    // test that asserts on the result checks the type as well.
    template <typename T>
    T* Top() {
        return dynamic_cast<T*>(scene()->GetTopmostPopup());
    }
    // Lets the harness run for a while, a quarter of a second unless told otherwise. It opens
    // nothing itself; tests call it after adding, pressing or removing, before they look at the
    // outcome.
    void Open(float seconds = 0.25f) { mFixture.harness().runFor(seconds); }
    // A real tap on a button, through the dispatcher.
    void TapButton(SRButton* button) {
        // One frame passes before the button's middle is turned into a world point, so the tap
        // goes where the button stands after that frame.
        Open(1.f / 60.f);
        testsupport::tap(button->convertToWorldSpace(
            engine::Vec2(button->getContentSize().width / 2.f, button->getContentSize().height / 2.f)));
    }
    // Expected texts come from the same manager that holds the game's texts, so a reworded
    // translation does not break a test.
    std::string Text(const char* key) { return LocalisationManager::GetInstance()->GetValue(key); }

    SceneFixture mFixture;
};

}  // namespace

// ---- the factory's rows ---------------------------------------------------------------------------

// Each type the real factory builds, through the scene's own factory: the type it carries, the centre
// anchor, its place, its shadow and the scene's input going off (and back once the stack is empty).
// Types whose popups are not built yet answer null and leave the input alone; they are checked the
// same way once they are.
TEST_F(PopupsTest, TheFactoryPlacesShadesAndTakesTheInputByItsTable) {
    auto* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    const engine::Vec2 centre(win.width / 2.f, win.height / 2.f);
    const engine::Vec2 visible = director->getVisibleOrigin() + engine::Vec2(director->getVisibleSize().width / 2.f,
                                                                             director->getVisibleSize().height / 2.f);
    // Moves the centre right and down by half of `o`: for 65 the popup stands 32.5 to the right of
    // the middle and 32.5 below it.
    auto tabbed = [&](float o) { return engine::Vec2(win.width / 2.f + o / 2.f, win.height / 2.f - o / 2.f); };
    using Payload = std::function<PopupData*()>;
    // A payload is a function and not an object, so each row makes a fresh one at the moment it is
    // handed to the scene. The test does not delete it afterwards.
    auto none = []() -> PopupData* { return nullptr; };
    auto message = [] { return new MessagePopupData([] {}); };
    // The outer call fixes the shadow flag and the returned function builds the data later; the
    // flag is captured by copy because the outer call has ended by then.
    auto confirmation = [](bool shadow) {
        return [shadow] {
            return new ConfirmationPopupData(
                "Title", "Text", [] {}, [] {}, "", shadow, "");
        };
    };
    // One request and what must come of it. `builds` is kept apart from `type` because the two can
    // differ: the share request ends in a picture share confirmation.
    struct Row {
        SRPopupType type;
        Payload payload;
        SRPopupType builds;
        engine::Vec2 position;
        bool shadow;
        bool inputOff;
    };
    // Confirmation and loading stand here twice because their payload carries the shadow flag, and
    // both values must reach the popup. The order of the rows does not matter, as each one empties
    // the stack before the next.
    const Row rows[] = {
        {kSRPopupTypeInApps, none, kSRPopupTypeInApps, tabbed(0.65f * 100.f) /* 0.65 of the 100-point tab */, true,
         true},
        {kSRPopupTypeEnterKingdomName, none, kSRPopupTypeEnterKingdomName, centre, true, true},
        {kSRPopupTypeEnterVillageName, [] { return new EnterVillageNameData(2, {}); }, kSRPopupTypeEnterVillageName,
         centre, true, true},
        {kSRPopupTypeConfirmation, confirmation(true), kSRPopupTypeConfirmation, centre, true, true},
        {kSRPopupTypeConfirmation, confirmation(false), kSRPopupTypeConfirmation, centre, false, true},
        {kSRPopupTypeInAppConfirmation,
         [] {
             return new InAppConfirmationPopupData(
                 "Thanks", "Text", false, nullptr, [] {}, "", true);
         },
         kSRPopupTypeInAppConfirmation, centre, true, true},
        {kSRPopupTypePassBarrierConfirmation,
         [] {
             return new PassBarrierConfirmationPopupData(
                 "Barrier", "Pass?", 25, [] {}, [] {});
         },
         kSRPopupTypePassBarrierConfirmation, centre, false, true},
        {kSRPopupTypeCoatOfArms, none, kSRPopupTypeCoatOfArms, visible, true, true},
        {kSRPopupTypeOptions, none, kSRPopupTypeOptions, centre, false, true},
        {kSRPopupTypeFieldTutorial, message, kSRPopupTypeFieldTutorial, centre, false, true},
        {kSRPopupTypeBarrier, message, kSRPopupTypeBarrier, centre, false, true},
        {kSRPopupTypeLongChainsTutorial, message, kSRPopupTypeLongChainsTutorial, centre, false, true},
        {kSRPopupTypeLoading, [] { return new LoadingPopupData("Wait", nullptr, false, true); }, kSRPopupTypeLoading,
         centre, true, true},
        {kSRPopupTypeLoading, [] { return new LoadingPopupData("Wait", nullptr, true, false); }, kSRPopupTypeLoading,
         centre, false, true},
        {kSRPopupTypeLeaderboard, none, kSRPopupTypeLeaderboard, tabbed(0.65f * 100.f), true, true},
        {kSRPopupTypeChooseSex, none, kSRPopupTypeChooseSex, centre, false, true},
        {kSRPopupTypeChooseNewRoyalQuest, none, kSRPopupTypeChooseNewRoyalQuest, centre, true, true},
        {kSRPopupTypeRateGame, none, kSRPopupTypeRateGame, centre, true, true},
        {kSRPopupTypeSeaIslandMovesTutorial, message, kSRPopupTypeSeaIslandMovesTutorial, centre, false, true},
        {kSRPopupTypeSeaShipMovesTutorial, message, kSRPopupTypeSeaShipMovesTutorial, centre, false, true},
        {kSRPopupTypeShare, [] { return new SharePopupData(kSharePopupTypeScene); },
         kSRPopupTypePictureShareConfirmation, centre, true, true},
        {kSRPopupTypeUpdateGame, message, kSRPopupTypeUpdateGame, centre, false, true},
        {kSRPopupTypeCloudTurnedOff, message, kSRPopupTypeCloudTurnedOff, centre, false, true},
        {kSRPopupTypeDailyReward, none, kSRPopupTypeDailyReward, engine::Vec2(win.width / 2.f, win.height / 2.f - 25.f),
         true, true},
        {kSRPopupTypeInvitationConfirmation, [] { return new IntBoolData(0, true); },
         kSRPopupTypeInvitationConfirmation, centre, true, true},
    };
    // Set before the loop, so the share row makes its request with picture sharing switched off
    // and expects the confirmation.
    Settings::GetInstance()->mbPictureShareEnabled = false;
    std::set<int> built;
    for (const Row& row : rows) {
        const std::string what = "type " + std::to_string(row.type);
        // The check further down compares the whole record with a single false, so changes left
        // from the row before would fail it.
        scene()->mvInputChanges.clear();
        const bool shown = scene()->TryToAddPopup(row.type, row.payload(), false);
        SRPopup* popup = scene()->GetTopmostPopup();
        if (!popup) {
            EXPECT_FALSE(shown) << what;
            EXPECT_TRUE(scene()->mvInputChanges.empty()) << what << ": nothing built, input untouched";
            continue;
        }
        // Records the type that was asked for, not the one that was built, so the share row counts
        // under the share type in the closing check.
        built.insert(row.type);
        EXPECT_TRUE(shown) << what;
        EXPECT_EQ(popup->mePopupType, row.builds) << what;
        EXPECT_EQ(popup->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)) << what;
        EXPECT_EQ(popup->getPosition(), row.position) << what;
        EXPECT_EQ(popup->mbUsesShadow, row.shadow) << what;
        EXPECT_EQ(scene()->mvInputChanges, std::vector<bool>{false}) << what << ": the scene's input goes off";
        // The stack is emptied and given time before the input is checked. It also keeps the next
        // row from taking this popup for its own when it asks for the topmost one.
        scene()->RemoveAllPopups();
        Open();
        EXPECT_TRUE(scene()->mbInputEnabled) << what << ": input back once the stack is empty";
    }
    // The popups of this build's widget kit are all there; the others join as they are built.
    for (int type : {13, 14, 20, 21, 22, 26, 27, 28, 30, 32, 40, 41, 42, 43, 45, 49})
        EXPECT_TRUE(built.count(type)) << "type " << type << " was not built";
}

// ---- loading ------------------------------------------------------------------------------------

TEST_F(PopupsTest, LoadingPopupSizesFollowItsTextAndNode) {
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeLoading,
                                       new LoadingPopupData(Text("mm_loading"), nullptr, false, false), false));
    auto* plain = Top<LoadingPopup>();
    ASSERT_NE(plain, nullptr);
    const engine::Size label = plain->GetContent()->getChildren().front()->getContentSize();
    // The frame adds 180 to the width and 100 to the height of the text: a label of 200 by 30
    // gives a popup of 380 by 130.
    EXPECT_FLOAT_EQ(plain->getContentSize().width, label.width + 180.f);
    EXPECT_FLOAT_EQ(plain->getContentSize().height, label.height + 100.f);
    EXPECT_FALSE(plain->mbUsesShadow);

    LoadingPopup* withGlass = LoadingPopup::create(scene(), Text("sq_waiting_for_server"), true);
    ASSERT_NE(withGlass, nullptr);
    engine::Node* row = withGlass->GetContent();
    ASSERT_EQ(row->getChildrenCount(), 2u);
    const engine::Size text = row->getChildren()[0]->getContentSize();
    const engine::Size glass = row->getChildren()[1]->getContentSize();
    ASSERT_GT(glass.width, 0.f);
    // Text, a gap of 10 and the hourglass. With a text 200 wide and a glass 40 wide this is 250,
    // so the row is 370 and the popup 430; the taller of the two sets the height.
    const float a = text.width + glass.width + 10.f;
    EXPECT_FLOAT_EQ(row->getContentSize().width, a + 120.f);
    EXPECT_FLOAT_EQ(withGlass->getContentSize().width, a + 180.f);
    EXPECT_FLOAT_EQ(withGlass->getContentSize().height, std::max(text.height, glass.height) + 100.f);
    // The label starts 60 points into the row; the hourglass ends 60 points before its right edge.
    engine::Node* labelNode = row->getChildren()[0];
    // Both children are placed by their centres, so half a width is taken off or added to reach
    // the outer edge. With the widths 200 and 40 in a row of 370, the label's centre is at 160 and
    // the glass's at 290, which ends at 310.
    EXPECT_NEAR(labelNode->getPositionX() - text.width / 2.f, 60.f, 0.01f);
    EXPECT_NEAR(row->getChildren()[1]->getPositionX() + glass.width / 2.f, row->getContentSize().width - 60.f, 0.01f);

    engine::Node* custom = engine::Node::create();
    custom->setContentSize(engine::Size(100.f, 100.f));
    LoadingPopup* framed = LoadingPopup::create(scene(), custom);
    // A node handed in ready-made gets a narrower frame than a text, 60 in width and 40 in height,
    // and is moved to the middle: half of 160 by 140 is 80, 70.
    EXPECT_EQ(framed->getContentSize(), engine::Size(160.f, 140.f));
    EXPECT_EQ(custom->getPosition(), engine::Vec2(80.f, 70.f));
}

TEST_F(PopupsTest, LoadingPopupTakesNoInputAndIgnoresTheBackKey) {
    scene()->TryToAddPopup(kSRPopupTypeLoading, new LoadingPopupData(Text("mm_loading"), nullptr, false, true), false);
    auto* popup = Top<LoadingPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->mbUsesShadow);
    Open();
    // Looked at only after the popup has had time to open, so a listener registered late would be
    // caught too.
    EXPECT_EQ(popup->mpTouchListener, nullptr);
    testsupport::pressBack();
    Open();
    EXPECT_EQ(scene()->GetTopmostPopup(), popup);
}

// ---- messages -----------------------------------------------------------------------------------

TEST_F(PopupsTest, UpdatePopupOkOpensTheStoreEachTimeAndNeverCloses) {
    int opened = 0;
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeUpdateGame, new MessagePopupData([&opened] { ++opened; }), false));
    auto* popup = Top<MessagePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mePopupType, kSRPopupTypeUpdateGame);
    EXPECT_EQ(popup->GetTitleLabel()->getString(), Text("popup_update_h"));
    Open();
    // The same popup pointer is used for both taps, which holds only because this message stays
    // open after OK.
    TapButton(popup->GetOkButton());
    Open();
    TapButton(popup->GetOkButton());
    Open();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(scene()->GetTopmostPopup(), popup) << "the update message stays";

    // The back key takes another way out than the button: it closes the popup but must leave the
    // count of OK presses alone.
    testsupport::pressBack();
    Open();
    EXPECT_FALSE(scene()->HasAnyActivePopups()) << "the back key closes it as any message";
    EXPECT_EQ(opened, 2) << "without running OK";
}

TEST_F(PopupsTest, MessagePresetsCarryTheirTypeTextsAndCloseOnOk) {
    struct Case {
        SRPopupType type;
        const char* title;
        // The widest the content may be; 0 means that no limit is checked for this preset.
        float lineWidth;
    };
    for (const Case& c :
         {Case{kSRPopupTypeBarrier, "popup_barrier1_h", 450.f}, Case{kSRPopupTypeCloudTurnedOff, "cloud_off_h", 350.f},
          Case{kSRPopupTypeFieldTutorial, "tut_popup_1_h", 0.f},
          Case{kSRPopupTypeLongChainsTutorial, "tut_popup_2_h", 0.f},
          Case{kSRPopupTypeSeaIslandMovesTutorial, "tut_popup_4_h", 0.f},
          Case{kSRPopupTypeSeaShipMovesTutorial, "tut_popup_3_h", 0.f},
          Case{kSRPopupTypeSavesNotWritten, "saves_not_written_h", 350.f}}) {
        // The counter lives for one pass and the callback refers to it, so the popup has to be
        // closed before the pass ends, as the last check of the loop confirms.
        int pressed = 0;
        ASSERT_TRUE(scene()->TryToAddPopup(c.type, new MessagePopupData([&pressed] { ++pressed; }), false)) << c.type;
        auto* popup = Top<MessagePopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->mePopupType, c.type);
        EXPECT_EQ(popup->GetTitleLabel()->getString(), Text(c.title));
        const engine::Size size = popup->getContentSize();
        const engine::Size content = popup->GetContent()->getContentSize();
        // The widest of content, button and title decides: with 300, 120 and 340 the title wins
        // and the popup is 400 wide.
        const float widest = std::max({content.width, popup->GetOkButton()->getContentSize().width,
                                       popup->GetTitleLabel()->getContentSize().width});
        EXPECT_FLOAT_EQ(size.width, widest + 60.f);
        // Content and button heights are added to a fixed 155: content 100 high over a button 50
        // high gives 305.
        EXPECT_FLOAT_EQ(size.height, content.height + 155.f + popup->GetOkButton()->getContentSize().height);
        if (c.lineWidth > 0.f) {
            EXPECT_LE(content.width, c.lineWidth);
        }
        Open();
        TapButton(popup->GetOkButton());
        Open();
        EXPECT_EQ(pressed, 1);
        EXPECT_FALSE(scene()->HasAnyActivePopups()) << "type " << c.type;
    }
    // The payload carries the callback, so a message without one is turned down and nothing is put
    // on the stack.
    EXPECT_FALSE(scene()->TryToAddPopup(kSRPopupTypeBarrier, nullptr, false)) << "no payload, no message";
}

// A save the device refuses (no temporary file can be made in the folder): the log names the file
// and the error, and the player is told once in a session, however many saves fail.
TEST_F(PopupsTest, ASaveTheDeviceRefusesIsToldToThePlayerOncePerSession) {
    // This flag is static and outlives the test, so the last line sets it back to false for the
    // tests that follow.
    Loading::sbSaveInitialized = true;
    testsupport::FaultyFiles faults;
    // Every attempt to open the temporary file fails with EROFS, whose system text is the
    // "Read-only file system" expected in the log.
    faults.failOpens(CloudSaveManager::getTempPath(), EROFS);
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        // A new store stands for a new session: the popup is expected again in the second pass,
        // although the first pass has already shown it.
        CloudSaveManager store;
        store.enableSaveDumping();
        testsupport::LogCapture log;
        // Three failures in a row, so that a notice given for each failure would leave more than
        // one popup to close.
        for (int save = 0; save < 3; ++save)
            EXPECT_FALSE(store.writeSave("profile.vrn", "progress", -1, false)) << save;
        EXPECT_TRUE(
            log.contains("the save is not written: " + CloudSaveManager::getTempPath() + " (Read-only file system)"))
            << log.all();
        Open();
        auto* popup = Top<MessagePopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->mePopupType, kSRPopupTypeSavesNotWritten);
        EXPECT_EQ(popup->GetTitleLabel()->getString(), Text("saves_not_written_h"));
        TapButton(popup->GetOkButton());
        Open();
        // Both places are checked: a second notice might stand on the stack at once or still wait
        // in the queue to be shown later.
        EXPECT_FALSE(scene()->HasAnyActivePopups()) << "told once";
        EXPECT_FALSE(scene()->HasPopupInQueue(kSRPopupTypeSavesNotWritten));
    }
    Loading::sbSaveInitialized = false;
}

// ---- confirmations ------------------------------------------------------------------------------

TEST_F(PopupsTest, ConfirmationLayoutsPerVariant) {
    // Serves as the no callback as well. The variants below differ in whether there is a title, a
    // no callback and a no text, and these decide which buttons appear and where.
    auto yes = [] {};
    // Text, no title, no second button: the yes button alone and centred at y 30.
    auto* plain = ConfirmationPopup::create(scene(), "", "Sure?", yes, {}, "", "");
    ASSERT_NE(plain, nullptr);
    SRButton* button = plain->GetYesButton();
    const engine::Size text = plain->GetContent()->getContentSize();
    const engine::Size yesSize = button->getContentSize();
    EXPECT_EQ(plain->GetNoButton(), nullptr);
    // With a button of 120 by 50 and a text of 200 by 30 the popup is 260 wide, the wider of the
    // two plus 60, and 50 + 10 + 30 + 60 = 150 high.
    EXPECT_FLOAT_EQ(plain->getContentSize().width, std::max(yesSize.width, text.width) + 60.f);
    EXPECT_FLOAT_EQ(plain->getContentSize().height, yesSize.height + 10.f + text.height + 60.f);
    EXPECT_FLOAT_EQ(button->getPositionX(), plain->getContentSize().width / 2.f);
    EXPECT_FLOAT_EQ(button->getPositionY(), 30.f);
    EXPECT_EQ(plain->mePopupType, kSRPopupTypeConfirmation);

    // With a title: 55 higher; a no callback without text: the close button in the corner.
    auto* titled = ConfirmationPopup::create(scene(), "Title", "Sure?", yes, yes, "", "");
    ASSERT_NE(titled->GetNoButton(), nullptr);
    // The text is the same as in the plain popup, so the whole difference is the title; the close
    // button in the corner adds no height.
    EXPECT_FLOAT_EQ(titled->getContentSize().height, plain->getContentSize().height + 55.f);
    // The button sits 13 in from the top and right edges: in a popup of 260 by 205 it is at 247,
    // 192.
    EXPECT_EQ(titled->GetNoButton()->getPosition(),
              engine::Vec2(titled->getContentSize().width - 13.f, titled->getContentSize().height - 13.f));
    ASSERT_NE(titled->GetTitleLabel(), nullptr);
    // The corner button does not count as half of a pair, so yes stays in the middle.
    EXPECT_FLOAT_EQ(titled->GetYesButton()->getPositionX(), titled->getContentSize().width / 2.f);

    // A no text: two buttons 20 apart, the pair centred, no on the left.
    auto* pair = ConfirmationPopup::create(scene(), "", "Sure?", yes, yes, Text("buy_button"), Text("cancel_button"));
    const float noW = pair->GetNoButton()->getContentSize().width;
    const float yesW = pair->GetYesButton()->getContentSize().width;
    const float centre = pair->getContentSize().width / 2.f;
    // Centres are turned into facing edges. With no 100 wide, yes 140 wide and a popup of 400, no
    // runs from 70 to 170 and yes from 190 to 330: the gap is 20 and the middle of the pair is
    // 200.
    EXPECT_NEAR(pair->GetYesButton()->getPositionX() - yesW / 2.f - (pair->GetNoButton()->getPositionX() + noW / 2.f),
                20.f, 0.01f);
    EXPECT_NEAR(
        (pair->GetNoButton()->getPositionX() - noW / 2.f + pair->GetYesButton()->getPositionX() + yesW / 2.f) / 2.f,
        centre, 0.01f);

    auto* barrier = ConfirmationPopup::createPassBarrierConfirmation(scene(), "Barrier", "Pass?", 25, yes, yes);
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->mePopupType, kSRPopupTypePassBarrierConfirmation);
    EXPECT_FLOAT_EQ(barrier->GetYesButton()->getContentSize().width, 147.f);
    // The colour is compared with the one the button class gives for runes, so the two stay in
    // step if that colour changes.
    EXPECT_EQ(barrier->GetYesButton()->GetColor(), SRButton::GetButtonColorForCurrency(kCurrencyRunes));

    auto* invitation = ConfirmationPopup::createInvitationConfirmation(scene(), true, yes, {});
    EXPECT_EQ(invitation->mePopupType, kSRPopupTypeInvitationConfirmation);
    EXPECT_EQ(invitation->GetContent()->getContentSize(), engine::Size(557.f, 170.f));
    // An empty no callback and no second text: the popup offers one button only.
    EXPECT_EQ(invitation->GetNoButton(), nullptr);

    auto* share = ConfirmationPopup::createPictureShareConfirmation(scene(), yes, yes);
    EXPECT_EQ(share->mePopupType, kSRPopupTypePictureShareConfirmation);
    ASSERT_NE(share->GetTermsLink(), nullptr);
    EXPECT_EQ(share->GetTermsLink()->getPosition(), engine::Vec2(share->getContentSize().width / 2.f, 120.f));
}

TEST_F(PopupsTest, PurchaseResultShowsAStoreCellOrTheMerchant) {
    // A purchase result and the content expected for it. `cell` says whether a store cell is
    // shown, `size` is the content's size, and `built` is false where no popup may come back at
    // all.
    struct Case {
        int mode;
        bool success;
        bool cell;
        engine::Size size;
        bool built;
    };
    // A successful purchase shows its store cell if its mode has one; mode 9, a failure or a
    // missing picture falls back to the content of 387 by 170. The size of the row for mode 99 is
    // never compared, because the loop moves on when no popup is built.
    const Case cases[] = {
        {1, true, true, {366.f, 144.f}, true},
        {3, true, true, {366.f, 144.f}, true},
        {4, true, true, {739.f, 144.f}, true},
        {10, true, true, {376.f, 350.f}, true},
        {9, true, false, {387.f, 170.f}, true},
        {1, false, false, {387.f, 170.f}, true},
        {99, true, false, {}, false},
        // Without the picture its row needs: the merchant tells the result.
        {-1, true, false, {387.f, 170.f}, true},
        {-4, true, false, {387.f, 170.f}, true},
    };
    for (const Case& c : cases) {
        // Every store row needs a bonus and a picture; a negative mode is that kind without them.
        const std::vector<std::string> pictures =
            c.mode < 0 ? std::vector<std::string>{} : std::vector<std::string>{"gui_runes_pack_01.png"};
        // All rows share one definition except for mode and pictures: -4 becomes mode 4 with an
        // empty picture list. The definition lives for one pass and the popup gets its address, so
        // every check stays inside the pass.
        InAppDefinition definition(7, static_cast<InAppMode>(c.mode < 0 ? -c.mode : c.mode), 0, {}, 0, {{2, 10, 1}}, "",
                                   -1, "", true, true, false, false, "", pictures, {}, "", "", "");
        auto* popup = ConfirmationPopup::createInAppConfirmation(
            scene(), "Thanks", "Enjoy", c.success, &definition, [] {}, "OK");
        // Compares being built with what the row expects, so a popup for an unknown mode fails
        // just as a missing one for a known mode does.
        ASSERT_EQ(popup != nullptr, c.built) << "mode " << c.mode;
        if (!popup) continue;
        EXPECT_EQ(popup->mePopupType, kSRPopupTypeInAppConfirmation);
        EXPECT_EQ(dynamic_cast<InAppTableCell*>(popup->GetContent()) != nullptr, c.cell) << "mode " << c.mode;
        EXPECT_EQ(popup->GetContent()->getContentSize(), c.size) << "mode " << c.mode;
    }
}

TEST_F(PopupsTest, APurchaseResultsStoreCellAnswersTouchesOnItsRewards) {
    InAppDefinition definition(7, kInAppModeCurrencyPack, 0, {}, 0, {{2, 10, 1}}, "0.99 $", -1, "", true, true, false,
                               false, "", {"gui_runes_pack_01.png"}, {}, "", "", "");
    auto* popup = ConfirmationPopup::createInAppConfirmation(
        scene(), "Thanks", "Enjoy", true, &definition, [] {}, "OK");
    ASSERT_NE(popup, nullptr);
    // The popup is hung straight into the scene and not put on its popup stack, so the test hands
    // the touches to its handlers itself.
    scene()->addChild(popup);
    auto* cell = dynamic_cast<InAppTableCell*>(popup->GetContent());
    ASSERT_NE(cell, nullptr);
    // The cell here reports a finished purchase, so it has no button to buy with.
    EXPECT_EQ(cell->GetButton(), nullptr);
    engine::Node* reward = cell->GetRewardsContainer()->getChildByTag(InAppTableCell::REWARD_TAG);
    ASSERT_NE(reward, nullptr);
    // Turns the world point into the frame coordinates a touch is given in, then plays a whole
    // press. The popup must claim the touch wherever it lands, beside the reward too. The touch
    // was made with new and is released here.
    auto touchAt = [&](const engine::Vec2& world) {
        auto* touch = new engine::Touch();
        const engine::Vec2 view = testsupport::toFramePoint(world);
        touch->setTouchInfo(0, view.x, view.y);
        EXPECT_TRUE(popup->onTouchBegan(touch, nullptr));
        popup->onTouchEnded(touch, nullptr);
        touch->release();
    };
    // Beside the picture: nothing; on it: the runes' bubble.
    touchAt(reward->convertToWorldSpace(engine::Vec2(-20.f, 10.f)));
    // The point lies 20 to the left of the reward's own left edge, which is enough to miss it.
    EXPECT_EQ(cell->GetBubble(), nullptr);
    const engine::Size size = reward->getContentSize();
    touchAt(reward->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
    ASSERT_NE(cell->GetBubble(), nullptr);
    // The bubble hangs on the running scene and not in the cell's own tree.
    EXPECT_EQ(cell->GetBubble()->getParent(), engine::Director::getInstance()->getRunningScene());
}

TEST_F(PopupsTest, ConfirmationButtonsRunOnceAndOnlyPurchasesHideBubbles) {
    // Its entry count, read inside the callback, is what proves the order of event and callback.
    EventRecorder bubbles({kVRNEventHideInAppBubbles});
    std::vector<std::string> order;
    EventRecorder seen({kVRNEventHideInAppBubbles});
    int yes = 0;
    auto* data = new InAppConfirmationPopupData(
        "Thanks", "Enjoy", false, nullptr,
        [&] {
            ++yes;
            // Notes how many hide events had arrived when the callback ran: "after 1" means the
            // event came first, "after 0" would mean the callback did.
            order.push_back("callback after " + std::to_string(bubbles.mvEntries.size()));
        },
        "OK", true);
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeInAppConfirmation, data, false));
    auto* popup = Top<ConfirmationPopup>();
    EXPECT_TRUE(popup->mbUsesShadow);
    Open();
    TapButton(popup->GetYesButton());
    // The callback closes nothing, so the popup is still there for a second tap; only the count
    // shows that the tap had no effect.
    TapButton(popup->GetYesButton());
    EXPECT_EQ(yes, 1) << "the menu goes off after the first press";
    EXPECT_EQ(order, std::vector<std::string>{"callback after 1"}) << "264 comes before the callback";

    int plainYes = 0;
    scene()->RemoveAllPopups();
    Open();
    // Clears the event from the purchase popup, so that the closing check speaks of the plain
    // confirmation alone.
    bubbles.mvEntries.clear();
    scene()->TryToAddPopup(kSRPopupTypeConfirmation,
                           new ConfirmationPopupData(
                               "", "Sure?", [&] { ++plainYes; }, {}, "", false, ""),
                           false);
    Open();
    TapButton(Top<ConfirmationPopup>()->GetYesButton());
    EXPECT_EQ(plainYes, 1);
    EXPECT_TRUE(bubbles.mvEntries.empty());
}

TEST_F(PopupsTest, BackKeyOnAPurchaseResultRunsItsButton) {
    int pressed = 0;
    scene()->TryToAddPopup(kSRPopupTypeInAppConfirmation,
                           new InAppConfirmationPopupData(
                               "T", "x", false, nullptr,
                               [&] {
                                   ++pressed;
                                   // The callback closes the popup itself, as the back key is only
                                   // expected to run the button. The empty stack checked below
                                   // rests on this call.
                                   SRScene::GetRunningSRScene()->TryToDestroyPopup(kSRPopupTypeInAppConfirmation);
                               },
                               "OK", false),
                           false);
    Open();
    testsupport::pressBack();
    Open();
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(scene()->HasAnyActivePopups());
    // By contrast, a plain confirmation with an empty no callback answers false when it is asked
    // to close.
    EXPECT_FALSE(ConfirmationPopup::create(
                     scene(), "", "x", [] {}, {}, "", "")
                     ->CloseConfirmationPopup());
}

// Needs no fixture, since the check is a static function on a string. Capital letters in the
// scheme are accepted, but something must follow the slashes, and a leading blank is not trimmed
// away.
TEST(ConfirmationPopupTerms, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool open;
    };
    for (const Case& c :
         {Case{"https://example.org/terms", true}, Case{"HTTP://example.org", true}, Case{"http://", false},
          Case{"", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"market://details?id=x", false}, Case{" https://example.org", false}})
        EXPECT_EQ(ConfirmationPopup::IsWebAddress(c.url), c.open) << c.url;
}

// ---- the runes shortage -------------------------------------------------------------------------

TEST_F(PopupsTest, RunesShortageAsksAndInfluenceShortageTells) {
    // The shortage is announced as an event, the way the game does it, and the scene is expected
    // to answer with a popup by the time the call returns.
    sendEvent(
        new VRNEvent("currency", kVRNEventShowPopupForCurrency, new ShowPopupForCurrencyData(kCurrencyRunes, "x")));
    auto* runes = Top<ConfirmationPopup>();
    ASSERT_NE(runes, nullptr);
    EXPECT_TRUE(runes->mbUsesShadow);
    ASSERT_NE(runes->GetNoButton(), nullptr) << "a cancel button";
    Open();
    // Cancel must only close the popup. It also clears the stack, so the popup found after the
    // next event belongs to influence.
    TapButton(runes->GetNoButton());
    Open();
    EXPECT_FALSE(scene()->HasAnyActivePopups());

    sendEvent(
        new VRNEvent("currency", kVRNEventShowPopupForCurrency, new ShowPopupForCurrencyData(kCurrencyInfluence, "x")));
    auto* influence = Top<ConfirmationPopup>();
    ASSERT_NE(influence, nullptr);
    EXPECT_EQ(influence->GetNoButton(), nullptr);
}

// ---- name entry ---------------------------------------------------------------------------------

namespace {
// Types as a player would: editing begins, the old text is deleted until deleteBackward answers
// false, and the new text goes in with one call. Editing is left open, so the caller ends it with
// Return or a button.
void Type(engine::EditBox* box, const std::string& text, bool clear = true) {
    box->beginEditing();
    if (clear)
        while (box->deleteBackward()) {
        }
    box->insertText(text);
}
}  // namespace

TEST_F(PopupsTest, KingdomNameRulesThroughTheEditBox) {
    Profile* profile = Profile::GetInstance();
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: unchanged
        size_t kingdomEvents;
        size_t dialogs;
    };
    // Empty and blank names change nothing and raise no event, outer blanks are trimmed, and
    // banned words are caught in any case and with blanks around them. The first Polish name has
    // 15 code points but 21 bytes, so a limit counted in bytes would cut it.
    const Case cases[] = {
        {"", nullptr, 0, 0},
        {"    ", nullptr, 0, 0},
        {"  Greenhollow  ", "Greenhollow", 1, 0},
        {"Żółwiowe Łąki é", "Żółwiowe Łąki é", 1, 0},   // 15 code points, many of two bytes
        {"Żółwiowe Łąki éx", "Żółwiowe Łąki é", 1, 0},  // the 16th is refused by the box
        {"햇살가득한왕국", "햇살가득한왕국", 1, 0},
        {"Game Master", nullptr, 0, 1},
        {"moderator", nullptr, 0, 1},
        {" ADMIN ", nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        // Each pass starts from the same stored name. The two Polish rows store the same text, so
        // without this the second of them would not be a change.
        profile->KingdomName = "Old";
        ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeEnterKingdomName, nullptr, false));
        auto* popup = Top<EnterKingdomNamePopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetEditBox()->getMaxLength(), 15);
        // Made after the popup has opened and before anything is typed, so the counts belong to
        // this entry alone.
        EventRecorder events({kVRNEventKingdomNameChanged, kVRNEventDisplayingDialogNotification});
        Type(popup->GetEditBox(), c.typed);
        popup->GetEditBox()->pressReturn();
        EXPECT_EQ(profile->KingdomName, c.stored ? c.stored : "Old") << c.typed;
        EXPECT_EQ(events.count(kVRNEventKingdomNameChanged), c.kingdomEvents) << c.typed;
        EXPECT_EQ(events.count(kVRNEventDisplayingDialogNotification), c.dialogs) << c.typed;
        if (c.dialogs) {
            // The field is read after the refusal, so the popup must still be open then; it is
            // removed by hand below for every row.
            EXPECT_STREQ(popup->GetEditBox()->getText(), "Old") << "the field gets the stored name back";
        }
        scene()->RemoveAllPopups();
        Open();
    }
}

namespace {
// The device's application, whose language the banned-word test reads.
class StubApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
}  // namespace

TEST_F(PopupsTest, BannedWordsInOtherLanguages) {
    // Has to live as long as the loop, because the language set below belongs to the application.
    StubApplication application;
    for (auto [language, word] :
         {std::pair{engine::LanguageType::GERMAN, "Spielleiter"}, std::pair{engine::LanguageType::KOREAN, "운영자"},
          std::pair{engine::LanguageType::POLISH, "Wsparcie"}}) {
        // The language is set before the popup opens, so the word is judged by its own language's
        // list whether that is chosen at opening or at Return.
        engine::Application::setCurrentLanguage(language);
        Profile::GetInstance()->KingdomName = "Old";
        scene()->TryToAddPopup(kSRPopupTypeEnterKingdomName, nullptr, false);
        auto* popup = Top<EnterKingdomNamePopup>();
        Type(popup->GetEditBox(), word);
        popup->GetEditBox()->pressReturn();
        EXPECT_EQ(Profile::GetInstance()->KingdomName, "Old") << word;
        scene()->RemoveAllPopups();
        Open();
    }
    // The language is set through a static call and would carry over into later tests, so it goes
    // back to English.
    engine::Application::setCurrentLanguage(engine::LanguageType::ENGLISH);
}

TEST_F(PopupsTest, NamingTheKingdomReportsTheStartedVillagesAndTheLevel) {
    Profile* profile = Profile::GetInstance();
    profile->Level = 6;
    // Remembers whether the wrapper was there before, so that the end of the test removes it only
    // if this test brought it in.
    const bool hadWrapper = Fuseboxx::GetInstance() != nullptr;
    Fuseboxx* fuseboxx = Fuseboxx::Create();
    auto* sdk = new FuseboxxImplementationTest();
    fuseboxx->SetImplementation(sdk);
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeEnterKingdomName, nullptr, false));
    auto* popup = Top<EnterKingdomNamePopup>();
    ASSERT_NE(popup, nullptr);
    Type(popup->GetEditBox(), "Greenhollow");
    // Ends the entry through the popup's own handler, with no sender, instead of Return or a tap.
    popup->CloseCallback(nullptr);
    // Fatal, because the next line reads the first report and would run past the end of an empty
    // list.
    ASSERT_EQ(sdk->GetReports().size(), 1u);
    const FuseboxxImplementationTest::Report& report = sdk->GetReports()[0];
    EXPECT_EQ(report.miType, kFuseboxxEventKingdomNameChanged);
    EXPECT_EQ(report.msGroup, "Kingdom name changed");
    EXPECT_EQ(report.msParameterName, "Number of started villages");
    EXPECT_EQ(report.msParameterValue, std::to_string(profile->GetStartedVillagesCount()));
    // The level travels as a number beside the event, while the village count above is sent as
    // text; the 6 is the level set at the start.
    EXPECT_EQ(report.mmVariables, (std::map<std::string, int32_t>{{"Level", 6}}));

    // Unsupported analytics hear nothing.
    sdk->SetSupported(false);
    scene()->RemoveAllPopups();
    Open();
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeEnterKingdomName, nullptr, false));
    popup = Top<EnterKingdomNamePopup>();
    ASSERT_NE(popup, nullptr);
    // A name unlike the stored one, so that the silence checked below comes from the missing
    // support and not from an unchanged name.
    Type(popup->GetEditBox(), "Stonebrook");
    popup->CloseCallback(nullptr);
    EXPECT_EQ(sdk->GetReports().size(), 1u);
    // The test implementation is taken out before the wrapper may be cleaned up; all reads of its
    // reports come before this line.
    fuseboxx->SetImplementation(nullptr);
    if (!hadWrapper) Fuseboxx::Cleanup();
}

TEST_F(PopupsTest, TheUneditedDefaultKingdomNameIsKeptAndSavedWhole) {
    Loading::sbSaveInitialized = true;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    Profile* profile = Profile::GetInstance();
    // Without a stored name the popup offers the default one, which is the case under test.
    profile->KingdomName.clear();
    const std::string name = Text("DEFAULT_KINGDOM_NAME");
    ASSERT_GT(name.size(), 15u) << "the case needs a default longer than the typing limit";

    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeEnterKingdomName, nullptr, false));
    auto* popup = Top<EnterKingdomNamePopup>();
    ASSERT_NE(popup, nullptr);
    engine::EditBox* box = popup->GetEditBox();
    EXPECT_EQ(box->getText(), name);
    EXPECT_EQ(box->getMaxLength(), 15);
    // The default stands in the box as real text, not as a placeholder, although it is longer than
    // typing allows.
    EXPECT_TRUE(popup->GetPlaceholderText().empty());
    Open();
    TapButton(popup->GetContinueButton());
    Open();
    EXPECT_EQ(profile->KingdomName, name);
    // The search includes both quotes, so a shortened name would not be found: "AB" in the
    // document does not match a search for "ABC".
    EXPECT_NE(store->readSave(Profile::kDocumentName).find("\"" + name + "\""), std::string::npos) << "saved whole";

    // The limit still holds for typing: a whole long name takes no more, and shortens as usual.
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeEnterKingdomName, nullptr, false));
    box = Top<EnterKingdomNamePopup>()->GetEditBox();
    box->beginEditing();
    // The insertion is refused and answers false, and the text stays whole: the limit stops
    // further typing but does not cut what is already there.
    EXPECT_FALSE(box->insertText("x"));
    EXPECT_EQ(box->getText(), name);
    EXPECT_TRUE(box->deleteBackward());
    // One deletion takes off a single byte here, which holds because the default name ends in a
    // one-byte character.
    EXPECT_EQ(box->getText(), name.substr(0, name.size() - 1));

    // Removes the save this test wrote and switches saving off again, so that later tests find
    // neither.
    store->deleteWholeSave();
    Loading::sbSaveInitialized = false;
}

TEST_F(PopupsTest, ContinueIsDisabledWhileTheFieldIsBlankAfterEditingBegan) {
    scene()->TryToAddPopup(kSRPopupTypeEnterKingdomName, nullptr, false);
    auto* popup = Top<EnterKingdomNamePopup>();
    SRButton* next = popup->GetContinueButton();
    EXPECT_TRUE(next->isEnabled()) << "enabled before editing, even empty";
    EXPECT_EQ(next->GetColor(), kButtonBGColor2);
    // Blanks alone count as empty once editing has begun. The button follows the text at once, so
    // no frame has to pass before the checks.
    Type(popup->GetEditBox(), "   ");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->GetColor(), kButtonBGColor5);
    // The blanks are still there, so the field now holds "   A"; one visible character is enough
    // to enable the button again.
    popup->GetEditBox()->insertText("A");
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(next->GetColor(), kButtonBGColor2);
}

TEST_F(PopupsTest, VillageNameKeepsBlanksAndAnEmptyNameRemovesIt) {
    Profile* profile = Profile::GetInstance();
    // The village already has a name, so the box must show it as text and leave the placeholder
    // empty.
    profile->SetVillageName(2, "Mossford");
    int closed = 0;
    ASSERT_TRUE(scene()->TryToAddPopup(kSRPopupTypeEnterVillageName,
                                       new EnterVillageNameData(2, [&closed] { ++closed; }), false));
    auto* popup = Top<EnterVillageNamePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_STREQ(popup->GetEditBox()->getText(), "Mossford");
    EXPECT_TRUE(popup->GetPlaceholderText().empty());
    EventRecorder events({kVRNEventVillageNameChanged, kVRNEventDisplayingDialogNotification});
    // Counts both recorded kinds together, so the 1 expected after the first Return also rules out
    // a dialog.
    auto lastChanged = [&events]() { return events.mvEntries.size(); };

    popup->GetEditBox()->beginEditing();
    popup->GetEditBox()->pressReturn();
    EXPECT_EQ(lastChanged(), 1u) << "the same name: 140 with changed false";

    // The name differs from the stored one only by its outer blanks, which a kingdom's name would
    // lose.
    Type(popup->GetEditBox(), " Mossford ");
    popup->GetEditBox()->pressReturn();
    EXPECT_EQ(profile->GetVillageName(2), " Mossford ") << "a village name keeps its blanks";

    Type(popup->GetEditBox(), "Admin");
    popup->GetEditBox()->pressReturn();
    EXPECT_EQ(profile->GetVillageName(2), " Mossford ");
    EXPECT_EQ(events.count(kVRNEventDisplayingDialogNotification), 1u);
    // The two come from the first two Returns; the banned word adds a dialog but no change.
    EXPECT_EQ(events.count(kVRNEventVillageNameChanged), 2u) << "no 140 after a banned name";

    // Unlike a kingdom, a village may lose its name: Return on an empty field is accepted, stored
    // and announced as the third change.
    Type(popup->GetEditBox(), "");
    popup->GetEditBox()->pressReturn();
    EXPECT_EQ(profile->GetVillageName(2), "");
    EXPECT_EQ(events.count(kVRNEventVillageNameChanged), 3u);
    EXPECT_FALSE(popup->GetContinueButton()->isEnabled()) << "blank after editing began";

    Type(popup->GetEditBox(), "Fernwick");
    Open();
    TapButton(popup->GetContinueButton());
    Open();
    // One call in the whole test: the four Returns above did not count as closing, only the tap on
    // Continue did.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(profile->GetVillageName(2), "Fernwick");
    EXPECT_FALSE(scene()->HasAnyActivePopups());
}

TEST_F(PopupsTest, ContinueWithoutTypingStoresTheSuggestedVillageName) {
    Profile* profile = Profile::GetInstance();
    profile->SetVillageName(3, "");
    scene()->TryToAddPopup(kSRPopupTypeEnterVillageName, new EnterVillageNameData(3, {}), false);
    auto* popup = Top<EnterVillageNamePopup>();
    // Copied into a string before the tap, as the popup may be gone by the time the names are
    // compared.
    const std::string suggested = popup->GetPlaceholderText();
    // With no stored name the suggestion is only a placeholder and the box itself is empty, so the
    // stored name has to come from the placeholder.
    EXPECT_STREQ(popup->GetEditBox()->getText(), "");
    Open();
    TapButton(popup->GetContinueButton());
    EXPECT_EQ(profile->GetVillageName(3), suggested);
}

// ---- table cells and the description field ------------------------------------------------------

namespace {
// Keeps the addresses of the destroyed cells. They are good for comparing and counting, not for
// reading, since the cells are gone afterwards.
class Recorder : public ITableCellDestructionListener {
public:
    void HandleEntityTableCellDestruction(TableCell* cell) override { mvCells.push_back(cell); }
    std::vector<TableCell*> mvCells;
};
// The smallest usable cell: selecting it only sets the base class's flag, which GetSelected reads
// back.
class PlainCell : public TableCell {
public:
    explicit PlainCell(ITableCellDestructionListener* listener) : TableCell(listener) {}
    void SetSelected(bool selected) override { mbSelected = selected; }
};
}  // namespace

TEST(TableCell, TellsItsListenerOnceWhenDestroyed) {
    Recorder recorder;
    auto* cell = new PlainCell(&recorder);
    EXPECT_FALSE(cell->GetSelected());
    cell->SetSelected(true);
    EXPECT_TRUE(cell->GetSelected());
    // Drops the only reference, so the cell is destroyed inside this call and its listener must
    // have heard of it by the next line.
    cell->release();
    ASSERT_EQ(recorder.mvCells.size(), 1u);
    EXPECT_EQ(recorder.mvCells[0], cell);
    (new PlainCell(nullptr))->release();  // silently
}

TEST_F(PopupsTest, DescriptionFieldScrollsOneTallCell) {
    std::string text;
    // Thirty sentences of 28 characters make 840, far more than a field of 300 by 200 can show at
    // once.
    for (int i = 0; i < 30; ++i) text += "The tiles will be shuffled. ";
    auto* field = GenericDescriptionTextField::create(Text("p_blocked_1"), text, engine::Size(300.f, 200.f));
    ASSERT_NE(field, nullptr);
    engine::TableView* table = field->GetTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getPosition(), engine::Vec2(0.f, -5.f));
    const engine::Size content = field->GetMeasuredContentSize();
    // The width stays that of the view, so the text wraps and grows in height alone.
    EXPECT_FLOAT_EQ(content.width, 300.f);
    EXPECT_GT(content.height, 200.f) << "taller than the view: it scrolls";
    // The field already has its table from create, so a further call must keep that one and not
    // add another on top.
    field->InitTable();
    EXPECT_EQ(field->GetTableView(), table) << "no second table view";
}
