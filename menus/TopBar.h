#pragma once
// The strip of counters along the top of the kingdom, village and board scenes: the back button,
// the coins, runes and influence counters, and at the right the level crest, the experience bar
// and the free workers. Every subsystem shows a change of currencies, workers, experience or level
// through UpdateParts (directly through spInstance, or by event 257) and aims its fly-to
// animations at the bar's icons.
//
// Rules a caller must know:
// - The bar is a window-sized node with no children; its six groups are siblings of it in its
//   parent, each at its own z-order, and follow it there (setParent, removeFromParentAndCleanup,
//   setPosition, setVisible).
// - While a popup shows, the groups that matter for it are lifted above it (a visibility pushed
//   per popup, taken back when that popup is destroyed) and the back button is off.
// - Parts the bar does not have (the influence group on a board, the right part on a board, the
//   workers outside villages, the experience bar without experience) are skipped; their position
//   getters answer (0, 0).

#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "engine/scene/Menu.h"

class Profile;
class SRPopup;
class SRScene;
class VillageScene;
class SRScaleBar;
class VillageDefinition;
enum CurrencyType : int32_t;

namespace engine {
class Ref;
class Label;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
}  // namespace engine

enum TopBarMode : int32_t {
    kTopBarModeKingdom = 0,
    kTopBarModeVillage = 1,
    kTopBarModeBoard = 2,
};

/// Bits of the parts UpdateParts refreshes; -1 refreshes everything.
enum TopBarParts : int32_t {
    kTopBarPartsNone = 0,
    kTopBarPartCoins = 1,
    kTopBarPartExperienceBar = 2,
    kTopBarPartExperienceText = 4,
    kTopBarPartWorkers = 8,
    kTopBarPartLevel = 16,
    kTopBarPartRunes = 32,
    kTopBarPartInfluence = 64,
    kTopBarPartExperienceParticles = 128,
    kTopBarPartsAll = -1,
};

/// The z-orders of the six groups; -1 in a push keeps the current value.
struct TopBarPartsVisibility {
    int32_t miBackButton = 30;
    int32_t miRunes = 30;
    int32_t miCoins = 30;
    int32_t miWorkers = 30;
    int32_t miLevelAndExperience = 30;
    int32_t miInfluence = 30;

    bool operator==(const TopBarPartsVisibility&) const = default;
    static const TopBarPartsVisibility DEFAULT;
    static const TopBarPartsVisibility EMPTY;
};

class TopBar : public engine::Menu, public VRNEventListener {
public:
    static constexpr int kCrestLabelTag = 1113;
    static constexpr int kInfluenceFingerTag = 12321;
    static constexpr float kLeftSideWidth = 351.f;
    static constexpr float kMargin = 33.f;
    static constexpr engine::Color3B kCounterColor{122, 84, 56};

    static TopBar* create(SRScene* scene, VillageDefinition* village, TopBarMode mode);
    ~TopBar() override;
    bool init(SRScene* scene, VillageDefinition* village, TopBarMode mode);

    // ---- refreshes ------------------------------------------------------------------------------------
    void UpdateParts(int parts, bool animate);
    void UpdateAllParts(bool animate) { UpdateParts(kTopBarPartsAll, animate); }
    /// Coins, runes or influence; other currencies do nothing.
    void UpdatePartForCurrency(CurrencyType currency, bool animate);
    void BoingExperienceCrest();

    // ---- positions ------------------------------------------------------------------------------------
    engine::Vec2 GetMoneyWorldPosition() const;
    engine::Vec2 GetRunesWorldPosition() const;
    engine::Vec2 GetInfluenceWorldPosition() const;
    engine::Vec2 GetWorkerWorldPosition() const;
    engine::Vec2 GetXPProgressBarWorldPosition() const;
    float GetXPProgressBarPercentage() const;
    float GetLeftSideWidth() const { return kLeftSideWidth; }
    /// The visible nodes a screenshot hides: the back button, then the runes, influence, coins,
    /// workers and level groups that exist and show.
    std::vector<engine::Node*> GetVisiblePartsOnly() const;
    /// The back button only; the plus buttons keep their state.
    void SetInputEnabled(bool enabled);

