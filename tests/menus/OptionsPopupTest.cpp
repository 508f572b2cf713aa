// The options popup: its three pages as a player sees them, the sound controls, the notification
// answers, the language, the sign-ins and the legal links.

#include <algorithm>
#include <functional>
#include <optional>

#include "OptionsTestSupport.h"
#include "core/audio/AudioManager.h"
#include "core/helpers/DebugHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Application.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ControlSlider.h"
#include "harness/InputHelper.h"
#include "harness/LogCapture.h"
#include "harness/Screenshot.h"
#include "platform/device/ITerms.h"
#include "platform/device/TermsManager.h"
#include "platform/social/LoginToFacebookPopup.h"
#include "platform/social/LoginToPlayGamesPopup.h"
#include "ui/WidgetTestSupport.h"

namespace {

using optionstest::OptionsTest;

// Opens the popup on a running scene, acts on it by taps, drags and direct callbacks, and then
// checks the widgets, Settings, the audio side and drawn pixels against each other. The free
// helpers find a header's ornaments and dotted line by position, or read pixels from a screenshot.
// A callback that changes page builds a new page, so widgets have to be looked up again after it.
// A stored-settings snapshot taken before an action, compared with one taken after, tells a change
// in memory from one that was written. Tests that loop over cases close the popup at the end of
// each turn or undo their change, so that the next turn starts clear.
std::string text(const char* key) { return LocalisationManager::GetInstance()->GetValue(key); }

// How many pixels of the box around `centre` are dark enough to be the pages' brown ink.
int inkAround(const engine::SoftwareRenderer& picture, const engine::Vec2& centre, int halfWidth, int halfHeight) {
    // Both loops include their last row and column, so half sizes of 60 and 8 look at 121 by 17
    // pixels. Callers ask for only a few dozen dark ones, which leaves room for the glyphs to
    // change shape without breaking the test.
    int ink = 0;
    for (int y = static_cast<int>(centre.y) - halfHeight; y <= static_cast<int>(centre.y) + halfHeight; ++y)
        for (int x = static_cast<int>(centre.x) - halfWidth; x <= static_cast<int>(centre.x) + halfWidth; ++x) {
            const engine::Color4B pixel = picture.readPixel(x, y);
            // All three channels have to be under their limit: (120, 80, 40) counts as ink, while
            // a light (200, 180, 150) already fails on red.
            if (pixel.r < 150 && pixel.g < 120 && pixel.b < 100) ++ink;
        }
    return ink;
}

// Alpha is left out: two pixels of the same colour count as equal whatever their opacity.
bool samePixel(const engine::Color4B& a, const engine::Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Takes a world point and cuts it to whole pixels without rounding, so x = 417.5 reads column 417.
engine::Color4B pixelAt(const engine::SoftwareRenderer& picture, const engine::Vec2& point) {
    return picture.readPixel(static_cast<int>(point.x), static_cast<int>(point.y));
}

// The two ornaments of a header: 8 points outside each end, on the header's middle line.
void expectDecorations(engine::Node* page, engine::Label* header) {
    // The ornaments have no name to look for. They are recognised as direct child sprites at
    // exactly the header's height, so any other sprite put on that line would raise the count and
    // fail the check. The order matters too: the left one has to be added to the page before the
    // right one.
    std::vector<engine::Sprite*> ornaments;
    // Measured from the header's middle, which is where its position lies. A header 200 wide at
    // 417.5 has its left ornament ending at 417.5 - 100 - 8 = 309.5 and its right one starting at
    // 525.5.
    const float half = header->getContentSize().width * 0.5f;
    for (engine::Node* child : page->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getPositionY() == header->getPositionY()) ornaments.push_back(sprite);
    }
    // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test
    // carries on with its next line.
    ASSERT_EQ(ornaments.size(), 2u) << header->getString();
    EXPECT_FLOAT_EQ(ornaments[0]->getPositionX(), header->getPositionX() - half - 8.f);
    // Each ornament is anchored at the edge facing the header, so its own width has no effect on
    // the gap of 8.
    EXPECT_EQ(ornaments[0]->getAnchorPoint(), engine::Vec2(1.f, 0.5f));
    EXPECT_FALSE(ornaments[0]->isFlippedX());
    EXPECT_FLOAT_EQ(ornaments[1]->getPositionX(), header->getPositionX() + half + 8.f);
    EXPECT_EQ(ornaments[1]->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
    // The right ornament is the left one mirrored; only the flip tells the two apart besides
    // position and anchor.
    EXPECT_TRUE(ornaments[1]->isFlippedX());
}

// The header's dotted line: 81 dots, centred on the header's lower edge.
void expectDottedLine(engine::Node* page, engine::Label* header) {
    // One dot, then 80 times a space and a dot: 1 + 80 * 2 = 161 characters. The text has to match
    // the label's exactly, spaces included.
    std::string dots(".");
    for (int i = 1; i < 81; ++i) dots += " .";
    ASSERT_EQ(dots.size(), 161u);
    // y grows upwards, so the lower edge is the centre minus half the height: a header 40 high at
    // 545 has its line at 525.
    const float y = header->getPositionY() - header->getContentSize().height * 0.5f;
    int found = 0;
    // The start page has two headers and therefore two lines with the same text; the height picks
    // the one that belongs to this header. Asking for exactly one also catches a line that was
    // added twice.
    for (engine::Label* line : OptionsTest::labelsWithText(page, dots))
        if (line->getPositionY() == y && line->getPositionX() == 417.5f) ++found;
    EXPECT_EQ(found, 1) << header->getString();
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class OptionsPopupTest : public OptionsTest {};

// Checks the layout first and the picture last. The sound is muted just before the screenshot, so
// that one picture holds a muted and an unmuted control to compare.
TEST_F(OptionsPopupTest, TheStartPageShowsTheVersionTheSoundAndTheWayOn) {
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getContentSize(), engine::Size(835.f, 590.f));
    EXPECT_TRUE(popup->IsInputEnabled());
    ASSERT_NE(popup->GetBackButton(), nullptr);
    EXPECT_FALSE(popup->GetBackButton()->isVisible());
    EXPECT_FLOAT_EQ(popup->GetBackButton()->getPositionX(), 54.f);
    // 549.2 has no exact float value, hence the tolerance here where the neighbouring position is
    // compared directly.
    EXPECT_NEAR(popup->GetBackButton()->getPositionY(), 549.2f, 1e-3f);
    engine::Node* page = popup->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    // The middle of the popup: half of 835 by 590.
    EXPECT_EQ(page->getPosition(), engine::Vec2(417.5f, 295.f));

    const std::string versionText = OptionsPopup::FormatVersionText(DebugHelper::getVersionWithoutBuildString());
    // rfind with start position 0 can only match at the beginning, which makes this a test of the
    // prefix.
    EXPECT_EQ(versionText.rfind("Stonerill 2 ver ", 0), 0u);
    auto version = labelsWithText(page, versionText);
    auto audio = labelsWithText(page, text("mm_audio"));
    auto legal = labelsWithText(page, text("ov_text"));
    // These three checks have to stop the test, as the lines below read element 0 of each list.
    ASSERT_EQ(version.size(), 1u);
    ASSERT_EQ(audio.size(), 1u);
    ASSERT_EQ(legal.size(), 1u);
    EXPECT_EQ(version[0]->getPosition(), engine::Vec2(417.5f, 545.f));
    EXPECT_EQ(audio[0]->getPosition(), engine::Vec2(417.5f, 182.f));
    expectDecorations(page, version[0]);
    expectDecorations(page, audio[0]);
    expectDottedLine(page, version[0]);
    expectDottedLine(page, audio[0]);
    EXPECT_EQ(legal[0]->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
    // The text hangs from its top edge, 20 below the version header's lower edge. With a header 40
    // high that is 545 - 20 - 20 = 505, so a taller header pushes the text down.
    EXPECT_FLOAT_EQ(legal[0]->getPositionY(), 545.f - version[0]->getContentSize().height * 0.5f - 20.f);

    SRButton* options = buttonWithText(popup, text("mm_options"));
    SRButton* privacy = buttonWithText(popup, text("mm_privacy"));
    ASSERT_NE(options, nullptr);
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(options->getPosition(), engine::Vec2(417.5f, 390.f));
    EXPECT_EQ(privacy->getPosition(), engine::Vec2(417.5f, 318.f));
    EXPECT_FLOAT_EQ(options->getContentSize().width, 365.f);
    EXPECT_EQ(buttonWithText(popup, text("mm_fb_login")), nullptr) << "no social network, no social button";

    // The levels of the settings: music 0.5, sound effects 0.8.
    EXPECT_EQ(popup->GetMusicSlider()->getPosition(), engine::Vec2(325.f, 48.f));
    EXPECT_EQ(popup->GetSoundSlider()->getPosition(), engine::Vec2(325.f, 118.f));
    // The sliders run from 0 to 100 while the settings hold 0 to 1, so 0.5 shows as 50 and 0.8 as
    // 80.
    EXPECT_FLOAT_EQ(popup->GetMusicSlider()->getValue(), 50.f);
    EXPECT_FLOAT_EQ(popup->GetSoundSlider()->getValue(), 80.f);
    EXPECT_EQ(popup->GetMusicButton()->getPosition(), engine::Vec2(300.f, 48.f));
    EXPECT_EQ(popup->GetMusicButton()->getAnchorPoint(), engine::Vec2(1.f, 0.5f));
    EXPECT_EQ(popup->GetSoundButton()->getPosition(), engine::Vec2(300.f, 118.f));

    // Sound muted, music on: the two colours side by side in the picture.
    popup->ToggleSfxCallback(nullptr);
    // Colour 5 marks a muted control and colour 2 one that is on; the other sound tests rely on
    // the same pair.
    EXPECT_EQ(popup->GetSoundButton()->GetColor(), kButtonBGColor5);
    EXPECT_EQ(popup->GetMusicButton()->GetColor(), kButtonBGColor2);

    // Has to come after the toggle, as the bar and thumb checks below read the muted state from
    // this picture. The labels found earlier are used again too, so a mute must leave the page
    // standing.
    auto picture = testsupport::screenshotRunningScene("options_start");
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(inkAround(*picture, worldCentre(version[0]), 60, 8), 40) << "the version text at the top";
    EXPECT_GT(inkAround(*picture, worldCentre(audio[0]), 30, 8), 20);
    // The bars of the two sound buttons differ: muted (5) and on (2).
    const engine::Vec2 soundBar = popup->GetSoundButton()->convertToWorldSpace(engine::Vec2(4.f, 10.f));
    // The same offset into both buttons, so the two pixels differ by the bar's colour and not by
    // the place that was read.
    const engine::Vec2 musicBar = popup->GetMusicButton()->convertToWorldSpace(engine::Vec2(4.f, 10.f));
    EXPECT_FALSE(samePixel(pixelAt(*picture, soundBar), pixelAt(*picture, musicBar)));
    // The music thumb sits half-way along its track, the muted sound thumb at the left end.
    for (engine::ControlSlider* slider : {popup->GetMusicSlider(), popup->GetSoundSlider()}) {
        engine::Sprite* track = slider->getBackgroundSprite();
        const float left = track->convertToWorldSpace(engine::Vec2(0.f, 0.f)).x;
        const float width = track->getContentSize().width;
        // The value as a share of the track: on a track 200 wide, 50 puts the thumb 100 from the
        // left end and 0 puts it on the left end itself.
        const float expected = left + width * slider->getValue() / 100.f;
        const engine::Vec2 thumb = worldCentre(slider->getThumbSprite());
        EXPECT_NEAR(thumb.x, expected, 2.f);
        // The second point lies on the same line at three quarters of the track, away from thumbs
        // standing at a half and at zero. An equal colour would mean that the bare track was seen
        // where the thumb belongs.
        EXPECT_FALSE(
            samePixel(pixelAt(*picture, thumb), pixelAt(*picture, engine::Vec2(left + width * 0.75f, thumb.y))))
            << "the thumb is drawn over the track";
    }
}

// Support is set before the popup opens, since the start page picks its buttons while it is being
// built. Each later change of state is followed by a rebuild before the buttons are looked up
// again.
TEST_F(OptionsPopupTest, TheSocialButtonFollowsSupportAndTheSignIn) {
    mSocial.SetSupported(true);
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    SRButton* login = buttonWithText(popup, text("mm_fb_login"));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getPosition(), engine::Vec2(417.5f, 246.f));
    EXPECT_EQ(login->GetColor(), kButtonBGColor6);

    // Signed in: the tap signs out and the rebuilt page offers the sign-in again.
    testsupport::SocialServices::SetFacebookSignedIn(true);
    // The start page is already showing; the call is made for the rebuild, which lets the button
    // pick up the new sign-in state.
    popup->BackCallback();
    SRButton* logout = buttonWithText(popup, text("mm_fb_logout"));
    ASSERT_NE(logout, nullptr);
    // The tap rebuilds the page, so `logout` must not be used after this line.
    logout->activate();
    EXPECT_FALSE(SocialManager::isFacebookAuthenticated());
    EXPECT_NE(buttonWithText(popup, text("mm_fb_login")), nullptr);

    // Child protection hides the button whatever the network says.
    Settings::GetInstance()->meCoppaMode = 2;
    // The player is signed out by now and the network is still supported, so with mode 0 the
    // sign-in button would be here. Its absence comes from the mode alone.
    popup->BackCallback();
    EXPECT_EQ(buttonWithText(popup, text("mm_fb_login")), nullptr);
    Settings::GetInstance()->meCoppaMode = 0;
}

// Muting moves the level into the "old" field and sets the live one to 0; the second tap brings it
// back. For music: 0.5 becomes old 0.5 and level 0 with the slider at 0, then level 0.5 with the
// slider at 50.
TEST_F(OptionsPopupTest, AMuteButtonKeepsTheLevelToComeBackToAndWritesTheSettings) {
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    Settings* settings = Settings::GetInstance();
    AudioManager* audio = AudioManager::GetInstance();
    // Which of the two controls is meant, and the level it has before the first tap.
    struct Control {
        bool music;
        float level;
    };
    for (const Control c : {Control{true, 0.5f}, Control{false, 0.8f}}) {
        SRButton* button = c.music ? popup->GetMusicButton() : popup->GetSoundButton();
        engine::ControlSlider* slider = c.music ? popup->GetMusicSlider() : popup->GetSoundSlider();
        // Taken anew for each control, because the music turn has already written the settings by
        // the time the sound turn begins.
        const std::string before = storedSettings();
        testsupport::tap(worldCentre(button));
        mHarness->step();
        EXPECT_FLOAT_EQ(c.music ? settings->mfOldMusicLevel : settings->mfOldSfxLevel, c.level);
        EXPECT_FLOAT_EQ(c.music ? settings->mfMusicLevel : settings->mfSfxLevel, 0.f);
        // The audio side has to follow the setting: a volume factor of 0, and the channel also
        // reported as disabled.
        EXPECT_FLOAT_EQ(c.music ? audio->GetGlobalMusicVolumeModifier() : audio->GetGlobalSoundVolumeModifier(), 0.f);
        EXPECT_FALSE(c.music ? audio->IsMusicEnabled() : audio->IsSoundEnabled());
        EXPECT_FLOAT_EQ(slider->getValue(), 0.f);
        EXPECT_EQ(button->GetColor(), kButtonBGColor5);
        const std::string muted = storedSettings();
        EXPECT_NE(muted, before) << "written at once";

        testsupport::tap(worldCentre(button));
        mHarness->step();
        EXPECT_FLOAT_EQ(c.music ? settings->mfMusicLevel : settings->mfSfxLevel, c.level);
        EXPECT_FLOAT_EQ(slider->getValue(), c.level * 100.f);
        EXPECT_EQ(button->GetColor(), kButtonBGColor2);
        // Compared with the muted snapshot and not with `before`: the claim is that coming back
        // writes as well, not that the stored text returns to what it was.
        EXPECT_NE(storedSettings(), muted);
    }
}

// Unlike the mute buttons, the sliders leave the stored settings alone. The levels are written
// once, when the popup is destroyed, so a drag does not cause a write for every value it passes.
TEST_F(OptionsPopupTest, ASliderChangesTheLevelInMemoryUntilThePopupGoes) {
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    const std::string before = storedSettings();
    // Dragged by a touch to the left end of the music track.
    engine::ControlSlider* music = popup->GetMusicSlider();
    engine::Sprite* track = music->getBackgroundSprite();
    const engine::Vec2 thumb = worldCentre(music->getThumbSprite());
    // The target lies 30 points beyond the track's left end, so the value has to be held at 0
    // instead of stopping at some small remainder. Half the track's height keeps the drag on its
    // middle line.
    const engine::Vec2 leftEnd = track->convertToWorldSpace(engine::Vec2(-30.f, track->getContentSize().height / 2.f));
    testsupport::drag(thumb, leftEnd, 6);
    mHarness->step();
    EXPECT_FLOAT_EQ(music->getValue(), 0.f);
    // Dragging to 0 colours the button as muted, just as a tap on it does.
    EXPECT_EQ(popup->GetMusicButton()->GetColor(), kButtonBGColor5);
    EXPECT_FLOAT_EQ(Settings::GetInstance()->mfMusicLevel, 0.f);
    EXPECT_FLOAT_EQ(AudioManager::GetInstance()->GetGlobalMusicVolumeModifier(), 0.f);
    // Setting the value from code has to reach the settings just as a drag does: 25 becomes 0.25.
    // A level above 0 keeps the button in its "on" colour.
    popup->GetSoundSlider()->setValue(25.f);
    EXPECT_FLOAT_EQ(Settings::GetInstance()->mfSfxLevel, 0.25f);
    EXPECT_EQ(popup->GetSoundButton()->GetColor(), kButtonBGColor2);
    EXPECT_EQ(storedSettings(), before) << "a slider writes nothing";

    // `popup`, `music` and `track` are dead after this call; the variable is filled again below
    // before it is used.
    closeAll();
    // The popup has to be gone first, otherwise the changed store could not be put down to its
    // destruction.
    EXPECT_EQ(mpMenu->GetPopupFromStack(kSRPopupTypeOptions), nullptr);
    EXPECT_NE(storedSettings(), before) << "the popup's destruction writes the levels";
    // The level stands for the next popup.
    popup = open();
    ASSERT_NE(popup, nullptr);
    // The new sliders start from the levels in Settings, 0 and 0.25, and not from any default.
    EXPECT_FLOAT_EQ(popup->GetMusicSlider()->getValue(), 0.f);
    EXPECT_EQ(popup->GetMusicButton()->GetColor(), kButtonBGColor5);
    EXPECT_FLOAT_EQ(popup->GetSoundSlider()->getValue(), 25.f);
}

TEST_F(OptionsPopupTest, TheOptionsPageListsTheLanguageAndTheNotifications) {
    // The expected heights of the toggles from top to bottom, 45 apart. Social support adds a
    // fifth row at 175.
    struct Case {
        bool social;
        std::vector<float> rows;
    };
    for (const Case& c : {Case{false, {355.f, 310.f, 265.f, 220.f}}, Case{true, {355.f, 310.f, 265.f, 220.f, 175.f}}}) {
        // Set before the popup opens, as the number of rows is decided when the page is built.
        mSocial.SetSupported(c.social);
        OptionsPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        popup->OptionsCallback();
        EXPECT_TRUE(popup->GetBackButton()->isVisible());
        // Read after the callback: the page shown before it was the start page.
        engine::Node* page = popup->GetCurrentPage();
        auto language = labelsWithText(page, text("mm_language"));
        auto notifications = labelsWithText(page, text("mm_notifications"));
        ASSERT_EQ(language.size(), 1u);
        ASSERT_EQ(notifications.size(), 1u);
        EXPECT_EQ(language[0]->getPosition(), engine::Vec2(417.5f, 545.f));
        EXPECT_EQ(notifications[0]->getPosition(), engine::Vec2(417.5f, 406.f));
        expectDecorations(page, notifications[0]);
        SRButton* name = buttonWithText(popup, text("mm_en"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getPosition(), engine::Vec2(417.5f, 470.f));

        std::vector<VRNToggle*> toggles = itemsOf<VRNToggle>(popup);
        // Has to stop the test on a mismatch, since the loop below uses the toggle's index to read
        // `rows`.
        ASSERT_EQ(toggles.size(), c.rows.size()) << c.social;
        for (size_t i = 0; i < toggles.size(); ++i)
            EXPECT_EQ(toggles[i]->getPosition(), engine::Vec2(118.f, c.rows[i])) << i;
        // The third notification is the one that depends on social support, so the rows below it
        // move up when it is missing.
        EXPECT_EQ(labelsWithText(page, text("mm_notif3")).size(), c.social ? 1u : 0u);
        auto fifth = labelsWithText(page, text("mm_notif5"));
        ASSERT_EQ(fifth.size(), 1u);
        EXPECT_EQ(fifth[0]->getAnchorPoint(), engine::Vec2(0.f, 0.5f));
        // The label starts where its toggle ends: with a toggle 50 wide, at 118 + 50 = 168. The
        // fifth notification sits in the last row in both cases, at 220 without social support and
        // at 175 with it.
        EXPECT_EQ(fifth[0]->getPosition(),
                  engine::Vec2(118.f + toggles.back()->getContentSize().width, toggles.back()->getPositionY()));
        EXPECT_EQ(popup->GetCloudToggle(), nullptr) << "no cloud signed in, no games service";
        closeAll();
    }
}

TEST_F(OptionsPopupTest, ANotificationAnswerFlipsWithAClickAndIsNotWritten) {
    // 1 shows as on, while 0 and 2 both show as off. A tap on an "off" answer gives 1 and a tap on
    // 1 gives 2; in none of these cases does a tap lead back to 0.
    struct Case {
        int32_t answer;
        bool shownOn;
        int32_t afterTap;
    };
    for (const Case c : {Case{0, false, 1}, Case{2, false, 1}, Case{1, true, 2}}) {
        Settings* settings = Settings::GetInstance();
        // Set before the popup opens, so that the toggles are built with this answer. The village
        // bonus belongs to the first toggle and the daily reward to the last.
        settings->meNotificationVillageBonusDrop = c.answer;
        settings->meNotificationDailyReward = c.answer;
        OptionsPopup* popup = open();
        ASSERT_NE(popup, nullptr);
        popup->OptionsCallback();
        std::vector<VRNToggle*> toggles = itemsOf<VRNToggle>(popup);
        // Four rows, as no social support is set here. The check also keeps front() and back()
        // from being called on an empty list.
        ASSERT_EQ(toggles.size(), 4u);
        EXPECT_EQ(toggles.front()->isOn(), c.shownOn) << c.answer;
        EXPECT_EQ(toggles.back()->isOn(), c.shownOn);
        // Taken inside the loop and after opening: closing the previous turn's popup wrote the
        // settings, flipped answers included.
        const std::string before = storedSettings();
        // The counter keeps running over the whole test, so only the difference of 2 for the two
        // taps says anything.
        const int clicks = engine::AudioEngine::getInstance()->getStartedEffectCount();
        testsupport::tap(worldCentre(toggles.front()));
        testsupport::tap(worldCentre(toggles.back()));
        mHarness->step();
        EXPECT_EQ(settings->meNotificationVillageBonusDrop, c.afterTap) << c.answer;
        EXPECT_EQ(settings->meNotificationDailyReward, c.afterTap);
        EXPECT_EQ(toggles.front()->isOn(), !c.shownOn);
        EXPECT_EQ(engine::AudioEngine::getInstance()->getStartedEffectCount(), clicks + 2) << "a click each";
        EXPECT_EQ(storedSettings(), before);
        closeAll();
    }
}

TEST_F(OptionsPopupTest, TheLanguageButtonGoesToTheNextLanguageAndRebuildsThePage) {
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->OptionsCallback();
    LocalisationManager* texts = LocalisationManager::GetInstance();
    // The steps below depend on starting from English, since the next language is then German.
    ASSERT_EQ(texts->GetCurrentLanguage(), kLanguageEnglish);
    // Kept for comparing addresses only; the press replaces the page, so nothing may be read
    // through this pointer afterwards.
    engine::Node* oldPage = popup->GetCurrentPage();
    SRButton* name = buttonWithText(popup, text("mm_en"));
    ASSERT_NE(name, nullptr);
    name->activate();
    EXPECT_EQ(texts->GetCurrentLanguage(), kLanguageGerman);
    EXPECT_EQ(Settings::GetInstance()->miCurrentLanguage, kLanguageGerman);
    EXPECT_NE(popup->GetCurrentPage(), oldPage);
    EXPECT_NE(buttonWithText(popup, text("mm_de")), nullptr);
    EXPECT_EQ(labelsWithText(popup->GetCurrentPage(), "Benachrichtigungen").size(), 1u) << "the page in German";

    // Round the enabled languages back to English (Korean is not enabled).
    std::vector<int> seen;
    // The limit of 9 only ends the loop if English never comes round again; normally the language
    // check does.
    for (int i = 0; i < 9 && texts->GetCurrentLanguage() != kLanguageEnglish; ++i) {
        popup->LangCallback();
        seen.push_back(texts->GetCurrentLanguage());
    }
    EXPECT_EQ(texts->GetCurrentLanguage(), kLanguageEnglish);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<int>(kLanguageKorean)), 0);
    // Ten languages without Korean leave nine. From German, seven more presses go through the
    // others and the eighth lands on English, which is recorded as well.
    EXPECT_EQ(seen.size(), 8u);

    // The name table: every language has its key, anything else none.
    EXPECT_EQ(OptionsPopup::GetLanguageNameKey(0), "mm_en");
    EXPECT_EQ(OptionsPopup::GetLanguageNameKey(5), "mm_zh_hans");
    EXPECT_EQ(OptionsPopup::GetLanguageNameKey(9), "mm_it");
    // -1 and 10 lie just outside the table's range of 0 to 9, one on each side.
    EXPECT_EQ(OptionsPopup::GetLanguageNameKey(-1), "");
    EXPECT_EQ(OptionsPopup::GetLanguageNameKey(10), "");
}

// The section's header is there before the sign-in, with a sign-in button below it. Once signed
// in, the same row holds the storage toggle on the left and the sign-out button on the right.
TEST_F(OptionsPopupTest, TheGamesServiceSectionFollowsTheSignIn) {
    mSocial.SetSupported(true);
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->OptionsCallback();
    engine::Node* page = popup->GetCurrentPage();
    auto header = labelsWithText(page, text("gpgs_googleplaygames"));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0]->getPosition(), engine::Vec2(417.5f, 140.f));
    SRButton* signIn = buttonWithText(popup, text("gpgs_signin"));
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->getPosition(), engine::Vec2(417.5f, 65.f));
    EXPECT_EQ(signIn->GetColor(), kButtonBGColor4);
    EXPECT_EQ(popup->GetCloudToggle(), nullptr);

    testsupport::SocialServices::SetPlayGamesSignedIn(true);
    // 2 is the value for the cloud, which is why the toggle is expected to be on; the device is 1.
    Settings::GetInstance()->meSelectedSaveStorage = 2;
    // The options page is already open; calling this again builds it anew from the changed sign-in
    // and storage.
    popup->OptionsCallback();
    // The earlier page went with the rebuild, so the pointer has to be fetched again before labels
    // are searched in it.
    page = popup->GetCurrentPage();
    ASSERT_NE(popup->GetCloudToggle(), nullptr);
    EXPECT_EQ(popup->GetCloudToggle()->getPosition(), engine::Vec2(118.f, 65.f));
    EXPECT_TRUE(popup->GetCloudToggle()->isOn());
    EXPECT_EQ(labelsWithText(page, text("gpgs_cloudsave")).size(), 1u);
    SRButton* signOut = buttonWithText(popup, text("gpgs_signout"));
    ASSERT_NE(signOut, nullptr);
    EXPECT_NEAR(signOut->getPositionX(), 567.8f, 1e-3f);
    EXPECT_FLOAT_EQ(signOut->getPositionY(), 65.f);
    EXPECT_EQ(buttonWithText(popup, text("gpgs_signin")), nullptr);

    // A toggle that is on shows its check: the centre differs from an off toggle's.
    Settings::GetInstance()->meNotificationVillageBonusDrop = 1;
    popup->OptionsCallback();
    std::vector<VRNToggle*> toggles = itemsOf<VRNToggle>(popup);
    ASSERT_EQ(toggles.size(), 6u);  // five notifications (a games service counts as social), the cloud
    auto picture = testsupport::screenshotRunningScene("options_page");
    ASSERT_NE(picture, nullptr);
    // The cloud toggle comes first, then the notifications.
    VRNToggle* on = toggles[1];
    // Nobody has answered this second notification, so it shows as off next to the first one,
    // which was set to 1.
    VRNToggle* off = toggles[2];
    // Both states are confirmed before the pixels are compared, otherwise a difference in the
    // picture would prove nothing about the check mark.
    ASSERT_TRUE(on->isOn());
    ASSERT_FALSE(off->isOn());
    EXPECT_FALSE(samePixel(pixelAt(*picture, worldCentre(on)), pixelAt(*picture, worldCentre(off))));
    EXPECT_TRUE(samePixel(pixelAt(*picture, worldCentre(on)), pixelAt(*picture, worldCentre(popup->GetCloudToggle()))))
        << "both on";
    // The section's header on the page now shown (the one found above went with its page).
    header = labelsWithText(popup->GetCurrentPage(), text("gpgs_googleplaygames"));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_GT(inkAround(*picture, worldCentre(header[0]), 40, 8), 20);
}

