// The kingdom scene: its set-up of the player's whereabouts and of land 1, the events it sends, the
// notification filter, the one leave, and pictures of the map at three points of the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KingdomTestSupport.h"
#include "core/TimeTestSupport.h"
#include "core/effects/VRNParticle.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "data/InAppDefinition.h"
#include "engine/base/Director.h"
#include "engine/input/Event.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "kingdom/KingdomLabel.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"
#include "menus/BottomBarButtonSprite.h"
#include "menus/BottomMenuBar.h"
#include "menus/TopBar.h"
#include "notifications/NotificationBar.h"
#include "shop/SpecialOfferPopup.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {

using kingdomtest::KingdomTest;

// Runs whole kingdom scenes on the real director and checks what entering, playing and leaving do
// to the profile, the land's save and the screen. Tests seed the profile and the save first, then
// call enter, which creates the scene, runs it and gives it a second to settle; some create the
// scene themselves to look at a single stage. Scenes replace each other through the harness or
// through a leave call with a factory, and the change is checked on the director's running scene.
// The teardown ends the director and steps once ahead of the base fixture's, so that the ending
// happens while the base fixture's set-up still stands.
class KingdomSceneTest : public KingdomTest {
protected:
    void TearDown() override {
        engine::Director::getInstance()->end();
        harness.step(0.f);
        KingdomTest::TearDown();
    }
    KingdomScene* enter() {
        KingdomScene* scene = KingdomScene::create();
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // creation is only recorded here.
        EXPECT_NE(scene, nullptr);
        harness.runScene(scene);
        harness.runFor(1.f);
        return scene;
    }
    timetest::ManagedTime time;
};

TEST_F(KingdomSceneTest, EntryShowsLandOneAndRecordsWhereThePlayerIs) {
    // These start at values other than the ones expected below, so the checks prove that entering
    // writes them.
    profile()->PlayerOnCaravan = true;
    profile()->CurrentBoard = 2;
    profile()->InAppsUnlocked = false;
    std::vector<int> managers;
    VRNEventListenerFunctional listener([&managers](VRNEventListenerFunctional*, const VRNEvent* event) {
        // Events whose data is not an int are passed over, so the list holds just the numbers
        // sent.
        if (auto* data = event->GetDataAs<VRNEventData<int>>()) managers.push_back(data->value);
        return false;
    });
    registerListener(&listener, kVRNEventActivateGivenChallengeManager);
    KingdomScene* scene = enter();
    ASSERT_NE(scene->GetLandLayer(), nullptr);
    EXPECT_EQ(scene->GetLandLayer()->mpLandDefinition, land());
    EXPECT_TRUE(profile()->PlayerOnKingdom);
    EXPECT_FALSE(profile()->PlayerOnCaravan);
    EXPECT_EQ(profile()->CurrentBoard, -1);
    EXPECT_TRUE(profile()->InAppsUnlocked);
    EXPECT_TRUE(profile()->SharingUnlocked);
    EXPECT_NE(TopBar::spInstance, nullptr);
    // Without an active caravan, entry sends exactly one event, carrying -1.
    EXPECT_EQ(managers, std::vector<int>{-1});
    // The profile and the land are saved on entry.
    EXPECT_FALSE(CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName).empty());
    EXPECT_NE(storedDocument().find("\"SpotId\": 1"), std::string::npos);
    // No snow without the winter holidays.
    for (engine::Node* child : scene->getChildren()) EXPECT_EQ(dynamic_cast<VRNParticle*>(child), nullptr);
    EXPECT_EQ(scene->GetNextBackgroundMusicToBePlayed(), 1);
    EXPECT_EQ(scene->GetActiveVillageDesc(), "Kingdom");
    EXPECT_EQ(scene->GetCurrentVillageDefinition(), nullptr);

    profile()->ActiveCaravan = 3;
    // Forgets the first entry's -1, so the list below belongs to the second entry alone.
    managers.clear();
    harness.runScene(KingdomScene::create());
    // With a caravan active the value sent is 1, not the caravan's own number 3.
    EXPECT_EQ(managers, std::vector<int>{1});
}