    // ---- visibility -----------------------------------------------------------------------------------
    void SetPartsVisibility(const TopBarPartsVisibility& visibility);
    void PushPartsVisibility(const TopBarPartsVisibility& visibility);
    void PopPartsVisibility();
    void RefreshPartsVisibility();
    const TopBarPartsVisibility& GetPartsVisibility() const { return mCurrentVisibility; }
    size_t GetPartsVisibilityDepth() const { return mvVisibilityStack.size(); }

    // ---- experience conversion ----------------------------------------------------------------------
    /// A village bar turns pending experience into levels a little every frame; a level reached
    /// pauses it until the level-up popup is destroyed.
    void update(float dt) override;
    /// The end of the village: everything pending converts at once, then the end-of-village popup.
    void AddAllXPToFinishVillage();
    /// Back from the finish mode to converting; nothing outside it.
    void Reset();
    bool IsFinishingVillage() const { return mbFinishVillage; }

    // ---- actions, tooltips, the influence finger -------------------------------------------------------
    void BackCallback(engine::Ref* sender);
    void AddMoneyCallback(engine::Ref* sender);
    void AddRunesCallback(engine::Ref* sender);
    void PrepareTooltips();
    void RemoveTooltips();
    void TutorialSuggestClickingOnInfluence();
    void StopSuggesting();
    bool IsSuggestingClickingOnInfluence() const;
    void HideSuggestingClickingOnInfluence();
    void ShowSuggestingClickingOnInfluence();

    /// The experience label's text, "gained/needed", made without temporaries: it changes on every
    /// frame of a conversion.
    static std::string ExperienceText(uint32_t gained, uint32_t needed);
    /// A bar-type progress timer over "exp_bar_02.png" filling from the left, at 100 %.
    static engine::ProgressTimer* CreateXPProgressBar();
    /// The crest with the player's level (tag 1113) in font 7 below level 100, else 5.
    static engine::Sprite* CreateLevelCrestNode();

    // ---- node overrides -------------------------------------------------------------------------------
    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y) override;
    void setVisible(bool visible) override;
    void setParent(engine::Node* parent) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    /// The most recently initialised bar; cleared when that bar goes.
    static TopBar* spInstance;

    // Read by tests and by the scenes that lay out around the bar.
    TopBarMode GetMode() const { return meMode; }
    engine::Menu* GetBackButtonGroup() const { return mpBackButtonGroup; }
    engine::MenuItemSprite* GetBackButton() const { return mpBackButton; }
    engine::Node* GetRunesGroup() const { return mpRunesGroup; }
    engine::Node* GetCoinsGroup() const { return mpCoinsGroup; }
    engine::Node* GetInfluenceGroup() const { return mpInfluenceGroup; }
    engine::Node* GetWorkersGroup() const { return mpWorkersGroup; }
    engine::Node* GetLevelGroup() const { return mpLevelGroup; }
    SRScaleBar* GetCoinsBar() const { return mpCoinsBar; }
    SRScaleBar* GetRunesBar() const { return mpRunesBar; }
    SRScaleBar* GetInfluenceBar() const { return mpInfluenceBar; }
    SRScaleBar* GetWorkersBar() const { return mpWorkersBar; }
    SRScaleBar* GetLevelBar() const { return mpLevelBar; }
    engine::Label* GetCoinsCounter() const { return mpCoinsCounter; }
    engine::Label* GetRunesCounter() const { return mpRunesCounter; }
    engine::Label* GetInfluenceCounter() const { return mpInfluenceCounter; }
    engine::Label* GetWorkersCounter() const { return mpWorkersCounter; }
    engine::Label* GetLevelNumber() const { return mpLevelNumber; }
    engine::Label* GetExperienceText() const { return mpExperienceText; }
    engine::Sprite* GetCrest() const { return mpCrest; }
    engine::Sprite* GetCoinIcon() const { return mpCoinIcon; }
    engine::Sprite* GetRuneIcon() const { return mpRuneIcon; }
    engine::Sprite* GetInfluenceIcon() const { return mpInfluenceIcon; }
    engine::MenuItemSprite* GetCoinsPlusButton() const { return mpCoinsPlus; }
    engine::MenuItemSprite* GetRunesPlusButton() const { return mpRunesPlus; }
    engine::ProgressTimer* GetExperienceBar() const { return mpExperienceBar; }
    bool IsConverting() const { return mbConversion; }

    /// Set while the experience conversion runs; the leave operations clear it.
    bool mbConversion = true;