// A scene that keeps the answers of the sign-in requests instead of building their popups.
class SignInScene : public widgettest::GameScene {
public:
    // The callback of the latest request, from either network. A new request replaces it, so a
    // test has to use it before the next sign-in is tapped.
    std::function<void(bool)> mResult;
    // Kept and replaced together with the result callback, from the same payload.
    std::function<void()> mCancel;
    // Counts the requests that were caught, which shows that a tap on the button really asked for
    // a sign-in.
    int miRequests = 0;

protected:
    // Goes by the payload's class and ignores `type`. For a sign-in request the callbacks are
    // copied out and null is returned, so no popup is built and the test decides when the answer
    // comes.
    SRPopup* BuildPopup(SRPopupType type, PopupData* payload, std::optional<bool>& answer) override {
        if (auto* games = dynamic_cast<LoginToPlayGamesPopupData*>(payload)) {
            mResult = games->mResultCallback;
            mCancel = games->mCancelCallback;
            ++miRequests;
            return nullptr;
        }
        if (auto* social = dynamic_cast<LoginToFacebookPopupData*>(payload)) {
            mResult = social->mResultCallback;
            mCancel = social->mCancelCallback;
            ++miRequests;
            return nullptr;
        }
        // Everything else is built as usual, the options popup itself included. That one is
        // requested with a null payload, for which both casts give null.
        return SRScene::BuildPopup(type, payload, answer);
    }
};

