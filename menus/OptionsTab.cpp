/*
 * Builds a page holding a menu, two section headers, the sound controls and five notification
 * toggles, then passes their input on to the optionscontrols functions. The handlers do no work of
 * their own beyond choosing which slider, button or toggle number to pass. The pointers they pass
 * are filled in by init, which create calls before it hands the tab out. Changes are written out
 * once, by the destructor, and not at each click.
 */
#include "menus/OptionsTab.h"

#include <string>

#include "core/localisation/LocalisationManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "menus/OptionsControls.h"
#include "ui/SRButton.h"
#include "ui/VRNToggle.h"
#include "ui/popups/PopupFrame.h"

namespace {

constexpr int kMenuZOrder = 4;
constexpr int kTabDots = 54;
constexpr float kToggleX = 90.f;
constexpr float kFirstToggleY = 270.f;
constexpr float kToggleStep = 55.f;

// mpNotificationToggles is sized by the class's constant while optionscontrols has its own count,
// so a change to just one of them stops the build.
static_assert(OptionsTab::kNotificationCount == optionscontrols::kNotificationCount);

}  // namespace

OptionsTab* OptionsTab::create(float width, float height) {
    auto* tab = new OptionsTab();
    if (!tab->init(width, height)) {
        // The tab is not in the autorelease pool yet, so it is deleted directly. The destructor
        // runs here too, so settings are also saved after a failed build.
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
    // Indexes start at one: 1 reads slot 0 and 5 reads slot 4, while 0 and 6 give null instead of
    // reading outside the array.
    return index >= 1 && index <= kNotificationCount ? mpNotificationToggles[index - 1] : nullptr;
}

bool OptionsTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    const float x = width / 2.f;
    setContentSize(engine::Size(width, height));
    setAnchorPoint(0.5f, 0.5f);

    mpMenu = engine::Menu::create();
    if (!mpMenu) return false;
    // With its anchor and position at zero, the menu shares the tab's coordinates, so the
    // positions given to the controls below count from the tab's own corner.
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    addChild(mpMenu, kMenuZOrder);

    for (const auto& [key, y] : {std::pair<const char*, float>{"mm_audio", 520.f}, {"mm_notifications", 325.f}}) {
        engine::Label* header = optionscontrols::CreateHeader(popupframe::Text(key), engine::Vec2(x, y));
        if (!header) return false;
        addChild(header);
        // A missing header fails the build, but a missing dotted line is merely left out.
        if (engine::Label* line = optionscontrols::CreateDottedLine(header, x, kTabDots, width)) addChild(line);
    }

    // Plain functions, not member pointers: gcc's sanitiser builds mistake a call through a member
    // pointer for a read of an uninitialised temporary.
    using Handler = void (*)(OptionsTab&);
    // The order matters, because toggle number n runs entry n - 1. Being static, the table can be
    // used in the lambda below without a capture.
    static constexpr Handler kHandlers[kNotificationCount] = {
        [](OptionsTab& owner) { owner.onNotification1Clicked(); },
        [](OptionsTab& owner) { owner.onNotification2Clicked(); },
        [](OptionsTab& owner) { owner.onNotification3Clicked(); },
        [](OptionsTab& owner) { owner.onNotification4Clicked(); },
        [](OptionsTab& owner) { owner.onNotification5Clicked(); }};
    if (!optionscontrols::AddNotificationToggles(
            this, mpMenu, kToggleX, kFirstToggleY, kToggleStep, kFontConfigRegular18,
            [this](int index) {
                if (index >= 1 && index <= kNotificationCount) kHandlers[index - 1](*this);
            },
            mpNotificationToggles))
        return false;

    const optionscontrols::SoundControls sound =
        optionscontrols::AddSoundControls(this, this, mpMenu, engine::Vec2(150.f, 450.f), engine::Vec2(150.f, 380.f));
    // A null music slider counts as failure of the sound controls, so the four members are set
    // only after this test.
    if (!sound.mpMusicSlider) return false;
    mpSoundSlider = sound.mpSoundSlider;
    mpMusicSlider = sound.mpMusicSlider;
    mpSoundButton = sound.mpSoundButton;
    mpMusicButton = sound.mpMusicButton;
    return true;
}

// The first argument chooses the channel: true is music, false is sound effects. The slider and
// button passed must belong to the same channel.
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