private:
    /// The level-up step of the conversion: the save, the popups, analytics and the tutorial.
    void OnLevelReached(VillageScene* village);

    TopBar() = default;
    void initLeftPart();
    void initRightPart();
    /// A counter bar (end and middle frames) of the width, anchored as given.
    static SRScaleBar* CreateBar(float width, const engine::Vec2& anchor);
    static engine::Label* CreateCounter();
    /// The plus button of a counter bar, in a menu of its own at the bar's origin.
    engine::MenuItemSprite* AddPlusButton(SRScaleBar* bar, void (TopBar::*callback)(engine::Ref*));
    void RefreshCurrency(int bit, bool animate);
    /// The experience bar, its text and the level number, as far as `parts` asks for them: the
    /// conversion's refresh of every frame, apart from the rest of UpdateParts.
    void RefreshExperience(const Profile& player, int parts);
    /// ExperienceText(gained, needed) with the "/needed" part kept from the last call of the same span.
    std::string BarExperienceText(uint32_t gained, uint32_t needed);
    void RefreshPlusButtons();
    void Bounce(engine::Node* node, float delay);
    void AddParticle(engine::Node* parent, const char* file, const engine::Vec2& position, int z, float scale);
    void OnPopupWillOpen(SRPopup* popup);
    void OnPopupDestroyed(SRPopup* popup);
    std::vector<engine::Node*> Groups() const;

    SRScene* mpScene = nullptr;
    VillageScene* mpVillageScene = nullptr;  ///< mpScene when it is a village scene
    VillageDefinition* mpVillage = nullptr;
    float mfWindowWidth = 0.f;
    float mfWindowHeight = 0.f;
    int miLevelAtCreation = 1;
    int miLevelShown = std::numeric_limits<int>::min();  ///< the level the bar last wrote into its label
    /// The "/needed" part of the experience text, formatted when the level's span changes: within
    /// a level only the gained part changes from frame to frame.
    char macNeededText[12] = {};
    size_t miNeededTextLength = 0;  ///< 0 until the first text: "/0" has two characters
    uint32_t muNeededFormatted = 0;
    bool mbFinishVillage = false;
    TopBarPartsVisibility mCurrentVisibility = TopBarPartsVisibility::DEFAULT;
    /// The saved visibilities, each with the popup whose opening pushed it (null for a push by hand).
    std::deque<std::pair<TopBarPartsVisibility, const SRPopup*>> mvVisibilityStack;
    TopBarMode meMode = kTopBarModeKingdom;

    engine::Menu* mpBackButtonGroup = nullptr;
    engine::MenuItemSprite* mpBackButton = nullptr;
    engine::Node* mpRunesGroup = nullptr;
    SRScaleBar* mpRunesBar = nullptr;
    engine::Label* mpRunesCounter = nullptr;
    engine::Sprite* mpRuneIcon = nullptr;
    engine::MenuItemSprite* mpRunesPlus = nullptr;
    engine::Node* mpInfluenceGroup = nullptr;
    SRScaleBar* mpInfluenceBar = nullptr;
    engine::Label* mpInfluenceCounter = nullptr;
    engine::Sprite* mpInfluenceIcon = nullptr;
    engine::Node* mpCoinsGroup = nullptr;
    SRScaleBar* mpCoinsBar = nullptr;
    engine::Label* mpCoinsCounter = nullptr;
    engine::Sprite* mpCoinIcon = nullptr;
    engine::MenuItemSprite* mpCoinsPlus = nullptr;
    engine::Node* mpWorkersGroup = nullptr;
    SRScaleBar* mpWorkersBar = nullptr;
    engine::Label* mpWorkersCounter = nullptr;
    engine::Sprite* mpWorkerIcon = nullptr;
    engine::Node* mpLevelGroup = nullptr;
    SRScaleBar* mpLevelBar = nullptr;
    engine::Label* mpLevelNumber = nullptr;
    engine::Label* mpExperienceText = nullptr;
    engine::Sprite* mpCrest = nullptr;
    engine::Sprite* mpExperienceFrame = nullptr;
    engine::ProgressTimer* mpExperienceBar = nullptr;
};