TEST_F(OptionsPopupTest, SignInAnswersRebuildThePageWhileThePopupIsOpen) {
    mSocial.SetSupported(true);
    // Takes the place of the fixture's menu, because only this scene hands the sign-in callbacks
    // to the test.
    SignInScene* scene = SignInScene::create<SignInScene>();
    ASSERT_NE(scene, nullptr);
    mHarness->runScene(scene);
    ASSERT_TRUE(scene->TryToAddPopup(kSRPopupTypeOptions, nullptr, false));
    mHarness->runFor(0.5f);
    auto* popup = dynamic_cast<OptionsPopup*>(scene->GetPopupFromStack(kSRPopupTypeOptions));
    ASSERT_NE(popup, nullptr);
    popup->OptionsCallback();
    testsupport::LogCapture log;

    // Cancelled: only a line.
    buttonWithText(popup, text("gpgs_signin"))->activate();
    ASSERT_EQ(scene->miRequests, 1);
    // Remembered to tell a rebuild from none: a cancel has to leave this very page in place, and
    // the failed attempt after it has to replace it.
    engine::Node* page = popup->GetCurrentPage();
    scene->mCancel();
    EXPECT_TRUE(log.contains("OptionsPopup - PlayGames login canceled."));
    EXPECT_EQ(popup->GetCurrentPage(), page);

    // Failed: the page is built anew, still offering the sign-in, and the input is back.
    buttonWithText(popup, text("gpgs_signin"))->activate();
    // Switched off by hand so that finding the input enabled afterwards can only be the work of
    // the result callback.
    popup->SetInputEnabled(false);
    scene->mResult(false);
    EXPECT_TRUE(log.contains("OptionsPopup - PlayGames login finished. success=0"));
    EXPECT_NE(popup->GetCurrentPage(), page);
    EXPECT_NE(buttonWithText(popup, text("gpgs_signin")), nullptr);
    EXPECT_TRUE(popup->IsInputEnabled());
    EXPECT_TRUE(popup->GetPageMenu()->isEnabled());

    // Succeeded: the sign-out and the storage toggle.
    buttonWithText(popup, text("gpgs_signin"))->activate();
    // The state is changed before the answer is delivered, because the callback rebuilds the page
    // and the buttons follow the sign-in state at that moment.
    testsupport::SocialServices::SetPlayGamesSignedIn(true);
    scene->mResult(true);
    EXPECT_NE(buttonWithText(popup, text("gpgs_signout")), nullptr);
    EXPECT_NE(popup->GetCloudToggle(), nullptr);

    // The social network's answers rebuild the start page.
    popup->BackCallback();
    buttonWithText(popup, text("mm_fb_login"))->activate();
    testsupport::SocialServices::SetFacebookSignedIn(true);
    // By now this is the social network's callback: the tap two lines up replaced the one of the
    // games service.
    scene->mResult(true);
    EXPECT_TRUE(log.contains("OptionsPopup - Facebook login finished. success=1"));
    EXPECT_NE(buttonWithText(popup, text("mm_fb_logout")), nullptr);

    // An answer that comes after the popup has gone does nothing.
    buttonWithText(popup, text("mm_fb_logout"))->activate();  // signs out at once, no request
    // Leaves a request open on purpose, so that its callbacks outlive the popup that made them.
    buttonWithText(popup, text("mm_fb_login"))->activate();
    scene->RemoveAllPopups();
    mHarness->runFor(0.5f);
    // If the popup were still there, the two late calls below would prove nothing.
    ASSERT_EQ(scene->GetPopupFromStack(kSRPopupTypeOptions), nullptr);
    scene->mResult(true);
    scene->mCancel();
    // The cancel still logs its line without a popup to work on. The earlier cancel logged a
    // different text, so this line can only come from the late call.
    EXPECT_TRUE(log.contains("OptionsPopup - Facebook login canceled."));
}

