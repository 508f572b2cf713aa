#pragma once
// The options popup (popup type 24): a book-styled panel of 835 x 590 that shows one of three pages.
// - start: the version, the legal notice, the sound sliders and mute buttons, the buttons to the two
//   other pages and the social-network sign-in;
// - options: the language, the five notification toggles, and the cloud-save or the games-service
//   section with the save-storage toggle;
// - privacy: the legal notice and the three legal documents.
// The pages are built anew on every switch from the settings and states of that moment; a page owns
// its controls, and the members pointing at them are cleared before it goes. Page coordinates are
// popup coordinates. The back button, kept by the popup, shows on the options and privacy pages.
//
// The settings are written by the mute buttons, by a confirmed storage switch, and when the popup is
// destroyed (slider levels, notification answers, the language). Answers of the sign-in popups and of
// the storage confirmation act only while this popup is still on its scene's stack.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/events/VRNEventListener.h"
#include "engine/ui/ControlSlider.h"
#include "ui/popups/SRPopup.h"

class SRButton;
class VRNToggle;

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
}  // namespace engine

class OptionsPopup : public SRPopup, public VRNEventListener {
public:
    static constexpr float kWidth = 835.f;
    static constexpr float kHeight = 590.f;
    static constexpr float kButtonWidth = 365.f;
    static constexpr size_t kVersionBufferSize = 128;

    /// Null when the popup cannot be built.
    static OptionsPopup* create(SRScene* scene);
    ~OptionsPopup() override;

    bool init() override;
    void ShowPopup(float duration) override;
    void HidePopup(float duration, bool destroy) override;
    void SetInputEnabled(bool enabled) override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    engine::Node* FillWithStartContent();
    engine::Node* FillWithOptionsContent();
    engine::Node* FillWithPrivacyContent();
    void ClearContent();
    /// The two ornaments of a header, 8 points from its ends, added to `page`.
    void AddDecorationsToNode(engine::Node* header, engine::Node* page);

    // Handlers.
    void OptionsCallback();
    void PrivacyCallback();
    void BackCallback();
    void CloseCallback();
    void SliderMusicChanged(engine::Ref* sender, engine::Control::EventType event);
    void SliderSoundChanged(engine::Ref* sender, engine::Control::EventType event);
    void ToggleMusicCallback(engine::Ref* sender);
    void ToggleSfxCallback(engine::Ref* sender);
    void onNotification1Clicked();
    void onNotification2Clicked();
    void onNotification3Clicked();
    void onNotification4Clicked();
    void onNotification5Clicked();
    void LangCallback();
    void FacebookCallback();
    void PlayGamesCallback();
    void EulaCallback();
    void PolicyCallback();
    void TosCallback();
    /// The save-storage toggle: asks for confirmation before the switch.
    void CloudToggleCallback();

    /// The key of a language's name ("mm_en" .. "mm_it"); empty outside 0 to 9.
    static std::string GetLanguageNameKey(int language);
    /// The width of the three legal buttons from the widest of their labels.
    static float GetPrivacyButtonWidth(float widestLabel);
    /// "Stonerill 2 ver " and the version, cut to the 128-byte buffer.
    static std::string FormatVersionText(const std::string& version);
    /// The options popup on the running scene's stack that carries `serial`, or null.
    static OptionsPopup* FindAlive(uint64_t serial);

    // Read by tests.
    bool IsInputEnabled() const { return mbInputEnabled; }
    engine::Menu* GetTopMenu() const { return mpTopMenu; }
    engine::Menu* GetPageMenu() const { return mpPageMenu; }
    engine::MenuItemSprite* GetBackButton() const { return mpBackButton; }
    engine::Node* GetCurrentPage() const { return mpCurrentPage; }
    SRButton* GetMusicButton() const { return mpMusicButton; }
    SRButton* GetSoundButton() const { return mpSoundButton; }
    engine::ControlSlider* GetMusicSlider() const { return mpMusicSlider; }
    engine::ControlSlider* GetSoundSlider() const { return mpSoundSlider; }
    VRNToggle* GetCloudToggle() const { return mpCloudToggle; }
    uint64_t GetSerial() const { return miSerial; }

private:
    explicit OptionsPopup(SRScene* scene);
    /// Clears the page, builds the next one with `fill` and shows it.
    void SwitchTo(engine::Node* (OptionsPopup::*fill)());
    /// A page node of the popup's size, centred, with its page menu.
    engine::Node* CreatePage();
    /// A header with its dotted line and ornaments on `page`.
    engine::Label* AddHeader(engine::Node* page, const std::string& text, const engine::Vec2& position);
    engine::Label* AddLegalText(engine::Node* page, const engine::Label* dottedLine);
    SRButton* AddButton(int color, const std::string& text, float width, const engine::Vec2& position,
                        void (OptionsPopup::*handler)());
    void AddCloudToggle(engine::Node* page, const std::string& labelKey);
    /// The answers of a sign-in popup: a line, then, while this popup is open, the page built anew.
    std::pair<std::function<void(bool)>, std::function<void()>> SignInAnswers(
        const char* service, engine::Node* (OptionsPopup::*fill)()) const;
    void OpenLink(const std::string& url);
    /// The storage confirmation was left without an answer (the back key): as the cancel answer.
    void RestoreAfterCancelledSwitch(bool wasCloud);

    engine::Menu* mpTopMenu = nullptr;
    engine::MenuItemSprite* mpBackButton = nullptr;
    engine::Node* mpCurrentPage = nullptr;
    engine::Menu* mpPageMenu = nullptr;
    SRButton* mpMusicButton = nullptr;
    SRButton* mpSoundButton = nullptr;
    engine::ControlSlider* mpSoundSlider = nullptr;
    engine::ControlSlider* mpMusicSlider = nullptr;
    VRNToggle* mpCloudToggle = nullptr;
    uint64_t miSerial = 0;
    /// Set while the storage question is out: whether it was answered, shared with its answers.
    std::shared_ptr<bool> mpStorageAnswered;
    bool mbStorageWasCloud = false;
};
