// The village bar's experience conversion: the step per frame, the pauses for the shop, the
// almanac and the level-up popup, the finish mode, and what a level reached saves, asks for and
// reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/GameRuleset.h"
#include "core/audio/AudioManager.h"
#include "core/startup/Loading.h"
#include "data/Config.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/LogCapture.h"
#include "menus/TopBar.h"
#include "notifications/TooltipsManager.h"
#include "notifications/TutorialManager.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxImplementationTest.h"
#include "profile/Profile.h"
#include "tests/core/SceneTestSupport.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
const char* const kSaveLine = "finishSaveTransaction received";

// Every test drives one village top bar by hand, frame by frame, and then looks at the profile,
// the popup stack, the fill sound and the recorded analytics. The profile, tutorial, tooltip and
// analytics objects are singletons, so the constructor sets them up and the destructor clears them
// for the next test.
class ExperienceConversionTest : public ::testing::Test {
protected:
    ExperienceConversionTest() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Atlases/gui.plist");
        Loading::InitializeStaticConfig();
        Profile::Create();
        TutorialManager::Create();
        mpAnalytics = new FuseboxxImplementationTest();
        Fuseboxx::Create()->SetImplementation(mpAnalytics);
        TooltipsManager::GetInstance()->RemoveAll();
        mpVillage = std::make_unique<VillageDefinition>(1, 1, "", "", kCurrencyCoins, 0, 0, 1, std::vector<int>{},
                                                        std::vector<int>{}, 0, std::vector<ActionDesc>{},
                                                        std::vector<ActionDesc>{}, std::vector<MusicName>{}, 0);
        // The ruleset has to grant experience before the bar sees its first update; with the flag
        // off, a frame converts nothing and just shows a full bar, as a later test proves.
        mpVillage->GetGameRuleset()->mbGrantsExperience = true;
        scene()->BuildTestPopupsFor({kSRPopupTypeLevelUp, kSRPopupTypeSpecialOffer, kSRPopupTypeEndOfVillage,
                                     kSRPopupTypeVillageShop, kSRPopupTypeAlmanac});
        // The bar gets a plain pointer to the village, so mpVillage must outlive the scene that
        // holds the bar.
        scene()->AddTopBar(kTopBarModeVillage, mpVillage.get());
        mpBar = scene()->GetTopBar();
        // Driven by hand: the engine's own schedule would add frames of its choosing.
        mpBar->unscheduleUpdate();
    }
    ~ExperienceConversionTest() override {
        TooltipsManager::GetInstance()->RemoveAll();
        // The scene goes first, while the singletons and the village still exist. Left to member
        // destruction, mpVillage would be freed before mFixture, because members die in reverse
        // order of declaration, and Profile and the others would be gone even earlier.
        mFixture.reset();
        Fuseboxx::Cleanup();
        TutorialManager::Cleanup();
        Profile::Cleanup();
        Loading::CleanupAllStatics();
        Loading::ResetFlags();
    }
    Profile& player() { return *Profile::GetInstance(); }
    scenetest::TestScene* scene() { return mFixture->scene(); }
    /// The player at `level`, at its start, with `pending` experience waiting.
    void AtLevel(int level, uint32_t pending) {
        // Order matters: CalculateXP works from Level, and LevelStartExpLimit is read only after
        // it. AtLevel(3, 1000) therefore puts ExpCurrent at 170, the start of level 3, with 210 to
        // go to level 4 at 380.
        player().Level = level;
        player().CalculateXP();
        player().ExpCurrent = player().LevelStartExpLimit;
        player().ExpPool = pending;
    }
    // Counts instead of searching, so a check for 1 fails on a missing popup and also on one
    // pushed twice.
    int Count(SRPopupType type) const {
        int count = 0;
        for (SRPopup* popup : mFixture->scene()->GetPopupStack())
            if (popup->mePopupType == type) ++count;
        return count;
    }
    // Without an audio manager this is false, so only the checks that expect true prove that there
    // is a manager to ask.
    static bool FillPlaying() {
        AudioManager* audio = AudioManager::GetInstance();
        return audio && audio->IsSoundPlaying(SoundName(42));
    }

    // Built by its initializer, before the constructor body runs, since the body already calls
    // scene().
    std::unique_ptr<scenetest::SceneFixture> mFixture = std::make_unique<scenetest::SceneFixture>();
    std::unique_ptr<VillageDefinition> mpVillage;
    // Kept to read back what was sent. It is handed to Fuseboxx in the constructor and not deleted
    // by this class.
    FuseboxxImplementationTest* mpAnalytics = nullptr;
    TopBar* mpBar = nullptr;
};

