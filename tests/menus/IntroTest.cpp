// A new game: the choice of sex, the intro with its timed texts and sounds, its skip, and the start
// of play in village 1.

#include "core/audio/AudioManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/MenuTestSupport.h"
#include "profile/ChooseSexPopup.h"
#include "ui/RibbonLabel.h"
#include "village/scene/VillageScene.h"

namespace {

using menutest::MenuTest;

class IntroTest : public MenuTest {
protected:
    // A fresh player's menu with the choice made: the intro has just started.
    MainMenuScene* StartIntro() {
        LoadPlayer();
        MainMenuScene* menu = ShowMenu();
        menu->onStartClick();
        mHarness->runFor(0.5f);
        auto* choice = dynamic_cast<ChooseSexPopup*>(menu->GetPopupFromStack(kSRPopupTypeChooseSex));
        EXPECT_NE(choice, nullptr);
        // The check above only records a failure, because a helper that returns a value can't use
        // ASSERT, so a missing popup must be skipped here.
        if (choice) choice->MaleCallback();
        // The popup hides in 0.1 s; its close starts the intro, which is then on its first frame.
        for (int frame = 0; frame < 60 && !menu->IsIntroPlaying(); ++frame) mHarness->step();
        // Stepping frame by frame stops as soon as the intro plays, so the times in the tests
        // count from its start. The loop gives up after 60 steps, and this check then reports it.
        EXPECT_TRUE(menu->IsIntroPlaying());
        return menu;
    }
    // A ribbon without a label reads as an empty text, so an empty result means that no text is
    // shown, whichever way that came about.
    static std::string RibbonText(MainMenuScene* menu) {
        engine::Label* label = menu->GetKingdomNameRibbon()->getLabel();
        return label ? label->getString() : std::string();
    }
};

TEST_F(IntroTest, ClosedWithoutAChoiceTheMenuStaysAndAsksAgain) {
    LoadPlayer();
    MainMenuScene* menu = ShowMenu();
    menu->onStartClick();
    mHarness->runFor(0.5f);
    EXPECT_FALSE(menu->GetSecondCornerMenu()->isEnabled()) << "the start hid the corner buttons";
    auto* choice = dynamic_cast<ChooseSexPopup*>(menu->GetPopupFromStack(kSRPopupTypeChooseSex));
    ASSERT_NE(choice, nullptr);
    choice->CloseCallback();
    mHarness->runFor(0.5f);
    // Compares the addresses only; the closed popup may already be destroyed, so choice must not
    // be used after this.
    EXPECT_FALSE(choice == menu->GetPopupFromStack(kSRPopupTypeChooseSex));
    EXPECT_FALSE(menu->IsIntroPlaying());
    EXPECT_TRUE(Profile::GetInstance()->IsFreshStart);
    EXPECT_TRUE(menu->GetSecondCornerMenu()->isEnabled());
    EXPECT_TRUE(menu->GetButtonMenu()->isEnabled()) << "input back with the empty stack";
    menu->onStartClick();
    mHarness->runFor(0.5f);
    EXPECT_NE(menu->GetPopupFromStack(kSRPopupTypeChooseSex), nullptr) << "a later start asks again";
}

TEST_F(IntroTest, TextsAndSoundsComeOnTimeAndPlayStartsInVillageOne) {
    MainMenuScene* menu = StartIntro();
    EXPECT_EQ(menu->GetCurtainAnimation()->getCurrentSectionName(), "01");
    EXPECT_EQ(menu->GetIntroAnimation()->getCurrentSectionName(), "01");
    mHarness->runFor(3.6f);
    EXPECT_EQ(RibbonText(menu), LocalisationManager::GetInstance()->GetValue("intro_01"));
    EXPECT_TRUE(IsPlaying("sfx_080"));
    EXPECT_TRUE(IsPlaying("sfx_081"));
    EXPECT_TRUE(IsPlaying("sfx_020"));

    // Written as a difference to keep the times absolute from the intro's start. Frame 540 falls
    // at 18 s, 30 frames to the second, so 17.95 s is the last look before its entries and 18.05 s
    // the first one after.
    mHarness->runFor(17.95f - 3.6f);
    EXPECT_TRUE(IsPlaying("sfx_081")) << "until 18 s";
    EXPECT_FALSE(IsPlaying("sfx_083"));
    mHarness->runFor(0.1f);  // 18.05 s: both entries of frame 540
    EXPECT_FALSE(IsPlaying("sfx_081"));
    EXPECT_TRUE(IsPlaying("sfx_083"));
    EXPECT_EQ(RibbonText(menu), LocalisationManager::GetInstance()->GetValue("intro_06"));
    mHarness->runFor(0.25f);  // 18.3 s: the last text
    EXPECT_EQ(RibbonText(menu), LocalisationManager::GetInstance()->GetValue("intro_07"));

    mHarness->runFor(22.3f - 18.3f);
    EXPECT_TRUE(IsPlaying("sfx_086")) << "the end of the intro";
    EXPECT_EQ(menu->GetCurtainAnimation()->getCurrentSectionName(), "03");
    EXPECT_TRUE(Profile::GetInstance()->IsFreshStart) << "until play starts";
    // The result is null if play starts in anything but a village, and the next line catches that.
    auto* village = dynamic_cast<VillageScene*>(StepUntilPlay());
    ASSERT_NE(village, nullptr);
    EXPECT_EQ(village->GetVillageID(), 1);
    EXPECT_FALSE(Profile::GetInstance()->IsFreshStart);
}

TEST_F(IntroTest, ASkipWhileTheButtonSlidesInDoesNothing) {
    MainMenuScene* menu = StartIntro();
    EXPECT_EQ(menu->GetSkipButtonState(), MainMenuScene::kSkipSlidingIn);
    menu->onSkipClicked();
    // An accepted skip moves the curtain to section "03", so staying on "01" shows that the click
    // was ignored.
    EXPECT_EQ(menu->GetCurtainAnimation()->getCurrentSectionName(), "01");
    mHarness->runFor(0.35f);
    EXPECT_EQ(menu->GetSkipButtonState(), MainMenuScene::kSkipShown);
    const float height = menu->GetSkipBackground()->getContentSize().height;
    // Once shown, the background rests at -0.4 of its height: one 100 high would stand at -40.
    EXPECT_NEAR(menu->GetSkipBackground()->getPositionY(), -height + 0.6f * height, 1e-3f);
}

TEST_F(IntroTest, ASkipCancelsEverythingLaterClosesTheCurtainAndPlays) {
    MainMenuScene* menu = StartIntro();
    // Five seconds in, the skip button has long finished sliding and takes the click.
    mHarness->runFor(5.f);
    menu->onSkipClicked();
    EXPECT_EQ(menu->GetSkipButtonState(), MainMenuScene::kSkipSlidingOut);
    EXPECT_EQ(menu->GetCurtainAnimation()->getCurrentSectionName(), "03");
    EXPECT_TRUE(RibbonText(menu).empty());
    EXPECT_FALSE(IsPlaying("sfx_081")) << "every effect stopped";
    // The highest id among the effects still active after the skip. Later plays get higher ids, so
    // the filter below keeps only what started afterwards.
    int lastId = 0;
    for (const auto& effect : engine::AudioEngine::getInstance()->getActiveEffects())
        lastId = std::max(lastId, effect.id);
    // The curtain closes in 1 s, the background fades 0.5 s: play starts, nothing of the intro later.
    auto* village = dynamic_cast<VillageScene*>(StepUntilPlay());
    ASSERT_NE(village, nullptr);
    EXPECT_EQ(village->GetVillageID(), 1);
    EXPECT_FALSE(Profile::GetInstance()->IsFreshStart);
    // With the 5 s already played this goes past 22.3 s, when an unskipped intro has ended, so a
    // timed entry that survived the skip would have had its turn.
    mHarness->runFor(20.f);
    std::vector<std::string> later;
    for (const auto& effect : engine::AudioEngine::getInstance()->getActiveEffects())
        if (effect.id > lastId) later.push_back(effect.path);
    // The first village's sound, the clouds' own and the village's looped sound first; no text,
    // sound or end step of the intro.
    // Then the experience drops of the buildings the game placed hop out and fly home.
    ASSERT_GE(later.size(), 3u);
    EXPECT_NE(later[0].find("sfx_148"), std::string::npos) << later[0];
    EXPECT_NE(later[1].find("sfx_072"), std::string::npos) << later[1];
    EXPECT_NE(later[2].find("sfx_146"), std::string::npos) << later[2];
    for (const std::string& path : later) EXPECT_EQ(path.find("sfx_081"), std::string::npos) << path;
}

TEST_F(IntroTest, WithEffectsOffTheIntroIsHeardAndSilentAfter) {
    AudioManager* audio = AudioManager::GetInstance();
    // A volume of zero counts as effects off. The intro has to switch them on for itself and give
    // back the player's zero when it is skipped.
    audio->SetGlobalSoundVolumeModifier(0.f);
    ASSERT_FALSE(audio->IsSoundEnabled());
    MainMenuScene* menu = StartIntro();
    EXPECT_TRUE(audio->IsSoundEnabled());
    mHarness->runFor(1.f);
    EXPECT_TRUE(IsPlaying("sfx_080"));
    mHarness->runFor(1.f);
    // Two seconds in, so the button is no longer sliding. The effects must be off directly after
    // the call, with no frame in between.
    menu->onSkipClicked();
    EXPECT_FALSE(audio->IsSoundEnabled());
    EXPECT_FLOAT_EQ(audio->GetGlobalSoundVolumeModifier(), 0.f);
    // A negative id means that nothing was started.
    EXPECT_LT(audio->PlaySoundFile(SoundName(4)), 0) << "effects are off again";
}

}  // namespace