TEST_F(KingdomSceneTest, TheProfileAndTheLandAreSavedInOneContainerWrite) {
    // The store in these suites does not write its container; each write it would make is one line.
    testsupport::LogCapture log;
    // The scene is not run until the end of the test, so the saves checked here come from creating
    // it.
    KingdomScene* scene = KingdomScene::create();
    ASSERT_NE(scene, nullptr);
    // Two separate writes would log two lines; a count of one shows that both documents went out
    // together.
    EXPECT_EQ(log.count("dumpSaveContentsToFile"), 1u) << log.all();
    // A transaction left open would hold back later writes, so it must be closed by the time
    // create returns.
    EXPECT_FALSE(CloudSaveManager::GetInstance()->isAnyTransactionInProgress());
    EXPECT_FALSE(CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName).empty());
    EXPECT_NE(storedDocument().find("\"SpotId\": 1"), std::string::npos);
    harness.runScene(scene);
}

// A kingdom whose popup factory records what it is asked to build and builds nothing.
class RecordingKingdom : public KingdomScene {
public:
    static RecordingKingdom* make() {
        auto* scene = new RecordingKingdom();
        // Events are registered before init, so the scene is already listening while it is being
        // set up.
        scene->RegisterEvents();
        return engine::autoreleasedOrNull(scene, scene->init());
    }
    std::vector<std::pair<SRPopupType, int>> requests;

protected:
    SRPopup* BuildPopup(SRPopupType type, PopupData* payload, std::optional<bool>& answer) override {
        auto* offer = dynamic_cast<SpecialOfferPopupData*>(payload);
        // Records the offer's ID, or -1 when the payload is null, of another kind or without a
        // definition; dynamic_cast yields null for the first two.
        requests.emplace_back(type, offer && offer->mpDefinition ? offer->mpDefinition->GetID() : -1);
        // The request counts as answered although no popup is returned.
        answer = true;
        return nullptr;
    }
};

TEST_F(KingdomSceneTest, TheUnseenSpecialOffersOpenAfterTheFirstVillage) {
    mpConfig->UnlockInAppsForVillageIDs({1, 2, 3, 4, 5});
    mpConfig->GetInAppsDefinition(1)->miSale = 30;  // a second offer on sale
    // The expected IDs are read from the profile in its own order, so the test does not depend on
    // which offers the sample world holds.
    std::vector<int> offered;
    for (InAppDefinition* offer : profile()->GetSpecialOffers())
        if (!profile()->WasSpecialOfferSeen(offer->GetID())) offered.push_back(offer->GetID());
    // With fewer than two offers the test could not tell opening all of them from opening just the
    // first.
    ASSERT_GE(offered.size(), 2u) << "the sample world offers some";
    struct Case {
        int currentVillage;
        bool asked;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
        profile()->CurrentVillage = c.currentVillage;
        // Set again for each case, so that the village number is the only thing that differs
        // between them.
        profile()->SpecialOfferPending = true;
        RecordingKingdom* scene = RecordingKingdom::make();
        ASSERT_NE(scene, nullptr);
        harness.runScene(scene);
        // Called directly, so the test need not wait for a transition or an achievement check.
        scene->onEnterTransitionDidFinishAfterAchievementCheck();
        // Villages 2 and 3 both expect the full list that was worked out once above: being
        // requested does not mark an offer as seen, since no popup is built.
        std::vector<std::pair<SRPopupType, int>> expected;
        if (c.asked)
            for (int id : offered) expected.emplace_back(kSRPopupTypeSpecialOffer, id);
        // Popups of other types may be requested too and are left out; the order of the offers
        // still counts.
        std::vector<std::pair<SRPopupType, int>> offers;
        for (const auto& request : scene->requests)
            if (request.first == kSRPopupTypeSpecialOffer) offers.push_back(request);
        EXPECT_EQ(offers, expected) << "village " << c.currentVillage;
    }
}