TEST_F(ExperienceConversionTest, StepIsATenthOfThePoolPerTenthOfASecondAtLeastOne) {
    struct Case {
        uint32_t pending;
        uint32_t step;
    };
    // The step is pool * 10 * frame time: 600 * 10 / 60 = 100 and 60 * 10 / 60 = 10, while 5 gives
    // 0.83 and is raised to 1. Level 3 spans 210 points, so even the step of 100 reaches no level
    // and the bar goes on converting.
    for (const Case& c : {Case{1, 1}, Case{5, 1}, Case{600, 100}, Case{60, 10}}) {
        AtLevel(3, c.pending);
        const uint32_t start = player().ExpCurrent;
        mpBar->update(kFrame);
        EXPECT_EQ(player().ExpCurrent - start, c.step) << c.pending;
        EXPECT_EQ(player().ExpPool, c.pending - c.step) << c.pending;
        EXPECT_TRUE(mpBar->IsConverting());
    }
    // The last case left 50 of its 60 pending, so the fill is still playing here. Emptying the
    // pool then silences it within a single update.
    EXPECT_TRUE(FillPlaying());
    player().ExpPool = 0;
    mpBar->update(kFrame);
    EXPECT_FALSE(FillPlaying()) << "nothing pending";
}

TEST_F(ExperienceConversionTest, ALevelPausesUntilTheLevelUpPopupIsDestroyedThenTheNextFollows) {
    AtLevel(1, 200);  // level 2 at 50, level 3 at 170
    // The counter caps each loop at 600 frames, ten seconds of play; if the level is never
    // reached, the level check below fails instead of the test hanging.
    int frames = 0;
    while (player().Level == 1 && frames++ < 600) mpBar->update(kFrame);
    EXPECT_EQ(player().Level, 2);
    EXPECT_FALSE(mpBar->IsConverting());
    EXPECT_FALSE(FillPlaying());
    EXPECT_EQ(Count(kSRPopupTypeLevelUp), 1);
    const uint32_t pool = player().ExpPool;
    for (int i = 0; i < 30; ++i) mpBar->update(kFrame);
    EXPECT_EQ(player().ExpPool, pool) << "paused while the popup is up";

    // Destroying the popup is what sets the bar converting again. The half second lets the popup
    // go, and the bar has no schedule of its own in that time, so the loop below does the
    // converting.
    scene()->TryToDestroyPopup(kSRPopupTypeLevelUp);
    mFixture->harness().runFor(0.5f);
    EXPECT_TRUE(mpBar->IsConverting());
    frames = 0;
    while (player().Level == 2 && frames++ < 600) mpBar->update(kFrame);
    EXPECT_EQ(player().Level, 3);
    EXPECT_EQ(Count(kSRPopupTypeLevelUp), 1);
    // Level 2 takes 50 and level 3 another 120, so 200 - 170 = 30 stay pending. The exact figure
    // shows that a step stops at the level's limit and that nothing past it is lost or converted
    // early.
    EXPECT_EQ(player().ExpPool, 30u);
}

