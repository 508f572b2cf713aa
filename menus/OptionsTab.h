#pragma once
// The left page of the almanac in its options mode: the sound sliders with their mute buttons and the
// five notification toggles, as on the options popup (the same handlers), without the popup's other
// content. It reads the levels and answers when it is built and writes the settings when it is
// destroyed; the almanac's requests to take or refuse input do nothing to it.

#include "almanac/AlmanacLeftTab.h"
#include "engine/ui/ControlSlider.h"

class SRButton;
class VRNToggle;

namespace engine {
class Menu;
}

class OptionsTab : public AlmanacLeftTab {
public:
    static constexpr int kNotificationCount = 5;

    /// Null when the tab cannot be built.
    static OptionsTab* create(float width, float height);
    ~OptionsTab() override;

    void SetInputEnabled(bool) override {}
    void PrepareForDestruction() override {}

    void ToggleMusicCallback(engine::Ref* sender);
    void ToggleSfxCallback(engine::Ref* sender);
    void SliderMusicChanged(engine::Ref* sender, engine::Control::EventType event);
    void SliderSoundChanged(engine::Ref* sender, engine::Control::EventType event);
    void onNotification1Clicked();
    void onNotification2Clicked();
    void onNotification3Clicked();
    void onNotification4Clicked();
    void onNotification5Clicked();

    engine::Menu* GetMenu() const { return mpMenu; }
    SRButton* GetMusicButton() const { return mpMusicButton; }
    SRButton* GetSoundButton() const { return mpSoundButton; }
    engine::ControlSlider* GetMusicSlider() const { return mpMusicSlider; }
    engine::ControlSlider* GetSoundSlider() const { return mpSoundSlider; }
    /// Toggle 1 to 5; null for the third without social services.
    VRNToggle* GetNotificationToggle(int index) const;

protected:
    OptionsTab() = default;
    bool init(float width, float height);

private:
    engine::Menu* mpMenu = nullptr;
    SRButton* mpMusicButton = nullptr;
    SRButton* mpSoundButton = nullptr;
    engine::ControlSlider* mpSoundSlider = nullptr;
    engine::ControlSlider* mpMusicSlider = nullptr;
    VRNToggle* mpNotificationToggles[kNotificationCount] = {};
};
