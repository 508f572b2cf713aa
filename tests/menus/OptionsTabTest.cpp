// The almanac's options tab: the same sound controls and notification answers as the options popup,
// laid out for the almanac's left page, and the settings written when the tab goes.

#include "OptionsTestSupport.h"
#include "core/audio/AudioManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "harness/InputHelper.h"
#include "harness/Screenshot.h"
#include "menus/OptionsTab.h"

namespace {

// Places the tab straight on the main menu, without the almanac around it, and reads its controls
// back through their getters. The tab and the options popup meet only in shared state, Settings
// and AudioManager, so a level changed in one is expected in the other when it is built. A tab
// takes its layout when it is created, so social support has to be set before place() is called.
// Removing the tab with cleanup is part of what is tested, because that is when the waiting
// settings are written.
class OptionsTabTest : public optionstest::OptionsTest {
protected:
    // The tab on the menu, as the almanac places it on its left page.
    OptionsTab* place() {
        OptionsTab* tab = OptionsTab::create(530.795f, 560.f);
        if (!tab) return nullptr;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        tab->setPosition(win.width / 2.f, win.height / 2.f);
        // The almanac's pale left page under it.
        if (!mpPage) {
            // Made once and left on the menu, as one test places a tab twice. It sits at order 99,
            // just under the tab's 100.
            mpPage = engine::LayerColor::create(engine::Color4B(233, 221, 208, 255), 530.795f, 560.f);
            // The offsets are half the page's size, 530.795 / 2 and 560 / 2, which lines its
            // middle up with the tab's centred anchor.
            mpPage->setPosition(win.width / 2.f - 265.3975f, win.height / 2.f - 280.f);
            mpMenu->addChild(mpPage, 99);
        }
        mpMenu->addChild(tab, 100);
        mHarness->step();
        return tab;
    }
    engine::LayerColor* mpPage = nullptr;
};

TEST_F(OptionsTabTest, TheTabLaysOutItsControlsWithAndWithoutTheThirdToggle) {
    struct Case {
        bool social;
        std::vector<float> rows;  // toggles 1 to 5, 0 for an absent one
    };
    // Rows are 55 apart. Without social support toggle 3 is missing and the ones after it move up
    // a row: toggle 4 from 105 to 160, toggle 5 from 50 to 105.
    for (const Case& c :
         {Case{true, {270.f, 215.f, 160.f, 105.f, 50.f}}, Case{false, {270.f, 215.f, 0.f, 160.f, 105.f}}}) {
        mSocial.SetSupported(c.social);
        OptionsTab* tab = place();
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->getContentSize(), engine::Size(530.795f, 560.f));
        EXPECT_EQ(tab->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        for (int index = 1; index <= 5; ++index) {
            VRNToggle* toggle = tab->GetNotificationToggle(index);
            // Toggles count from 1 and the vector from 0, hence the shift by one.
            if (c.rows[index - 1] == 0.f) {
                EXPECT_EQ(toggle, nullptr);
                continue;
            }
            ASSERT_NE(toggle, nullptr) << index;
            EXPECT_EQ(toggle->getPosition(), engine::Vec2(90.f, c.rows[index - 1])) << index;
        }
        const std::string third = LocalisationManager::GetInstance()->GetValue("mm_notif3");
        EXPECT_EQ(labelsWithText(tab, third).size(), c.social ? 1u : 0u);
        EXPECT_EQ(tab->GetSoundSlider()->getPosition(), engine::Vec2(150.f, 450.f));
        EXPECT_EQ(tab->GetMusicSlider()->getPosition(), engine::Vec2(150.f, 380.f));
        EXPECT_EQ(tab->GetMusicButton()->getPosition(), engine::Vec2(125.f, 380.f));
        EXPECT_EQ(tab->GetSoundButton()->getPosition(), engine::Vec2(125.f, 450.f));
        // One dot and 53 times " ." make 1 + 106 = 107 characters. The label has to match exactly,
        // spaces included.
        std::string dots(".");
        for (int i = 1; i < 54; ++i) dots += " .";
        EXPECT_EQ(dots.size(), 107u);
        EXPECT_EQ(labelsWithText(tab, dots).size(), 2u);
        if (c.social) {
            auto picture = testsupport::screenshotRunningScene("options_tab");
            ASSERT_NE(picture, nullptr);
            // Toggles 1 (off) and 2 (on) differ in the picture.
            tab->GetNotificationToggle(2)->setOn(true);
            auto again = testsupport::screenshotRunningScene("options_tab");
            // Both pictures are read at the same point, the middle of toggle 2, before and after
            // it is set; a change in one colour channel is enough.
            const engine::Vec2 centre = worldCentre(tab->GetNotificationToggle(2));
            const engine::Color4B before = picture->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
            const engine::Color4B after = again->readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
            EXPECT_FALSE(before.r == after.r && before.g == after.g && before.b == after.b) << "the check shows";
        }
        // The old tab has to go before the next case places its own on the same menu.
        tab->removeFromParentAndCleanup(true);
        mHarness->step();
    }
}

TEST_F(OptionsTabTest, TheTabAndThePopupShowTheSameLevelsAndTheTabWritesWhenItGoes) {
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    // Sliders run in percent while the stored levels are fractions, so 30 here is 0.3 below.
    popup->GetMusicSlider()->setValue(30.f);
    popup->ToggleSfxCallback(nullptr);
    OptionsTab* tab = place();
    ASSERT_NE(tab, nullptr);
    EXPECT_FLOAT_EQ(tab->GetMusicSlider()->getValue(), 30.f);
    EXPECT_FLOAT_EQ(tab->GetSoundSlider()->getValue(), 0.f);
    // Colour 5 marks a muted button and colour 2 a sounding one.
    EXPECT_EQ(tab->GetSoundButton()->GetColor(), kButtonBGColor5);
    EXPECT_EQ(tab->GetMusicButton()->GetColor(), kButtonBGColor2);
    closeAll();

    // The tab's own moves: a mute writes at once, a slider and an answer wait for the tab to go.
    tab->ToggleMusicCallback(nullptr);
    EXPECT_FLOAT_EQ(Settings::GetInstance()->mfOldMusicLevel, 0.3f);
    EXPECT_FLOAT_EQ(tab->GetMusicSlider()->getValue(), 0.f);
    EXPECT_EQ(tab->GetMusicButton()->GetColor(), kButtonBGColor5);
    // The second toggle brings back the level kept by the first: 0.3 becomes 30 again.
    tab->ToggleMusicCallback(nullptr);
    EXPECT_FLOAT_EQ(tab->GetMusicSlider()->getValue(), 30.f);
    // Taken after the two mutes, which have already written, so that what follows can be seen to
    // wait.
    const std::string before = storedSettings();
    // The sound slider still stands at 0 from the popup's mute. Raising it to 60 turns the button
    // back to colour 2 and sets the volume to 0.6.
    tab->GetSoundSlider()->setValue(0.f);
    tab->GetSoundSlider()->setValue(60.f);
    EXPECT_EQ(tab->GetSoundButton()->GetColor(), kButtonBGColor2);
    EXPECT_FLOAT_EQ(AudioManager::GetInstance()->GetGlobalSoundVolumeModifier(), 0.6f);
    // Started from 2 so that the click has a visible effect, the change to 1.
    Settings::GetInstance()->meNotificationPlayReminder = 2;
    tab->onNotification4Clicked();
    EXPECT_EQ(Settings::GetInstance()->meNotificationPlayReminder, 1);
    tab->SetInputEnabled(false);
    tab->PrepareForDestruction();
    EXPECT_TRUE(tab->GetMenu()->isEnabled()) << "the almanac's requests do nothing";
    // Neither the slider, the answer nor the two requests above may have written anything yet.
    EXPECT_EQ(storedSettings(), before);
    // Cleanup sets off the write, so the stored document differs from here on.
    tab->removeFromParentAndCleanup(true);
    mHarness->step();
    EXPECT_NE(storedSettings(), before);
}

}  // namespace