TEST_F(ExperienceConversionTest, ShopOrAlmanacPausesAtOnceAndTheFillStopsTheNextFrame) {
    for (SRPopupType type : {kSRPopupTypeVillageShop, kSRPopupTypeAlmanac}) {
        AtLevel(3, 600);
        mpBar->update(kFrame);
        ASSERT_TRUE(FillPlaying());
        mFixture->Push(type);
        // Read after the first frame took 100 of the 600, so it holds 500. The next update must
        // notice the popup before converting, or this number would change.
        const uint32_t pool = player().ExpPool;
        mpBar->update(kFrame);
        EXPECT_FALSE(mpBar->IsConverting()) << type;
        EXPECT_EQ(player().ExpPool, pool);
        EXPECT_TRUE(FillPlaying()) << "stopped only on the next frame";
        // Pausing and silencing are two separate frames: the one before cleared the converting
        // state and left the sound alone, and this one finds the state cleared and stops it.
        mpBar->update(kFrame);
        EXPECT_FALSE(FillPlaying());
        scene()->TryToDestroyPopup(type);
        mFixture->harness().runFor(0.5f);
        EXPECT_TRUE(mpBar->IsConverting()) << "resumed on its 102";
        mpBar->update(kFrame);
        EXPECT_LT(player().ExpPool, pool);
    }
}

TEST_F(ExperienceConversionTest, AFillStoppedFromOutsideStartsAgainOnTheNextFrame) {
    AudioManager* audio = AudioManager::GetInstance();
    ASSERT_NE(audio, nullptr);
    // fillPlays matches one file name, so a sound with several variants could play under a name it
    // doesn't look for.
    ASSERT_EQ(audio->GetSoundVariantCount(SoundName(42)), 1);
    const std::string file = audio->GetSoundData(SoundName(42))->GetFileName();
    // Returns the ids of the active effects whose path ends in the fill's file name. The size
    // shows whether the fill was started twice, and the ids let one case stop just those plays.
    const auto fillPlays = [&file] {
        std::vector<int> ids;
        for (const engine::AudioEngine::Effect& effect : engine::AudioEngine::getInstance()->getActiveEffects())
            if (effect.path.ends_with(file)) ids.push_back(effect.id);
        return ids;
    };
    struct Case {
        const char* who;
        std::function<void()> stop;
    };
    // Four ways to lose the fill without the bar being told. The bar can pass them all only by
    // asking each frame whether the sound still plays, not by remembering that it started it.
    const Case cases[] = {
        {"another owner, by name", [audio] { audio->StopSoundFile(SoundName(42)); }},
        {"the engine, every effect", [] { engine::AudioEngine::getInstance()->stopAllEffects(); }},
        {"the engine, that play",
         [&fillPlays] {
             for (int id : fillPlays()) engine::AudioEngine::getInstance()->stopEffect(id);
         }},
        {"the engine torn down", [] { engine::AudioEngine::destroyInstance(); }},
    };
    for (const Case& c : cases) {
        // A case runs four frames with steps of 10 at most, so at least 20 of the 60 stay pending.
        // The pool never runs dry, which would stop the fill for a different reason.
        AtLevel(3, 60);
        mpBar->update(kFrame);
        mpBar->update(kFrame);
        ASSERT_TRUE(FillPlaying()) << c.who;
        ASSERT_EQ(fillPlays().size(), 1u) << c.who;
        c.stop();
        EXPECT_FALSE(FillPlaying()) << c.who << ": seen at once";
        mpBar->update(kFrame);
        EXPECT_TRUE(FillPlaying()) << c.who;
        EXPECT_EQ(fillPlays().size(), 1u) << c.who << ": started again, once";
        // One more frame with the fill already back: a bar that started the sound on every update
        // would show two plays here.
        mpBar->update(kFrame);
        EXPECT_EQ(fillPlays().size(), 1u) << c.who;
    }
}

TEST_F(ExperienceConversionTest, ARulesetWithoutExperienceFillsTheBarEveryFrame) {
    mpVillage->GetGameRuleset()->mbGrantsExperience = false;
    player().CurrentVillageDefinition = mpVillage.get();
    AtLevel(3, 600);
    for (int frame = 0; frame < 3; ++frame) {
        // Both values are spoiled before each update, so the checks pass only if that very frame
        // sets them again, not because an earlier one did.
        mpBar->GetExperienceBar()->setPercentage(10.f);
        mpBar->GetExperienceText()->setVisible(true);
        mpBar->update(kFrame);
        EXPECT_FLOAT_EQ(mpBar->GetExperienceBar()->getPercentage(), 100.f);
        EXPECT_FALSE(mpBar->GetExperienceText()->isVisible());
        EXPECT_TRUE(mpBar->IsConverting());
    }
    EXPECT_EQ(player().ExpPool, 600u);
    // Takes the fixture's village out of the profile again, as the pointer was set for this test
    // alone.
    player().CurrentVillageDefinition = nullptr;
}

