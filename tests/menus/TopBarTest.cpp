// The top bar: its parts by mode, the refreshes and reveals, the lift above popups, the back and plus
// buttons and the tooltip sources.

#include <gtest/gtest.h>

#include <memory>

#include "board/GameRuleset.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/popups/PopupData.h"
#include "core/startup/Loading.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/Screenshot.h"
#include "menus/TopBar.h"
#include "notifications/TooltipsManager.h"
#include "profile/Profile.h"
#include "shop/InAppsPopup.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/SRScaleBar.h"
#include "village/VillageDefinition.h"

namespace {

using engine::Vec2;

class TopBarTest : public ::testing::Test {
protected:
    TopBarTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        Loading::InitializeStaticConfig();  // texts, the sound table, the static data
        Profile::Create();
        TooltipsManager::GetInstance()->RemoveAll();
        mpVillage = std::make_unique<VillageDefinition>(1, 1, "", "", kCurrencyCoins, 0, 0, 1, std::vector<int>{},
                                                        std::vector<int>{}, 0, std::vector<ActionDesc>{},
                                                        std::vector<ActionDesc>{}, std::vector<MusicName>{}, 0);
        mpVillage->GetGameRuleset()->mbGrantsExperience = true;
    }
    ~TopBarTest() override {
        TooltipsManager::GetInstance()->RemoveAll();
        mFixture.reset();
        Profile::Cleanup();
        Loading::CleanupAllStatics();
        Loading::ResetFlags();
    }
    Profile& player() { return *Profile::GetInstance(); }
    scenetest::TestScene* scene() { return mFixture->scene(); }
    TopBar* AddBar(TopBarMode mode, VillageDefinition* village) {
        scene()->AddTopBar(mode, village);
        return scene()->GetTopBar();
    }
    static int Effects() { return engine::AudioEngine::getInstance()->getStartedEffectCount(); }

    std::unique_ptr<scenetest::SceneFixture> mFixture = std::make_unique<scenetest::SceneFixture>();
    std::unique_ptr<VillageDefinition> mpVillage;
};

TEST_F(TopBarTest, EachModeHasItsPartsAndTheBoardBarAnswersZeroForWhatItLacks) {
    TopBar* board = TopBar::create(scene(), mpVillage.get(), kTopBarModeBoard);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetInfluenceGroup(), nullptr);
    EXPECT_EQ(board->GetLevelGroup(), nullptr);
    EXPECT_EQ(board->GetWorkersGroup(), nullptr);
    EXPECT_EQ(board->GetInfluenceWorldPosition(), Vec2(0, 0));
    EXPECT_EQ(board->GetWorkerWorldPosition(), Vec2(0, 0));
    EXPECT_EQ(board->GetXPProgressBarWorldPosition(), Vec2(0, 0));
    const int effects = Effects();
    board->UpdateParts(2 | 4 | 8 | 16 | 64 | 128, true);
    EXPECT_EQ(Effects(), effects) << "nothing of those parts on a board";
    EXPECT_FLOAT_EQ(board->GetLeftSideWidth(), 351.f);

    TopBar* kingdom = TopBar::create(scene(), nullptr, kTopBarModeKingdom);
    EXPECT_NE(kingdom->GetInfluenceGroup(), nullptr);
    EXPECT_NE(kingdom->GetLevelGroup(), nullptr);
    EXPECT_EQ(kingdom->GetWorkersGroup(), nullptr);
    EXPECT_EQ(kingdom->GetExperienceBar(), nullptr);
    EXPECT_EQ(kingdom->GetLevelBar()->getOpacity(), 0) << "only the crest shows";

    TopBar* village = TopBar::create(scene(), mpVillage.get(), kTopBarModeVillage);
    EXPECT_NE(village->GetWorkersGroup(), nullptr);
    EXPECT_NE(village->GetExperienceBar(), nullptr);
    EXPECT_EQ(TopBar::spInstance, village) << "the latest bar";
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_EQ(village->GetBackButton()->getPosition(), Vec2(33.f, win.height - 33.f));
    EXPECT_EQ(village->GetLevelBar()->getPosition(), Vec2(win.width - 33.f, win.height - 33.f));
    EXPECT_EQ(village->getChildrenCount(), 0u) << "the groups are siblings, not children";
}

