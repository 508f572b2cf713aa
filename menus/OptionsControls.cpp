/*
 * Builds the sound and notification controls of an options screen and carries out what their
 * handlers do. Levels exist on two scales: the audio manager and the settings hold 0 to 1, the
 * sliders 0 to 100, and kSliderMaximum converts between them. Building reads levels from the audio
 * manager and notification answers from the settings; later changes go back to both through
 * SliderChanged, ToggleMute and FlipNotificationAnswer. Of these only ToggleMute saves at once, so
 * after the other two the screen has to call SaveSettings. The create functions return null when a
 * part is missing, and callers must check for it.
 */
#include "menus/OptionsControls.h"

#include <algorithm>
#include <iterator>

#include "core/audio/AudioManager.h"
#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ControlSlider.h"
#include "platform/social/SocialManager.h"
#include "profile/Settings.h"
#include "ui/SRButton.h"
#include "ui/VRNToggle.h"
#include "ui/popups/PopupFrame.h"

namespace optionscontrols {

namespace {

constexpr const char* kTrackFrame = "options_soundlvl.png";
constexpr const char* kThumbFrame = "options_soundlvl_03.png";
constexpr const char* kUncheckedFrame = "options_uncheck_icon.png";
constexpr const char* kCheckedFrame = "options_check_icon.png";
constexpr SoundName kClickSound = kSoundFirst;

// Only exact zero counts as muted, so the test gives the same answer for a 0 to 1 level and for a
// 0 to 100 slider value.
ButtonBGColor ColorForLevel(float level) { return level == 0.f ? kButtonBGColor5 : kButtonBGColor2; }

void SetColor(SRButton* button, ButtonBGColor color) {
    // A drag reports every move; the bar is rebuilt only when its colour really changes.
    if (button && button->GetColor() != color) button->SetNewBGColor(color);
}

}  // namespace

engine::Label* CreateHeader(const std::string& text, const engine::Vec2& position) {
    engine::Label* header = popupframe::CreateText(text, kFontConfigBold30, engine::TextHAlignment::LEFT, kTextColor);
    if (!header) return nullptr;
    header->setAnchorPoint(0.5f, 0.5f);
    header->setPosition(position);
    return header;
}

engine::Label* CreateDottedLine(const engine::Label* header, float x, int dots, float maxWidth) {
    if (!header || dots <= 0) return nullptr;
    std::string text(".");
    // The first dot is already in the text, so 3 dots give ". . .", five characters.
    for (int i = 1; i < dots; ++i) text += " .";
    engine::Label* line = popupframe::CreateText(text, kFontConfigBold18, engine::TextHAlignment::LEFT, kDotsColor);
    if (!line) return nullptr;
    line->setAnchorPoint(0.5f, 0.5f);
    // Relies on the header's vertical anchor being its middle, as CreateHeader sets it: a header
    // at y 300 and 40 high puts the line at 280.
    line->setPosition(x, header->getPositionY() - header->getContentSize().height * 0.5f);
    const float width = line->getContentSize().width;
    if (maxWidth > 0.f && width > maxWidth) line->setScaleX(maxWidth / width);
    return line;
}

VRNToggle* CreateCheckToggle(bool on, const engine::MenuItem::Callback& callback) {
    engine::Sprite* base = engine::Sprite::createWithSpriteFrameName(kUncheckedFrame);
    engine::Sprite* check = engine::Sprite::createWithSpriteFrameName(kCheckedFrame);
    if (!base || !check) return nullptr;
    VRNToggle* toggle = VRNToggle::createWithSprites(base, check, callback);
    if (toggle) toggle->setOn(on);
    return toggle;
}

engine::Label* CreateToggleLabel(const std::string& text, int font, const VRNToggle* toggle) {
    if (!toggle) return nullptr;
    engine::Label* label =
        popupframe::CreateText(text, static_cast<FontConfigType>(font), engine::TextHAlignment::LEFT, kTextColor);
    if (!label) return nullptr;
    label->setAnchorPoint(0.f, 0.5f);
    // Reads the toggle's position, so the toggle must be placed before its label is made.
    label->setPosition(toggle->getPositionX() + toggle->getContentSize().width, toggle->getPositionY());
    return label;
}

engine::ControlSlider* CreateSlider(const engine::Vec2& position) {
    engine::Sprite* track = engine::Sprite::createWithSpriteFrameName(kTrackFrame);
    // The track and the progress bar use the same image, as do the two thumbs, but each role gets
    // a sprite of its own.
    engine::Sprite* progress = engine::Sprite::createWithSpriteFrameName(kTrackFrame);
    engine::Sprite* thumb = engine::Sprite::createWithSpriteFrameName(kThumbFrame);
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrameName(kThumbFrame);
    if (!track || !progress || !thumb || !pressed) return nullptr;
    engine::ControlSlider* slider = engine::ControlSlider::create(track, progress, thumb, pressed);
    if (!slider) return nullptr;
    slider->setMinimumValue(0.f);
    slider->setMaximumValue(kSliderMaximum);
    slider->setAnchorPoint(0.f, 0.5f);
    slider->setPosition(position);
    return slider;
}

SRButton* CreateSoundButton(const char* icon, const engine::ControlSlider* slider,
                            const engine::MenuItem::Callback& callback) {
    if (!slider) return nullptr;
    SRButton* button = SRButton::create(kButtonBGColor2, icon, "", callback, 0.f);
    if (!button) return nullptr;
    button->setAnchorPoint(1.f, 0.5f);
    // The slider's x is its left edge because of its anchor, and the button's x is its right edge:
    // a slider at 200 puts the button's right edge at 175.
    button->setPosition(slider->getPositionX() - kButtonToSlider, slider->getPositionY());
    return button;
}

void ShowLevel(bool music, engine::ControlSlider* slider, SRButton* button) {
    const AudioManager* audio = AudioManager::GetInstance();
    // Without an audio manager there is no level to show, so slider and button keep their present
    // state.
    if (!audio) return;
    const float level = music ? audio->GetGlobalMusicVolumeModifier() : audio->GetGlobalSoundVolumeModifier();
    if (slider) slider->setValue(level * kSliderMaximum);
    SetColor(button, ColorForLevel(level));
}

SoundControls CreateSoundControls(engine::Node* page, engine::Menu* menu, const engine::Vec2& sound,
                                  const engine::Vec2& music, const engine::MenuItem::Callback& toggleMusic,
                                  const engine::MenuItem::Callback& toggleSound) {
    SoundControls controls;
    controls.mpSoundSlider = CreateSlider(sound);
    controls.mpMusicSlider = CreateSlider(music);
    // The sliders come first because each button takes its position from its slider; a null slider
    // simply gives a null button, caught by the check below.
    controls.mpMusicButton = CreateSoundButton("options_music_icon.png", controls.mpMusicSlider, toggleMusic);
    controls.mpSoundButton = CreateSoundButton("options_sound_icon.png", controls.mpSoundSlider, toggleSound);
    // All or nothing: nothing has been added to the page or menu yet, so a failure leaves both
    // unchanged, and AddSoundControls can judge the whole set by one pointer.
    if (!page || !menu || !controls.mpSoundSlider || !controls.mpMusicSlider || !controls.mpMusicButton ||
        !controls.mpSoundButton)
        return SoundControls();
    page->addChild(controls.mpSoundSlider);
    page->addChild(controls.mpMusicSlider);
    menu->addChild(controls.mpMusicButton);
    menu->addChild(controls.mpSoundButton);
    ShowLevel(true, controls.mpMusicSlider, controls.mpMusicButton);
    ShowLevel(false, controls.mpSoundSlider, controls.mpSoundButton);
    return controls;
}

bool AddNotificationToggles(engine::Node* page, engine::Menu* menu, float x, float firstY, float step, int font,
                            const std::function<void(int)>& clicked, VRNToggle* (&toggles)[kNotificationCount]) {
    const bool third = SocialManager::IsAnySocialSupported();
    float y = firstY;
    // All cleared first, so that a failure part-way leaves no entry unset.
    std::fill(std::begin(toggles), std::end(toggles), nullptr);
    for (int index = 1; index <= kNotificationCount; ++index) {
        // Skipped before y moves, so no gap is left: with firstY 200 and step 40, toggles 1, 2, 4
        // and 5 stand at 200, 160, 120 and 80. Entry 2 of the array stays null, and callers must
        // expect that.
        if (index == 3 && !third) continue;
        const int32_t* answer = NotificationAnswer(index);
        // The callback is copied into the toggle's own, because the caller's reference may be gone
        // by the time of a tap.
        VRNToggle* toggle = CreateCheckToggle(answer && *answer == 1, [clicked, index](engine::Ref*) {
            if (clicked) clicked(index);
        });
        // Toggles and labels added before the failure stay on the screen and in the array.
        if (!toggle) return false;
        toggle->setPosition(x, y);
        menu->addChild(toggle);
        toggles[index - 1] = toggle;
        // A missing label does not count as a failure; the toggle then stands without text.
        if (engine::Label* label =
                CreateToggleLabel(popupframe::Text("mm_notif" + std::to_string(index)), font, toggle))
            page->addChild(label);
        y -= step;
    }
    return true;
}

void SliderChanged(bool music, engine::ControlSlider* slider, SRButton* button) {
    if (!slider) return;
    const float value = slider->getValue();
    // A slider at 60 gives the level 0.6.
    const float level = value / kSliderMaximum;
    if (AudioManager* audio = AudioManager::GetInstance()) {
        if (music)
            audio->SetGlobalMusicVolumeModifier(level);
        else
            audio->SetGlobalSoundVolumeModifier(level);
    }
    SetColor(button, ColorForLevel(value));
    if (Settings* settings = Settings::GetInstance()) (music ? settings->mfMusicLevel : settings->mfSfxLevel) = level;
}

void ToggleMute(bool music, engine::ControlSlider* slider, SRButton* button) {
    AudioManager* audio = AudioManager::GetInstance();
    Settings* settings = Settings::GetInstance();
    if (!audio || !settings) return;
    const bool wasOn = music ? audio->IsMusicEnabled() : audio->IsSoundEnabled();
    float& level = music ? settings->mfMusicLevel : settings->mfSfxLevel;
    float& oldLevel = music ? settings->mfOldMusicLevel : settings->mfOldSfxLevel;
    // Unmuting returns to the stored level; muting replaces this with 0 below.
    float newLevel = oldLevel;
    if (wasOn) {
        // Must be stored before the level is overwritten, or there would be nothing to come back
        // to. Muting at 0.6 stores 0.6 and sets 0; the next press, with the sound off, brings 0.6
        // back and puts the slider at 60.
        oldLevel = level;
        newLevel = 0.f;
    }
    if (music)
        audio->SetGlobalMusicVolumeModifier(newLevel);
    else
        audio->SetGlobalSoundVolumeModifier(newLevel);
    if (slider) slider->setValue(newLevel * kSliderMaximum);
    SetColor(button, wasOn ? kButtonBGColor5 : kButtonBGColor2);
    // Written through the reference into the settings, and before Save so that the new level is
    // what gets saved.
    level = newLevel;
    settings->Save();
}

// Returns a pointer into the settings object itself, so a write through it changes the setting
// directly, in memory only.
int32_t* NotificationAnswer(int index) {
    Settings* settings = Settings::GetInstance();
    if (!settings) return nullptr;
    switch (index) {
        case 1:
            return &settings->meNotificationVillageBonusDrop;
        case 2:
            return &settings->meNotificationCastleBonusDrop;
        case 3:
            return &settings->meNotificationGiftMessengerRegenerated;
        case 4:
            return &settings->meNotificationPlayReminder;
        case 5:
            return &settings->meNotificationDailyReward;
        default:
            return nullptr;
    }
}

void FlipNotificationAnswer(int index) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kClickSound, false, 0.f, 1.f);
    // An answer that is neither 1 nor 2 is shown as off, so the first tap turns it on: 0 becomes
    // 1, then 2, then 1 again.
    if (int32_t* answer = NotificationAnswer(index)) *answer = *answer == 1 ? 2 : 1;
}

void SaveSettings() {
    if (Settings* settings = Settings::GetInstance()) settings->Save();
}

}  // namespace optionscontrols