TEST_F(ExperienceConversionTest, FinishModeConvertsToTheNextLevelInOneFrameThenAsksForTheEnd) {
    AtLevel(3, 1000);  // level 4 at 380
    // The finish mode is needed to get there in one frame: an ordinary step from 1000 would be
    // about 166, short of the 210 that level 4 takes.
    mpBar->AddAllXPToFinishVillage();
    EXPECT_TRUE(mpBar->IsFinishingVillage());
    EXPECT_FALSE(mpBar->GetBackButtonGroup()->isEnabled());
    mpBar->update(kFrame);
    EXPECT_EQ(player().Level, 4);
    EXPECT_EQ(player().ExpPool, 1000u - 210u);
    EXPECT_EQ(Count(kSRPopupTypeLevelUp), 1);
    scene()->TryToDestroyPopup(kSRPopupTypeLevelUp);
    mFixture->harness().runFor(0.5f);

    // With nothing left to convert, the finish mode's next update asks for the end of the village
    // and stops converting.
    player().ExpPool = 0;
    mpBar->update(kFrame);
    EXPECT_FALSE(mpBar->IsConverting()) << "cleared in the same frame";
    EXPECT_EQ(Count(kSRPopupTypeEndOfVillage), 1);
    mpBar->update(kFrame);
    mpBar->AddAllXPToFinishVillage();
    EXPECT_FALSE(mpBar->IsConverting()) << "a second call changes nothing";
    mpBar->update(kFrame);
    EXPECT_EQ(Count(kSRPopupTypeEndOfVillage), 1) << "asked once";

    mpBar->Reset();
    EXPECT_TRUE(mpBar->IsConverting());
    EXPECT_FALSE(mpBar->IsFinishingVillage());
    EXPECT_TRUE(mpBar->GetBackButtonGroup()->isEnabled());
    // Cleared by hand outside the finish mode, so a Reset that switched conversion on regardless
    // would be caught.
    mpBar->mbConversion = false;
    mpBar->Reset();
    EXPECT_FALSE(mpBar->IsConverting()) << "Reset outside the finish mode does nothing";
}