// The sign-out has two effects, checked in this order: the page is rebuilt at once, and then the
// menu restarts. The checks on `popup` have to come before the stepping, as it belongs to the menu
// that is being replaced.
TEST_F(OptionsPopupTest, SigningOutOfTheGamesServiceWithTheCloudChosenGoesBackToTheDevice) {
    mSocial.SetSupported(true);
    testsupport::SocialServices::SetPlayGamesSignedIn(true);
    Settings::GetInstance()->meSelectedSaveStorage = 2;
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->OptionsCallback();
    testsupport::LogCapture log;
    buttonWithText(popup, text("gpgs_signout"))->activate();
    EXPECT_FALSE(SocialManager::isPlayGamesAuthenticated());
    EXPECT_TRUE(log.contains("Deauthenticated play games"));
    EXPECT_NE(buttonWithText(popup, text("gpgs_signin")), nullptr) << "the page was rebuilt";
    EXPECT_EQ(popup->GetCloudToggle(), nullptr);
    // The switch restarts the menu behind the clouds, on the device's storage.
    MainMenuScene* restarted = stepUntilTheMenuRestarts();
    ASSERT_NE(restarted, nullptr);
    EXPECT_TRUE(restarted->GetLaunchFlag());
    // From 2 before the sign-out to 1, so the choice does not stay on a cloud the player has left.
    EXPECT_EQ(Settings::GetInstance()->meSelectedSaveStorage, 1);
}

