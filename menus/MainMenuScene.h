#pragma once
// The title scene (scene type 0): the first scene after the splash, and where the game returns after
// a save-source switch, a cloud reload or a way back from a village.
//
// Launched (`create(true)`), it first runs the second half of the start-up behind a loading popup:
// the first popup-opened event starts the save step, the terms step follows, then tracking, social
// sign-in, the dynamic configuration and the notifications at once, and the loading popup is closed;
// the menu shows when that popup has closed. Created without the launch flag it shows the menu at
// once. The chain has no time-out: a step that never continues leaves the loading popup up.
//
// The menu animation carries the buttons: each frame it reports where its ribbon, plates and level
// plate were drawn, and the scene puts the kingdom-name ribbon, the start and options items and the
// level label there. The items live in a clipping node that follows the ribbon's lower edge, so they
// slide out from under it. A fresh profile goes through the choice of sex and the intro before play.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/scene/SRScene.h"
#include "engine/base/Types.h"

namespace engine {
class AnimationNode;
struct AnimationPartPlacement;
class ClippingNode;
class Label;
class Menu;
class MenuItem;
class MenuItemLabel;
class MenuItemSprite;
class ParticleSystem;
class Sprite;
}  // namespace engine
class RibbonLabel;
class VRNEventListenerFunctional;

/// One timed sound of the intro: played (with its loop flag) or stopped at a frame of the intro.
struct IntroSoundStruct {
    int miSoundId;
    bool mbPlay;
    bool mbLoop;
    int miFrame;
};

class MainMenuScene : public SRScene {
public:
    static constexpr float CLIPPING_NODE_HEIGHT = 300.f;
    static constexpr float SKIP_ROTATION_DEGREES = 7.5f;
    static constexpr float SKIP_ROTATION_PERIOD = 2.5f;
    static constexpr float SKIP_MOVE_DURATION = 0.3f;
    static constexpr float QMP_SHOP_BUTTON_FADE_TIME = 0.25f;
    static constexpr float BACK_BUTTON_OVERTIME = 2.f;
    static constexpr engine::Color3B BUTTONS_COLOR{255, 255, 255};
    static constexpr engine::Color3B LEVEL_LABEL_COLOR{255, 255, 255};
    static constexpr engine::Color4B LEVEL_LABEL_SHADOW_COLOR{30, 127, 164, 255};
    static constexpr engine::Color3B RIBBON_LABEL_COLOR{255, 255, 255};
    static constexpr engine::Color4B RIBBON_LABEL_SHADOW_COLOR{218, 103, 16, 255};
    static constexpr engine::Color3B SKIP_LABEL_COLOR{155, 122, 76};

    static constexpr const char* kMenuAtlas = "Atlases/Animations_MainMenu.plist";
    static constexpr const char* kMenuAnimation = "Animations/main_menu_01.sam";
    static constexpr const char* kIntroAnimation = "Animations/intro_01.sam";
    static constexpr const char* kCurtainAnimation = "Animations/curtain_01.sam";
    static constexpr const char* kRibbonImage = "main_menu_01_309x103.png";
    static constexpr const char* kPlateImage = "main_menu_01_94x73.png";
    static constexpr const char* kLevelPlateImage = "main_menu_01_113x80.png";
    /// Skip-button states.
    enum SkipState { kSkipSlidingIn = 0, kSkipSlidingOut = 1, kSkipShown = 2, kSkipHidden = 3 };
    /// The intro's timed sounds, at 30 frames per second.
    static const std::array<IntroSoundStruct, 10> kIntroSounds;

    static MainMenuScene* create(bool launch);
    ~MainMenuScene() override;
    virtual bool init(bool launch);

    /// The cross-promoted game's store page, opened by its banner.
    static const std::string& GetCrossPromotionStoreURL();
    static void SetCrossPromotionStoreURL(std::string url);

    // ---- overrides of the base scene ----------------------------------------------------------------
    void onEnter() override;
    VillageDefinition* GetCurrentVillageDefinition() const override { return nullptr; }
    void SetInputEnabled(bool enabled) override;
    void HandlePopupClosed(SRPopup* popup) override;
    void HandlePopupBeingShown(SRPopup* popup) override;
    bool HandleEvent(const VRNEvent* event) override;
    bool CanShowPopups() override { return true; }
    bool CanShowNotifications() override { return false; }
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    bool onBackButtonPressed(engine::Event* event) override;
    void onEnterTransitionDidFinishBeforeAchievementCheck() override;
    int32_t GetNextBackgroundMusicToBePlayed() const override { return 7; }

    // ---- the menu -------------------------------------------------------------------------------------
    void startInitialization();
    void startDisplayingMenu();
    void RefreshLocalizedLabels();
    void ShowCornerButtons();
    void HideCornerButtons();
    void CreateGPGSButton();
    void onStartClick();
    void onOptionsClick();
    void onGPGSClicked();
    void onQMPClicked();
    void ShowChangeNamePopup();

    // ---- play and the intro -----------------------------------------------------------------------------
    /// Turns on save writing and replaces the scene with the one the player left off in, behind the
    /// dissolving clouds. Once per visit.
    void goToGame();
    void startPlayingIntro();
    void ScheduleAllSoundsForIntro();
    void ScheduleSingleSoundForIntro(IntroSoundStruct sound, int frameOffset, float framesPerSecond);
    void showSkip();
    void hideSkip();
    void onSkipClicked();

    /// The scene the start of play opens, as the transition builds it: the caravan board, the royal
    /// quest's board, the kingdom, village `village` or its board `board`, by the profile's
    /// whereabouts. The builder captures what it needs by value and loads the additional atlases
    /// first when they are not loaded yet.
    using SceneBuilder = std::function<engine::Node*()>;
    static SceneBuilder CreateFirstSceneBuilder(int village, int board);
    /// The builder of village `village` (rule 4 of the start of play; the host's way into a village).
    static SceneBuilder CreateVillageSceneBuilder(int village);

