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
#include "engine/base/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "harness/Screenshot.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSpot.h"
#include "menus/TopBar.h"

namespace {

using kingdomtest::KingdomTest;

class KingdomSceneTest : public KingdomTest {
protected:
    void TearDown() override {
        engine::Director::getInstance()->end();
        harness.step(0.f);
        KingdomTest::TearDown();
    }
    KingdomScene* enter() {
        KingdomScene* scene = KingdomScene::create();
        EXPECT_NE(scene, nullptr);
        harness.runScene(scene);
        harness.runFor(1.f);
        return scene;
    }
    timetest::ManagedTime time;
};

TEST_F(KingdomSceneTest, EntryShowsLandOneAndRecordsWhereThePlayerIs) {
    profile()->PlayerOnCaravan = true;
    profile()->CurrentBoard = 2;
    profile()->InAppsUnlocked = false;
    std::vector<int> managers;
    VRNEventListenerFunctional listener([&managers](VRNEventListenerFunctional*, const VRNEvent* event) {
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
    managers.clear();
    harness.runScene(KingdomScene::create());
    EXPECT_EQ(managers, std::vector<int>{1});
}

TEST_F(KingdomSceneTest, TheTaxesNotificationsAreToldOnTheMap) {
    KingdomScene* scene = enter();
    for (int type = 1000; type <= 1011; ++type)
        EXPECT_EQ(scene->CanShowNotification(static_cast<NotificationType>(type)), type != 1005 && type != 1006)
            << type;
}

TEST_F(KingdomSceneTest, TheKingdomIsLeftOnce) {
    KingdomScene* scene = enter();
    int built = 0;
    scene->LeaveKingdomAndGoToAnotherScene({});
    EXPECT_FALSE(scene->IsLeaving());
    EXPECT_TRUE(scene->IsInputEnabled());
    auto factory = [&built]() -> engine::Scene* {
        ++built;
        return engine::Scene::create();
    };
    scene->LeaveKingdomAndGoToAnotherScene(factory);
    scene->LeaveKingdomAndGoToAnotherScene(factory);
    EXPECT_TRUE(scene->IsLeaving());
    EXPECT_FALSE(scene->IsInputEnabled());
    EXPECT_FALSE(scene->GetLandLayer()->mbInputEnabled);
    harness.step(0.f);
    EXPECT_EQ(built, 1);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(KingdomSceneTest, TheCastleQueriesAnswerTheLandsDecorations) {
    save()->addDecorToSpotHistory(1, 1);
    save()->addDecorToSpotHistory(2, 2);
    KingdomScene* scene = enter();
    EXPECT_TRUE(scene->IsCastleBuilt());
    EXPECT_EQ(scene->GetBonusRunesFromDecorations(), 3);
    EXPECT_EQ(scene->GetTotalBonusTimeFromDecorations(), 7200 + 3600);
}

// Pictures of the map: a fresh game; village 1 finished with spot 2 open (and short of tiles), the
// castle built and due; and the caravan on its way to spot 4.
TEST_F(KingdomSceneTest, Pictures) {
    auto fill = [](const char* frame) { return engine::Texture2D::placeholderFillColor(frame); };
    const engine::Color4B background = fill("land_background_1400x768.png");
    {
        enter();
        auto picture = testsupport::screenshotRunningScene("kingdom_fresh");
        EXPECT_EQ(picture->readPixel(200, 340), fill("land_village_01_active.png")) << "the active village";
        EXPECT_EQ(picture->readPixel(410, 530), background) << "spot 2 and its village hidden";
    }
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
        harness.runFor(0.5f);
        auto picture = testsupport::screenshotRunningScene("kingdom_progress");
        EXPECT_EQ(picture->readPixel(255, 340), fill("land_village_01.png")) << "the finished village";
        EXPECT_EQ(save()->getSpotState(2), 2);
        EXPECT_EQ(save()->getSpotState(3), -1);
        auto* layer = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene())->GetLandLayer();
        EXPECT_EQ(layer->mpSpotlightsLayer->getChildrenCount(), 1u);
        EXPECT_EQ(layer->mpPadlocksLayer->getChildrenCount(), 1u);
        EXPECT_TRUE(layer->IsCastleExclamationMarkVisible());
        EXPECT_EQ(picture->readPixel(450, 490), fill("gui_lock.png")) << "the padlock over spot 2";
    }
    CloudSaveManager::GetInstance()->deleteWholeSave();
    save()->Clear();
    for (int village : {1, 2}) profile()->SetVillageState(village, 3);
    for (int spot : {1, 2, 3}) save()->setSpotState(spot, 8);
    save()->setSpotState(4, 4);
    save()->SetTravellingToSpot(4);
    save()->SetCurrentObstacleIndex(0);
    {
        enter();
        auto picture = testsupport::screenshotRunningScene("kingdom_travel");
        auto* layer = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene())->GetLandLayer();
        EXPECT_NE(layer->mpBannersLayer->getChildByTag(4), nullptr);
        EXPECT_EQ(picture->readPixel(950, 520), fill("gui_banner.png")) << "the banner over spot 4";
    }
}

}  // namespace