TEST_F(KingdomSceneTest, TheBackKeyLeavesForTheMainMenuThroughTheTopBar) {
    KingdomScene* scene = enter();
    scene->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_A, nullptr);
    EXPECT_FALSE(scene->IsLeaving()) << "only the back key counts";
    scene->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK, nullptr);
    EXPECT_TRUE(scene->IsLeaving());
    // The leave is flagged at once, but the director's running scene is checked after the next
    // step.
    harness.step(0.f);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(KingdomSceneTest, TheCastleButtonFollowsTheCastleShop) {
    KingdomScene* scene = enter();
    BottomMenuBar* bar = scene->GetBottomMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->GetCastleButton()->isEnabled()) << "the shop opens with village 2";
    struct Case {
        bool shopOpen, castleOnSale, enabled;
    };
    // An open shop without a castle on sale, or a castle on sale behind a closed shop, keeps the
    // button off; it takes both.
    for (const Case c : {Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        // Starts from an empty save, so an entity unlocked in an earlier case does not carry over.
        save()->Clear();
        save()->SetCastleShopEnabled(c.shopOpen);
        if (c.castleOnSale) save()->addUnlockedEntity(1);
        // The save was changed behind the bar's back, so it has to be told to look again.
        bar->RefreshButtonEnablity();
        EXPECT_EQ(save()->getCastleShopList().empty(), !c.castleOnSale);
        EXPECT_EQ(bar->GetCastleButton()->isEnabled(), c.enabled) << c.shopOpen << c.castleOnSale;
    }
}

TEST_F(KingdomSceneTest, TheLeavingKingdomHidesOnlyItsOwnBottomBar) {
    enter();
    // Created while the first kingdom is still running, so for a time two bottom bars exist.
    KingdomScene* second = KingdomScene::create();
    ASSERT_NE(second, nullptr);
    harness.runScene(second);  // the first one's exit starts while the second one's bar is the global one
    harness.runFor(1.f);
    EXPECT_TRUE(second->GetBottomMenuBar()->isVisible());
    // The first scene's exit must neither hide the newer bar nor clear the global pointer to it.
    EXPECT_EQ(BottomMenuBar::spInstance, second->GetBottomMenuBar());
}

TEST_F(KingdomSceneTest, AVillageLeavesOnceForTheKingdomBehindTheClouds) {
    VillageDefinition* village = mpConfig->GetVillageDefinition(1);
    ASSERT_NE(village, nullptr);
    VillageScene* scene = VillageScene::create(village, false, kSceneTypeMainMenu, nullptr);
    ASSERT_NE(scene, nullptr);
    harness.runScene(scene);
    harness.runFor(0.5f);
    int built = 0;
    auto factory = [&built]() -> engine::Node* {
        ++built;
        return VillageScene::PrepareKingdomSceneForTransition();
    };
    // An empty factory is ignored and does not use up the single leave: the real factory still
    // works afterwards.
    scene->LeaveVillageAndGoToAnotherScene({});
    EXPECT_EQ(built, 0);
    scene->LeaveVillageAndGoToAnotherScene(factory);
    // The second call comes while the first leave is under way and must not build another kingdom.
    scene->LeaveVillageAndGoToAnotherScene(factory);
    harness.runFor(1.f);  // the drops on the map fly home first
    EXPECT_EQ(built, 1) << "the village is left once";
    // Gives the transition time to finish, so that the kingdom is the running scene and no longer
    // an incoming one.
    harness.runFor(5.f);
    auto* kingdom = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(kingdom, nullptr);
    EXPECT_TRUE(profile()->PlayerOnKingdom);
}

TEST_F(KingdomSceneTest, TheTaxesNotificationsAreToldOnTheMap) {
    KingdomScene* scene = enter();
    // Of the twelve types from 1000 to 1011 the map refuses just 1005 and 1006.
    for (int type = 1000; type <= 1011; ++type)
        EXPECT_EQ(scene->CanShowNotification(static_cast<NotificationType>(type)), type != 1005 && type != 1006)
            << type;
}