    // ---- state read by tests and the host -------------------------------------------------------------
    bool GetLaunchFlag() const { return mbLaunch; }
    bool IsIntroPlaying() const { return mbIntroPlaying; }
    bool IsBackPressedOnce() const { return mbBackPressedOnce; }
    int GetSkipButtonState() const { return miSkipButtonState; }
    engine::Sprite* GetBackground() const { return mpBackground; }
    engine::AnimationNode* GetMenuAnimation() const { return mpMenuAnimation; }
    engine::AnimationNode* GetIntroAnimation() const { return mpIntroAnimation; }
    engine::AnimationNode* GetCurtainAnimation() const { return mpCurtainAnimation; }
    engine::Label* GetLevelLabel() const { return mpLevelLabel; }
    RibbonLabel* GetKingdomNameRibbon() const { return mpKingdomNameRibbon; }
    engine::Menu* GetButtonMenu() const { return mpButtonMenu; }
    engine::Label* GetStartLabel() const { return mpStartLabel; }
    engine::Label* GetOptionsLabel() const { return mpOptionsLabel; }
    engine::MenuItemLabel* GetStartItem() const { return mpStartItem; }
    engine::MenuItemLabel* GetOptionsItem() const { return mpOptionsItem; }
    engine::Label* GetSkipLabel() const { return mpSkipLabel; }
    engine::MenuItemLabel* GetSkipItem() const { return mpSkipItem; }
    engine::Sprite* GetSkipBackground() const { return mpSkipBackground; }
    engine::ClippingNode* GetClippingNode() const { return mpClippingNode; }
    engine::MenuItem* GetKingdomNameButton() const { return mpKingdomNameButton; }
    engine::Menu* GetCornerMenu() const { return mpCornerMenu; }
    engine::Menu* GetSecondCornerMenu() const { return mpSecondCornerMenu; }
    engine::MenuItemSprite* GetQMPButton() const { return mpQMPButton; }
    engine::MenuItemSprite* GetGPGSButton() const { return mpGPGSButton; }
    engine::ParticleSystem* GetSnow() const { return mpSnow; }

    // The draw listeners of the menu animation's images; `placements` as the animation reports them.
    void OnRibbonDrawn(const std::vector<engine::AnimationPartPlacement>& placements);
    void OnPlatesDrawn(const std::vector<engine::AnimationPartPlacement>& placements);
    void OnLevelPlateDrawn(const std::vector<engine::AnimationPartPlacement>& placements);

private:
    MainMenuScene() : SRScene(kSceneTypeMainMenu) {}

    static void RunRemainingLoadingSteps();
    /// The chain's last step: tracking, social, dynamic configuration, notifications, then the
    /// loading popup is closed and its close awaited.
    void CloseLoading();
    /// Fades the background out, then starts play and ends the fresh start (the intro's way out).
    void FadeOutAndPlayAfterIntro();
    void EndOfIntro();
    void RemoveIntroAnimation();
    /// The start and options items and the level label on their last reported points.
    void PlaceClippedItems();
    /// A callback that runs `function` only while this scene exists (popups' queued callbacks and
    /// the chain's listeners may outlive it).
    std::function<void()> WhileAlive(std::function<void(MainMenuScene*)> function);
    static MainMenuScene* FindAlive(uint64_t serial);

    // Members in the order of the scene's design.
    bool mbLaunch = false;
    engine::Sprite* mpBackground = nullptr;
    engine::AnimationNode* mpMenuAnimation = nullptr;
    engine::AnimationNode* mpIntroAnimation = nullptr;
    engine::AnimationNode* mpCurtainAnimation = nullptr;
    engine::Label* mpLevelLabel = nullptr;
    RibbonLabel* mpKingdomNameRibbon = nullptr;
    engine::Menu* mpButtonMenu = nullptr;
    engine::Label* mpStartLabel = nullptr;
    engine::Label* mpOptionsLabel = nullptr;
    engine::MenuItemLabel* mpStartItem = nullptr;
    engine::MenuItemLabel* mpOptionsItem = nullptr;
    int miSkipButtonState = kSkipHidden;
    engine::Label* mpSkipLabel = nullptr;
    engine::Menu* mpSkipMenu = nullptr;
    engine::MenuItemLabel* mpSkipItem = nullptr;
    engine::Sprite* mpSkipBackground = nullptr;
    engine::ClippingNode* mpClippingNode = nullptr;
    engine::MenuItem* mpKingdomNameButton = nullptr;
    engine::Menu* mpCornerMenu = nullptr;
    engine::Menu* mpSecondCornerMenu = nullptr;
    engine::MenuItemSprite* mpQMPButton = nullptr;
    engine::MenuItemSprite* mpGPGSButton = nullptr;
    engine::ParticleSystem* mpSnow = nullptr;
    bool mbIntroPlaying = false;
    bool mbBackPressedOnce = false;

    float mfSoundModifierBeforeIntro = 1.f;
    /// The chain's one-shot listeners until they have heard their event.
    VRNEventListenerFunctional* mpPopupOpenedListener = nullptr;
    VRNEventListenerFunctional* mpPopupClosedListener = nullptr;
    bool mbGoingToGame = false;
    uint64_t miSerial = 0;
    // Where the animation last drew the plates' and the level plate's anchor points (its own space).
    engine::Vec2 mOptionsPoint;
    engine::Vec2 mStartPoint;
    engine::Vec2 mLevelPoint;
    bool mbHasPlatePoints = false;
    bool mbHasLevelPoint = false;
};