TEST_F(OptionsPopupTest, ThePrivacyPageOpensTheLegalDocuments) {
    // Gives links for two of the documents and none for the third, so that one test covers both
    // outcomes.
    class Terms : public ITerms {
    public:
        bool IsSupported() const override { return true; }
        void initialize() override {}
        void showTerms(const std::function<void(bool)>& callback) override { callback(true); }
        void showPopOffer() override {}
        void hidePopOffer() override {}
        std::string getURLForTOS() const override { return "https://example.org/tos"; }
        std::string getURLForPrivacyPolicy() const override { return "https://example.org/privacy"; }
        std::string getURLForEULA() const override { return std::string(); }
    };
    // Its overrides do nothing; the test needs it for the list of opened links that it inherits.
    class App : public engine::Application {
    public:
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    };
    // Lives until the end of the test, so that the links opened by the callbacks can still be read
    // from it.
    App app;
    TermsManager::GetInstance()->SetImplementation(new Terms());
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->PrivacyCallback();
    EXPECT_TRUE(popup->GetBackButton()->isVisible());
    engine::Node* page = popup->GetCurrentPage();
    auto header = labelsWithText(page, text("mm_privacy"));
    ASSERT_EQ(header.size(), 1u);
    expectDecorations(page, header[0]);
    expectDottedLine(page, header[0]);
    EXPECT_EQ(labelsWithText(page, text("ov_text")).size(), 1u);
    std::vector<SRButton*> buttons = itemsOf<SRButton>(popup);
    ASSERT_EQ(buttons.size(), 3u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_FLOAT_EQ(buttons[i]->getPositionX(), 417.5f);
        // Gives 390, 318 and 246 from top to bottom.
        EXPECT_FLOAT_EQ(buttons[i]->getPositionY(), 390.f - 72.f * static_cast<float>(i)) << "72 apart";
        // The three buttons share one width, however long their own labels are.
        EXPECT_FLOAT_EQ(buttons[i]->getContentSize().width, buttons[0]->getContentSize().width);
    }

    auto picture = testsupport::screenshotRunningScene("options_privacy");
    ASSERT_NE(picture, nullptr);
    // Each button's bar is drawn over the page, which shows beside it.
    const engine::Color4B paper = pixelAt(*picture, popup->convertToWorldSpace(engine::Vec2(150.f, 300.f)));
    // The probe lies 140 left of the centre, inside a bar whose half width is at least 182.5, and
    // 20 below the centre line. The paper was read at x = 150, left of where a bar 365 wide begins
    // (417.5 - 182.5 = 235).
    for (SRButton* button : buttons)
        EXPECT_FALSE(samePixel(pixelAt(*picture, worldCentre(button) + engine::Vec2(-140.f, -20.f)), paper));
    EXPECT_GT(inkAround(*picture, worldCentre(header[0]), 40, 8), 20);

    popup->TosCallback();
    popup->PolicyCallback();
    popup->EulaCallback();  // no link: nothing is opened
    // Three calls and two links, listed in the order of the calls. The count is asserted because
    // both entries are read next.
    ASSERT_EQ(app.getOpenedURLs().size(), 2u);
    EXPECT_EQ(app.getOpenedURLs()[0], "https://example.org/tos");
    EXPECT_EQ(app.getOpenedURLs()[1], "https://example.org/privacy");

    // Back to the start page, which hides the back button again.
    testsupport::tap(worldCentre(popup->GetBackButton()));
    mHarness->step();
    EXPECT_FALSE(popup->GetBackButton()->isVisible());
    EXPECT_NE(buttonWithText(popup, text("mm_options")), nullptr);
}