TEST_F(TopBarTest, RefreshesRevealsAndPlusButtons) {
    player().GoldUnlocked = false;
    player().InAppsUnlocked = false;
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    int effects = Effects();
    bar->UpdateParts(0, true);
    EXPECT_EQ(Effects(), effects);
    const size_t crestChildren = bar->GetCrest()->getChildrenCount();
    bar->UpdateParts(128, false);
    EXPECT_EQ(bar->GetCrest()->getChildrenCount(), crestChildren);
    bar->UpdateParts(128, true);
    EXPECT_EQ(Effects(), effects) << "particles, no sound";

    player().Gold = 321;
    bar->UpdateParts(1, false);
    EXPECT_EQ(bar->GetCoinsCounter()->getString(), "321") << "written while hidden";
    EXPECT_FALSE(bar->GetCoinsGroup()->isVisible());
    EXPECT_FALSE(bar->GetCoinsPlusButton()->isVisible());
    EXPECT_FALSE(bar->GetCoinsPlusButton()->isEnabled());
    player().GoldUnlocked = true;
    player().InAppsUnlocked = true;
    bar->UpdateParts(1, true);
    EXPECT_TRUE(bar->GetCoinsGroup()->isVisible());
    EXPECT_TRUE(bar->GetCoinsPlusButton()->isVisible());
    EXPECT_GT(Effects(), effects) << "the coins sound";

    // 150 in a level from 100 to 200.
    player().ExpCurrent = 150;
    player().LevelStartExpLimit = 100;
    player().NextLevelExpLimit = 200;
    bar->UpdateParts(2 | 4, false);
    EXPECT_FLOAT_EQ(bar->GetXPProgressBarPercentage(), 50.f);
    EXPECT_EQ(bar->GetExperienceText()->getString(), "50/100");
    const std::string level = bar->GetLevelNumber()->getString();
    player().Level += 1;
    bar->UpdateParts(16, false);
    EXPECT_NE(bar->GetLevelNumber()->getString(), level);
}

TEST_F(TopBarTest, PopupsLiftTheirGroupsAndTheirClosingRestoresExactly) {
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    const TopBarPartsVisibility start = bar->GetPartsVisibility();
    scenetest::TestPopup* almanac = mFixture->Push(kSRPopupTypeAlmanac);
    const int z = almanac->getLocalZOrder() + 1;
    EXPECT_EQ(bar->GetPartsVisibility(), (TopBarPartsVisibility{30, z, z, z, z, z}));
    EXPECT_EQ(bar->GetCoinsGroup()->getLocalZOrder(), z);
    EXPECT_FALSE(bar->GetBackButtonGroup()->isEnabled());

    scenetest::TestPopup* other = mFixture->Push(kSRPopupTypeConfirmation);  // unlisted: EMPTY
    EXPECT_EQ(bar->GetPartsVisibility(), (TopBarPartsVisibility{30, z, z, z, z, z}));
    EXPECT_EQ(bar->GetPartsVisibilityDepth(), 2u);
    scene()->TryToDestroyPopup(other);
    mFixture->harness().runFor(0.3f);
    EXPECT_EQ(bar->GetPartsVisibility(), (TopBarPartsVisibility{30, z, z, z, z, z})) << "the almanac's lift stays";
    EXPECT_FALSE(bar->GetBackButtonGroup()->isEnabled()) << "a popup is left";

    // A popup that never announced its opening takes nothing back.
    scenetest::TestPopup* silent = scenetest::TestPopup::create(scene(), kSRPopupTypeBarrier);
    sendEvent(new VRNEvent("destroyed", kVRNEventPopupDestroyed, new VRNEventData<SRPopup*>(silent)));
    EXPECT_EQ(bar->GetPartsVisibilityDepth(), 1u);

    scene()->TryToDestroyPopup(almanac);
    mFixture->harness().runFor(0.3f);
    EXPECT_EQ(bar->GetPartsVisibility(), start);
    EXPECT_TRUE(bar->GetBackButtonGroup()->isEnabled());
    bar->PopPartsVisibility();
    EXPECT_EQ(bar->GetPartsVisibility(), start) << "an empty stack changes nothing";
}