TEST_F(KingdomSceneTest, TheKingdomIsLeftOnce) {
    KingdomScene* scene = enter();
    int built = 0;
    // With nothing to go to, the scene must stay usable: a leave that locked the input first would
    // strand the player.
    scene->LeaveKingdomAndGoToAnotherScene({});
    EXPECT_FALSE(scene->IsLeaving());
    EXPECT_TRUE(scene->IsInputEnabled());
    auto factory = [&built]() -> engine::Scene* {
        ++built;
        return engine::Scene::create();
    };
    scene->LeaveKingdomAndGoToAnotherScene(factory);
    // The same factory is passed twice, so a second leave would raise the count to 2.
    scene->LeaveKingdomAndGoToAnotherScene(factory);
    EXPECT_TRUE(scene->IsLeaving());
    EXPECT_FALSE(scene->IsInputEnabled());
    // The land layer keeps an input flag of its own, which has to be switched off along with the
    // scene's.
    EXPECT_FALSE(scene->GetLandLayer()->mbInputEnabled);
    harness.step(0.f);
    EXPECT_EQ(built, 1);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(KingdomSceneTest, TheCastleQueriesAnswerTheLandsDecorations) {
    // The decorations are put in the save before entry, so the land is built with them in place.
    save()->addDecorToSpotHistory(1, 1);
    save()->addDecorToSpotHistory(2, 2);
    KingdomScene* scene = enter();
    EXPECT_TRUE(scene->IsCastleBuilt());
    EXPECT_EQ(scene->GetBonusRunesFromDecorations(), 3);
    // Written as two terms to show that the bonus times add up, here to 10800.
    EXPECT_EQ(scene->GetTotalBonusTimeFromDecorations(), 7200 + 3600);
}

// Pictures of the map: a fresh game; village 1 finished with spot 2 open (and short of tiles), the
// castle built and due; and the caravan on its way to spot 4.
TEST_F(KingdomSceneTest, Pictures) {
    auto fill = [](const char* frame) { return engine::Texture2D::placeholderFillColor(frame); };
    const engine::Color4B background = fill("land_background_1400x768.png");
    engine::Texture2D* finished = nullptr;  // the village's look, kept for the second picture
    {
        enter();
        auto picture = testsupport::screenshotRunningScene("kingdom_fresh");
        EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(200, 340), "land_village_01_active.png"))
            << "the active village";
        EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(410, 530), "land_background_1400x768.png"))
            << "spot 2 and its village hidden";
        // Fetched while the first scene is up, because the second picture compares against this
        // very texture.
        finished = engine::SpriteFrameCache::getInstance()->findSpriteFrame("land_village_01.png")->getTexture();
        // Holds a reference of the test's own, so the texture outlives the first scene; it is
        // released right after the comparison in the second block.
        finished->retain();
        // The kingdom's name at the bottom centre, between the bottom bar's buttons.
        EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(300, 40), KingdomLabel::kBannerImage))
            << "the name banner";
        // Both buttons are sampled at the same height, so a difference in colour comes from the
        // dimming and not from the position.
        const engine::Color4B almanac = picture->readPixel(40, 48), castle = picture->readPixel(180, 48);
        EXPECT_NE(almanac, background) << "the almanac button";
        EXPECT_NE(castle, almanac) << "the castle button dimmed while its shop is closed";
        EXPECT_NE(castle, background);
    }
    // Both the stored container and the land's save in memory are emptied, so the next picture
    // starts from the state set here alone.
    CloudSaveManager::GetInstance()->deleteWholeSave();
    save()->Clear();
    profile()->SetVillageState(1, 3);
    save()->setSpotState(1, 8);
    save()->addDecorToSpotHistory(1, 1);
    time.advance(0);
    {
        enter();
        // The castle's bonus falls due.
        time.advance(7300);
        // Lets the map react to the new time before the picture is taken.
        harness.runFor(0.5f);
        auto picture = testsupport::screenshotRunningScene("kingdom_progress");
        EXPECT_TRUE(testsupport::showsTexture(picture->readPixel(255, 340), finished)) << "the finished village";
        finished->release();
        // The test set only spot 1; spot 2 was opened by the scene itself, while spot 3 stays at
        // -1 because the spot before it is not finished.
        EXPECT_EQ(save()->getSpotState(2), 2);
        EXPECT_EQ(save()->getSpotState(3), -1);
        auto* layer = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene())->GetLandLayer();
        // Exactly one of each: spot 2 is the only one that is open and still locked.
        EXPECT_EQ(layer->mpSpotlightsLayer->getChildrenCount(), 1u);
        EXPECT_EQ(layer->mpPadlocksLayer->getChildrenCount(), 1u);
        EXPECT_TRUE(layer->IsCastleExclamationMarkVisible());
        EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(450, 490), "gui_lock.png")) << "the padlock over spot 2";
    }
    CloudSaveManager::GetInstance()->deleteWholeSave();
    save()->Clear();
    for (int village : {1, 2}) profile()->SetVillageState(village, 3);
    for (int spot : {1, 2, 3}) save()->setSpotState(spot, 8);
    save()->setSpotState(4, 4);
    // State 4 alone is not the whole journey: the spot travelled to and the current obstacle are
    // stored separately.
    save()->SetTravellingToSpot(4);
    save()->SetCurrentObstacleIndex(0);
    {
        enter();
        auto picture = testsupport::screenshotRunningScene("kingdom_travel");
        auto* layer = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene())->GetLandLayer();
        // Banners are tagged with their spot's ID, so tag 4 finds the one over spot 4.
        EXPECT_NE(layer->mpBannersLayer->getChildByTag(4), nullptr);
        EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(950, 520), "gui_banner.png"))
            << "the banner over spot 4";
    }
}

