#pragma once
// What the options popup and the almanac's options tab build and do alike: the brown headers and their
// dotted lines, the check toggles, the two sound sliders with their mute buttons, and the handlers
// behind them. Both screens read the audio manager's levels when they are built, so they always show
// the same levels; a mute button writes the settings at once, a slider or a notification answer only
// changes them in memory (the screen writes them when it is destroyed).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/ControlSlider.h"

class SRButton;
class VRNToggle;

namespace engine {
class Label;
class Menu;
class Node;
}  // namespace engine

namespace optionscontrols {

/// The brown of headers and toggle labels, and the pale red of the dotted lines.
inline const engine::Color3B kTextColor(97, 62, 34);
inline const engine::Color3B kDotsColor(167, 138, 140);
constexpr float kSliderMaximum = 100.f;
/// From a sound button's right edge to its slider's left edge.
constexpr float kButtonToSlider = 25.f;

/// A header in bold 30, centred on `position`; null without a label.
engine::Label* CreateHeader(const std::string& text, const engine::Vec2& position);
/// `dots` dots joined by single blanks, in bold 18, centred on the header's lower edge at `x`; a line
/// wider than `maxWidth` in this font is narrowed to it, so that it stays on the page.
engine::Label* CreateDottedLine(const engine::Label* header, float x, int dots, float maxWidth);
/// A check toggle: the empty box always shown, the check while on; starts in `on`.
VRNToggle* CreateCheckToggle(bool on, const engine::MenuItem::Callback& callback);
/// A toggle's label in the given font, anchored at its middle-left, at the toggle's right edge.
engine::Label* CreateToggleLabel(const std::string& text, int font, const VRNToggle* toggle);

/// A sound slider (0 to 100) anchored at its middle-left.
engine::ControlSlider* CreateSlider(const engine::Vec2& position);
/// A mute button with the icon, anchored at its middle-right, `kButtonToSlider` left of the slider.
SRButton* CreateSoundButton(const char* icon, const engine::ControlSlider* slider,
                            const engine::MenuItem::Callback& callback);
/// The slider at the audio manager's level and the button muted (colour 5) at 0, else 2.
void ShowLevel(bool music, engine::ControlSlider* slider, SRButton* button);

/// The two sliders of a screen and their mute buttons; all null when they could not be built.
struct SoundControls {
    engine::ControlSlider* mpSoundSlider = nullptr;
    engine::ControlSlider* mpMusicSlider = nullptr;
    SRButton* mpSoundButton = nullptr;
    SRButton* mpMusicButton = nullptr;
};
/// Both sliders on `page` and both mute buttons in `menu`, showing the audio manager's levels.
SoundControls CreateSoundControls(engine::Node* page, engine::Menu* menu, const engine::Vec2& sound,
                                  const engine::Vec2& music, const engine::MenuItem::Callback& toggleMusic,
                                  const engine::MenuItem::Callback& toggleSound);
/// CreateSoundControls with the owner's handlers; the slider handlers are attached last, so that the
/// initial values do not count as the player's moves.
template <typename Owner>
SoundControls AddSoundControls(Owner* owner, engine::Node* page, engine::Menu* menu, const engine::Vec2& sound,
                               const engine::Vec2& music) {
    SoundControls controls = CreateSoundControls(
        page, menu, sound, music, [owner](engine::Ref* sender) { owner->ToggleMusicCallback(sender); },
        [owner](engine::Ref* sender) { owner->ToggleSfxCallback(sender); });
    if (!controls.mpMusicSlider) return controls;
    controls.mpMusicSlider->addTargetWithActionForControlEvents(owner, &Owner::SliderMusicChanged,
                                                                engine::Control::EventType::VALUE_CHANGED);
    controls.mpSoundSlider->addTargetWithActionForControlEvents(owner, &Owner::SliderSoundChanged,
                                                                engine::Control::EventType::VALUE_CHANGED);
    return controls;
}

constexpr int kNotificationCount = 5;
/// The notification toggles in `menu`, each on when its answer is 1, from (x, firstY) down by `step`
/// (the third only with a social service, its row then left out), each with its label in `font` on
/// `page`; a tap calls `clicked` with the toggle's number. False when one could not be built.
bool AddNotificationToggles(engine::Node* page, engine::Menu* menu, float x, float firstY, float step, int font,
                            const std::function<void(int)>& clicked, VRNToggle* (&toggles)[kNotificationCount]);

/// A slider moved: the level goes to the audio manager and the settings (not written); the button
/// turns colour 5 at 0, else 2.
void SliderChanged(bool music, engine::ControlSlider* slider, SRButton* button);
/// A mute button: mutes, keeping the level to come back to, or brings that level back; writes the settings.
void ToggleMute(bool music, engine::ControlSlider* slider, SRButton* button);
/// The click, then the answer of notification `index` (1 to 5) flips: 1 becomes 2, anything else 1.
void FlipNotificationAnswer(int index);
/// The settings' answer of notification `index` (1 to 5); null without settings or for another index.
int32_t* NotificationAnswer(int index);

/// Writes the settings when they exist.
void SaveSettings();

}  // namespace optionscontrols