// Callbacks are registered under an owner's address. The popup must remove its own when it is
// destroyed, or the manager would keep calling into it, and it must leave those of other owners
// alone.
TEST_F(OptionsPopupTest, ThePopupsDestructionDropsItsAuthenticationCallbacksOnly) {
    OptionsPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    SocialManager* social = SocialManager::GetInstance();
    // Only its address matters, as a second owner besides the popup.
    int other = 0;
    social->addAuthenticationCallback(popup, [](int) {});
    social->addAuthenticationCallback(&other, [](int) {});
    social->addAuthenticationCallback(&other, nullptr);  // ignored
    ASSERT_TRUE(social->hasAuthenticationCallbacks(popup));
    closeAll();
    // The popup is destroyed by now; its pointer serves as a lookup key and is not followed.
    EXPECT_FALSE(social->hasAuthenticationCallbacks(popup));
    EXPECT_TRUE(social->hasAuthenticationCallbacks(&other));
    // Takes out the entry kept under a local variable's address before that variable goes out of
    // scope.
    social->removeAuthenticationCallback(&other);
    EXPECT_FALSE(social->hasAuthenticationCallbacks(&other));
}

// The margin of 20 counts only for labels wider than 365. So 400 gives 420, while 365 stays at 365
// and does not become 385.
TEST(OptionsPopupRules, TheLegalButtonsTakeTheWidestLabelPlusAMarginAboveTheStandardWidth) {
    EXPECT_FLOAT_EQ(OptionsPopup::GetPrivacyButtonWidth(300.f), 365.f);
    EXPECT_FLOAT_EQ(OptionsPopup::GetPrivacyButtonWidth(400.f), 420.f);
    EXPECT_FLOAT_EQ(OptionsPopup::GetPrivacyButtonWidth(365.f), 365.f);
}

TEST(OptionsPopupRules, TheVersionTextIsCutToItsBuffer) {
    EXPECT_EQ(OptionsPopup::FormatVersionText("1.2.3"), "Stonerill 2 ver 1.2.3");
    // Long enough to force the cut: uncut, the text would have 316 characters, 16 of prefix and
    // 300 digits.
    const std::string longName(300, '9');
    const std::string cut = OptionsPopup::FormatVersionText(longName);
    // One less than the buffer, whose last place is taken by the terminating zero.
    EXPECT_EQ(cut.size(), OptionsPopup::kVersionBufferSize - 1);
    // What is lost is the end of the version; the prefix and the first digits stay.
    EXPECT_EQ(cut.rfind("Stonerill 2 ver 999", 0), 0u);
}

}  // namespace
