#include "menus/OptionsTab.h"

#include <string>

#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "menus/OptionsControls.h"
#include "platform/SocialManager.h"
#include "ui/SRButton.h"
#include "ui/VRNToggle.h"
#include "ui/popups/PopupFrame.h"

namespace {

constexpr int kMenuZOrder = 4;
constexpr int kTabDots = 54;
constexpr float kToggleX = 90.f;
constexpr float kFirstToggleY = 270.f;
constexpr float kToggleStep = 55.f;

}  // namespace

OptionsTab* OptionsTab::create(float width, float height) {
    auto* tab = new OptionsTab();
    if (!tab->init(width, height)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

OptionsTab::~OptionsTab() {
    // Slider levels and notification answers changed here are kept until the tab goes.
    optionscontrols::SaveSettings();
}

VRNToggle* OptionsTab::GetNotificationToggle(int index) const {
    return index >= 1 && index <= kNotificationCount ? mpNotificationToggles[index - 1] : nullptr;
}

bool OptionsTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    const float x = width / 2.f;
    setContentSize(engine::Size(width, height));
    setAnchorPoint(0.5f, 0.5f);

    mpMenu = engine::Menu::create();
    if (!mpMenu) return false;
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    addChild(mpMenu, kMenuZOrder);

    for (const auto& [key, y] : {std::pair<const char*, float>{"mm_audio", 520.f}, {"mm_notifications", 325.f}}) {
        engine::Label* header = optionscontrols::CreateHeader(popupframe::Text(key), engine::Vec2(x, y));
        if (!header) return false;
        addChild(header);
        if (engine::Label* line = optionscontrols::CreateDottedLine(header, x, kTabDots, width)) addChild(line);
    }

    using Handler = void (OptionsTab::*)();
    static const Handler kHandlers[kNotificationCount] = {
        &OptionsTab::onNotification1Clicked, &OptionsTab::onNotification2Clicked, &OptionsTab::onNotification3Clicked,
        &OptionsTab::onNotification4Clicked, &OptionsTab::onNotification5Clicked};
    const bool third = SocialManager::IsAnySocialSupported();
    float y = kFirstToggleY;
    for (int index = 1; index <= kNotificationCount; ++index) {
        if (index == 3 && !third) continue;
        const int32_t* answer = optionscontrols::NotificationAnswer(index);
        const Handler handler = kHandlers[index - 1];
        VRNToggle* toggle = optionscontrols::CreateCheckToggle(answer && *answer == 1,
                                                               [this, handler](engine::Ref*) { (this->*handler)(); });
        if (!toggle) return false;
        toggle->setPosition(kToggleX, y);
        mpMenu->addChild(toggle);
        mpNotificationToggles[index - 1] = toggle;
        y -= kToggleStep;
    }
    for (int index = 1; index <= kNotificationCount; ++index) {
        VRNToggle* toggle = mpNotificationToggles[index - 1];
        if (!toggle) continue;
        const std::string key = "mm_notif" + std::to_string(index);
        if (engine::Label* label =
                optionscontrols::CreateToggleLabel(popupframe::Text(key), kFontConfigRegular18, toggle))
            addChild(label);
    }

    mpSoundSlider = optionscontrols::CreateSlider(engine::Vec2(150.f, 450.f));
    mpMusicSlider = optionscontrols::CreateSlider(engine::Vec2(150.f, 380.f));
    if (!mpSoundSlider || !mpMusicSlider) return false;
    addChild(mpSoundSlider);
    addChild(mpMusicSlider);
    mpMusicButton = optionscontrols::CreateSoundButton("options_music_icon.png", mpMusicSlider,
                                                       [this](engine::Ref* sender) { ToggleMusicCallback(sender); });
    mpSoundButton = optionscontrols::CreateSoundButton("options_sound_icon.png", mpSoundSlider,
                                                       [this](engine::Ref* sender) { ToggleSfxCallback(sender); });
    if (!mpMusicButton || !mpSoundButton) return false;
    mpMenu->addChild(mpMusicButton);
    mpMenu->addChild(mpSoundButton);

    optionscontrols::ShowLevel(true, mpMusicSlider, mpMusicButton);
    optionscontrols::ShowLevel(false, mpSoundSlider, mpSoundButton);
    mpMusicSlider->addTargetWithActionForControlEvents(this, &OptionsTab::SliderMusicChanged,
                                                       engine::Control::EventType::VALUE_CHANGED);
    mpSoundSlider->addTargetWithActionForControlEvents(this, &OptionsTab::SliderSoundChanged,
                                                       engine::Control::EventType::VALUE_CHANGED);
    return true;
}

void OptionsTab::ToggleMusicCallback(engine::Ref*) { optionscontrols::ToggleMute(true, mpMusicSlider, mpMusicButton); }

void OptionsTab::ToggleSfxCallback(engine::Ref*) { optionscontrols::ToggleMute(false, mpSoundSlider, mpSoundButton); }

void OptionsTab::SliderMusicChanged(engine::Ref* sender, engine::Control::EventType) {
    if (sender) optionscontrols::SliderChanged(true, mpMusicSlider, mpMusicButton);
}

void OptionsTab::SliderSoundChanged(engine::Ref* sender, engine::Control::EventType) {
    if (sender) optionscontrols::SliderChanged(false, mpSoundSlider, mpSoundButton);
}

void OptionsTab::onNotification1Clicked() { optionscontrols::FlipNotificationAnswer(1); }
void OptionsTab::onNotification2Clicked() { optionscontrols::FlipNotificationAnswer(2); }
void OptionsTab::onNotification3Clicked() { optionscontrols::FlipNotificationAnswer(3); }
void OptionsTab::onNotification4Clicked() { optionscontrols::FlipNotificationAnswer(4); }
void OptionsTab::onNotification5Clicked() { optionscontrols::FlipNotificationAnswer(5); }