// The castle build mode's bar: it rises from the bottom edge with its choose text and marker while
// the kingdom's name and the bottom bar go down.
TEST_F(KingdomSceneTest, PictureOfTheBuildBar) {
    LandLayer* layer = enter()->GetLandLayer();
    // Drives the layer directly instead of going through a tap on the castle, so the picture
    // covers the bar and nothing before it.
    layer->hideKingdomName();
    layer->showNotification(layer->mpChooseDecorContent);
    // One second is enough for the bar to rise and the others to go; the state check below fails
    // if it is still moving.
    harness.runFor(1.f);
    auto picture = testsupport::screenshotRunningScene("kingdom_build_bar");
    EXPECT_EQ(layer->mpNotificationBar->getState(), NotificationBar::kStateShown);
    EXPECT_FALSE(layer->mpKingdomLabel->isVisible());
    // The layer is a direct child of the scene, which is how the bottom bar is reached from it.
    EXPECT_FALSE(dynamic_cast<KingdomScene*>(layer->getParent())->GetBottomMenuBar()->isVisible());
    // The content sits in the middle of the 87-point bar at the bottom, the marker between its texts.
    const engine::Rect marker = layer->mpChooseDecorContent->getChildren()[1]->getBoundingBox();
    const engine::Vec2 centre =
        layer->mpChooseDecorContent->convertToWorldSpace(engine::Vec2(marker.getMidX(), marker.getMidY()));
    // Half of 87 is 43.5, so the marker's centre has to lie between 42.5 and 44.5.
    EXPECT_NEAR(centre.y, 87.f / 2.f, 1.f);
    EXPECT_TRUE(testsupport::showsFrame(picture->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y)),
                                        "map_marker_build.png"));
    // Near the left edge, clear of the content: y = 80 is inside the 87-point bar and y = 120 is
    // above it.
    const engine::Color4B dimmed = picture->readPixel(5, 80), map = picture->readPixel(5, 120);
    EXPECT_LT(dimmed.g, map.g) << "the bar's background darkens the map";
}

}  // namespace