TEST_F(ExperienceConversionTest, ALevelReportsItselfAndLevelTwoStartsItsTutorialOnly) {
    player().Runes = 7;
    player().Gold = 90;
    // A frame of one second would allow a step of 500, so all 50 pending go in at once and land
    // exactly on the start of level 2.
    AtLevel(1, 50);
    mpBar->update(1.f);
    ASSERT_EQ(player().Level, 2);
    ASSERT_FALSE(mpAnalytics->GetSentEvents().empty());
    EXPECT_EQ(mpAnalytics->GetSentEvents().back(), std::make_pair(11, std::string("2")));
    ASSERT_FALSE(mpAnalytics->GetLevels().empty());
    EXPECT_EQ(mpAnalytics->GetLevels().back(), 2) << "the SDK has the new level";
    {
        // The level's reward, reported by its row's currency under "Level up".
        const Config* config = Config::GetInstance();
        const auto& reports = mpAnalytics->GetReports();
        // Searched from the back for the latest currency gain, since other reports may have been
        // sent after it.
        const auto gained = std::find_if(reports.rbegin(), reports.rend(), [](const auto& report) {
            return report.miType == kFuseboxxEventCurrencyGained;
        });
        ASSERT_NE(gained, reports.rend());
        EXPECT_EQ(gained->msParameterValue, FuseboxxHelper::ConvertCurrencyTypeToString(
                                                static_cast<CurrencyType>(config->GetCurrencyTypeForLevel(2))));
        EXPECT_EQ(gained->mmVariables.at("Level up"), config->GetCurrencyValueForLevel(2));
        EXPECT_NE(config->GetCurrencyValueForLevel(2), 0) << "the test world rewards level 2";
    }
    // Held by reference, so the count repeated after level 3 sees the queue as it is then.
    const auto& queue = TutorialManager::GetInstance()->GetQueue();
    EXPECT_EQ(std::count(queue.begin(), queue.end(), kTutorialSecondVillageLevel), 1);

    scene()->TryToDestroyPopup(kSRPopupTypeLevelUp);
    mFixture->harness().runFor(0.5f);
    AtLevel(2, 120);
    mpBar->update(1.f);
    ASSERT_EQ(player().Level, 3);
    EXPECT_EQ(mpAnalytics->GetSentEvents().back(), std::make_pair(11, std::string("3")));
    EXPECT_EQ(std::count(queue.begin(), queue.end(), kTutorialSecondVillageLevel), 1) << "level 3 never starts it";

    // Without analytics support the bar reports no level; the profile's level reward is reported
    // whenever the wrapper exists.
    mpAnalytics->SetSupported(false);
    // The popup of level 3 still pauses the bar; without closing it the next update would convert
    // nothing and level 4 would not come.
    scene()->TryToDestroyPopup(kSRPopupTypeLevelUp);
    mFixture->harness().runFor(0.5f);
    // Exactly one more event may follow, the reward. A level event from the bar would make it two.
    const size_t sent = mpAnalytics->GetSentEvents().size();
    AtLevel(3, 210);
    mpBar->update(1.f);
    ASSERT_EQ(player().Level, 4);
    ASSERT_EQ(mpAnalytics->GetSentEvents().size(), sent + 1);
    EXPECT_EQ(mpAnalytics->GetSentEvents().back().first, kFuseboxxEventCurrencyGained);
}

TEST_F(ExperienceConversionTest, ATestSceneIsNoVillageSoALevelSavesNothing) {
    testsupport::LogCapture log;
    AtLevel(1, 50);
    mpBar->update(1.f);
    ASSERT_EQ(player().Level, 2);
    EXPECT_EQ(log.count(kSaveLine), 0u);
}

TEST_F(ExperienceConversionTest, AVillageSavesOnceOutsideTheFinishModeAndHoldsInEditMode) {
    VillageScene* village = VillageScene::create(mpVillage.get(), false, kSceneTypeMainMenu, nullptr);
    ASSERT_NE(village, nullptr);
    mFixture->harness().runScene(village);
    mFixture->harness().runFor(0.5f);
    TopBar* bar = village->GetTopBar();
    ASSERT_NE(bar, nullptr);
    // This scene has a top bar of its own, not mpBar, so it too must be taken off the engine's
    // schedule.
    bar->unscheduleUpdate();

    AtLevel(3, 600);
    village->SetMode(kVillageSceneModeBuild);
    bar->update(kFrame);
    // Build mode holds the pool but leaves the converting state set, unlike a popup, which clears
    // it.
    EXPECT_EQ(player().ExpPool, 600u) << "nothing converts in build mode";
    EXPECT_TRUE(bar->IsConverting());
    village->SetMode(kVillageSceneModeNormal);

    // The capture starts after the scene is set up, so it counts only the saves that follow.
    testsupport::LogCapture log;
    AtLevel(1, 50);
    bar->update(1.f);
    ASSERT_EQ(player().Level, 2);
    EXPECT_EQ(log.count(kSaveLine), 1u) << log.all();

    // The popup of level 2 is still up and has paused the bar, so conversion is switched on by
    // hand. From 500 an ordinary step is 83, less than the 120 to level 3; only the finish mode
    // gets there in this frame.
    bar->mbConversion = true;
    AtLevel(2, 500);
    bar->AddAllXPToFinishVillage();
    bar->update(kFrame);
    ASSERT_EQ(player().Level, 3);
    EXPECT_EQ(log.count(kSaveLine), 1u) << "no save in the finish mode";
}

}  // namespace