TEST_F(TopBarTest, TheBottomPopupClosingFirstLeavesTheTopOnesLift) {
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    scenetest::TestPopup* entry = mFixture->Push(kSRPopupTypeEnterField);
    const int low = entry->getLocalZOrder() + 1;
    scenetest::TestPopup* store = mFixture->Push(kSRPopupTypeInApps);
    const int high = store->getLocalZOrder() + 1;
    EXPECT_EQ(bar->GetPartsVisibility().miCoins, high);
    EXPECT_FALSE(bar->GetCoinsPlusButton()->isEnabled());
    scene()->TryToDestroyPopup(entry);
    mFixture->harness().runFor(0.3f);
    EXPECT_EQ(bar->GetPartsVisibility().miCoins, high) << "the store is still open";
    scene()->TryToDestroyPopup(store);
    mFixture->harness().runFor(0.3f);
    EXPECT_EQ(bar->GetPartsVisibility(), TopBarPartsVisibility::DEFAULT);
    (void)low;
}

TEST_F(TopBarTest, PlusButtonsAskForTheStoreOnTheirTab) {
    TopBar* bar = AddBar(kTopBarModeKingdom, nullptr);
    std::vector<std::pair<int, std::string>> asked;
    scene()->mmBuilders[kSRPopupTypeInApps] = [&asked](scenetest::TestScene* s, PopupData* data) -> SRPopup* {
        if (auto* store = dynamic_cast<InAppPopupData*>(data)) asked.emplace_back(store->meTab, store->msSource);
        return scenetest::TestPopup::create(s, kSRPopupTypeInApps);
    };
    bar->AddMoneyCallback(nullptr);
    scene()->RemoveAllPopups();
    mFixture->harness().runFor(0.3f);
    bar->AddRunesCallback(nullptr);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(2, std::string("top bar coins")));
    EXPECT_EQ(asked[1], std::make_pair(1, std::string("top bar runes")));
}

TEST_F(TopBarTest, TooltipSourcesComeAndGoWithPopups) {
    player().InfluenceUnlocked = true;
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    TooltipsManager* tooltips = TooltipsManager::GetInstance();
    EXPECT_TRUE(tooltips->IsTooltipAdded(kTooltipSourceInfluence));
    EXPECT_TRUE(tooltips->IsTooltipAdded(kTooltipSourceWorkers));
    EXPECT_TRUE(tooltips->IsTooltipAdded(kTooltipSourceExperience)) << "village 1 not yet finished";
    const TooltipsManager::Source* before = tooltips->GetTooltip(kTooltipSourceWorkers);
    bar->PrepareTooltips();
    EXPECT_EQ(tooltips->GetTooltip(kTooltipSourceWorkers), before) << "nothing new";
    EXPECT_EQ(before->preferences,
              (std::vector<TooltipPositioning>{kTooltipPositioningTop, kTooltipPositioningRight,
                                               kTooltipPositioningLeft, kTooltipPositioningBottom}));
    scenetest::TestPopup* popup = mFixture->Push(kSRPopupTypeConfirmation);
    EXPECT_FALSE(tooltips->IsTooltipAdded(kTooltipSourceInfluence));
    scene()->TryToDestroyPopup(popup);
    mFixture->harness().runFor(0.3f);
    EXPECT_TRUE(tooltips->IsTooltipAdded(kTooltipSourceInfluence));
    player().Villages[1] = 3;  // finished
    tooltips->RemoveAll();
    bar->PrepareTooltips();
    EXPECT_FALSE(tooltips->IsTooltipAdded(kTooltipSourceExperience));
}

TEST_F(TopBarTest, VillageBarPicture) {
    player().GoldUnlocked = player().RunesUnlocked = player().InfluenceUnlocked = player().InAppsUnlocked = true;
    player().ExpCurrent = 150;
    player().LevelStartExpLimit = 100;
    player().NextLevelExpLimit = 200;
    TopBar* bar = AddBar(kTopBarModeVillage, mpVillage.get());
    bar->UpdateAllParts(false);
    auto picture = testsupport::screenshotRunningScene("top_bar_village");
    ASSERT_NE(picture, nullptr);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Color4B ground =
        picture->readPixel(static_cast<int>(win.width / 2), static_cast<int>(win.height / 2));
    const engine::Color4B back = picture->readPixel(33, static_cast<int>(win.height) - 33);
    EXPECT_NE(back, ground) << "the back button at (33, H - 33)";
}

}  // namespace
