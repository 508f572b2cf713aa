#pragma once
// The row of large buttons along the bottom of the kingdom, village and board scenes: almanac,
// castle or the four village shops, share and store. Every button asks the running scene for a
// popup; the bar never builds one itself.
//
// Rules a caller must know:
// - The almanac and the store buttons sit in menus of their own that are the bar's siblings (the
//   bar's parent is also the popups' parent), so that they can be raised above a popup by z-order.
//   Moving, showing or reparenting the bar does the same to both menus.
// - While popups come and go the bar pushes one enabled mask and one set of z-orders per popup
//   that will open and pops them when it will hide; the last popup destroyed restores DEFAULT.
// - spInstance is the newest bar, or null once it is gone.
// - The boing baselines are shared by every bar for the life of the process.

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/PuzzleID.h"
#include "engine/scene/Menu.h"

class BottomBarButtonSprite;
class FingerPointer;
class LandDefinition;
class ServerKingdomData;
class SRPopup;
class SRScene;
class VillageDefinition;

namespace engine {
class ActionInterval;
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

enum BottomMenuBarMode : int32_t {
    kBottomMenuBarModeKingdom = 0,
    kBottomMenuBarModeVillage = 1,
    kBottomMenuBarModeBoard = 2,
};

enum EntityType : int32_t;
enum ShopMode : int32_t;

class BottomMenuBar : public engine::Menu, public VRNEventListener {
public:
    /// One bit per button, in the enabled mask, the pulse events and IsButtonPulsating.
    enum Buttons : int32_t {
        kCastle = 1,
        kBuildings = 2,
        kTools = 4,
        kWorkers = 8,
        kMarket = 16,
        kStore = 32,
        kAlmanac = 64,
        kShare = 128,
    };

    struct BottomBarButton {
        BottomBarButtonSprite* mpButton = nullptr;
        /// Its popup is open: the button shows its second image and is drawn at 0.8.
        bool mbSwitched = false;
    };

    /// z-orders of the bar, of the store menu with the share button, and of the almanac menu; in a
    /// push -1 keeps the current value.
    struct ButtonsVisibility {
        int32_t miBar;
        int32_t miStoreAndShare;
        int32_t miAlmanac;
        bool operator==(const ButtonsVisibility&) const = default;
        static const ButtonsVisibility DEFAULT;
        static const ButtonsVisibility EMPTY;
    };

    static constexpr float BOTTOM_MENU_BAR_HEIGHT = 90.f;

    static constexpr int kCounterTag = 124;
    static constexpr int kCounterLabelTag = 125;
    static constexpr int kMarkerTag = 126;
    static constexpr int kPulseTag = 127;
    static constexpr int kFingerTag = 156;
    static constexpr int kShareAnimationTag = 1280;

    static BottomMenuBar* create(SRScene* scene, VillageDefinition* village, LandDefinition* land,
                                 BottomMenuBarMode mode);
    ~BottomMenuBar() override;
    /// Drawn as an overlay: the bar covers the map beneath it on purpose.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) override;
    using engine::Menu::visit;
    bool init(SRScene* scene, VillageDefinition* village, LandDefinition* land, BottomMenuBarMode mode);

    // ---- node overrides: the two side menus follow the bar ---------------------------------------
    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y) override;
    void setVisible(bool visible) override;
    void setParent(engine::Node* parent) override;
    void removeFromParentAndCleanup(bool cleanup) override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    void UnregisterEvents();

    // ---- callbacks ---------------------------------------------------------------------------------
    void AlmanacCallback(engine::Ref* sender);
    void OpenCastleCallback(engine::Ref* sender);
    void OpenBuildingsCallback(engine::Ref* sender);
    void OpenWorkersCallback(engine::Ref* sender);
    void OpenToolsCallback(engine::Ref* sender);
    void OpenMarketCallback(engine::Ref* sender);
    void OpenSharePopupCallback(engine::Ref* sender);
    void OpenInappsCallback(engine::Ref* sender);
    void OpenShopCallback(engine::Ref* sender, ShopMode mode);

    // ---- buttons -----------------------------------------------------------------------------------
    void SwitchButton(BottomBarButton& entry, bool on);
    /// Every entry holding the button.
    void SwitchButton(BottomBarButtonSprite* button, bool on);
    /// False for a button not in the list.
    bool GetButtonState(BottomBarButtonSprite* button) const;
    void SetCurrentSwitchedButton(BottomBarButtonSprite* button);
    /// Into the main menu, with a switched-off entry.
    void AddButton(BottomBarButtonSprite* button);
    void RefreshButtonEnablity();
    /// The boing baselines of buildings, tools and workers become what can be built now.
    void ResetBuildingsThatCanBeBuilt();
    engine::Sprite* PrepareNewMarker();
    engine::Node* PrepareCounter();
    void AddCounterToButton(engine::Node* button);
    void UpdateCounterValueForButton(engine::Node* button, EntityType type);
    /// The main menu only; the almanac and store menus stay as they are.
    void SetInputEnabled(bool enabled);
    void Show();
    void Hide();
    /// 0 shown, 1 sliding in, 2 hidden, 3 sliding out.
    int GetShowState() const { return miShowState; }

    // ---- stacks ------------------------------------------------------------------------------------
    void PushEnabledButtonsMask(int32_t mask);
    void PopEnabledButtonsMask();
    void SetEnabledButtonsMask(int32_t mask);
    int32_t GetEnabledButtonsMask() const { return miEnabledMask; }
    size_t GetEnabledMaskStackSize() const { return mvMaskStack.size(); }
    void PushButtonsVisibility(const ButtonsVisibility& visibility);
    void PopButtonsVisibility();
    void SetButtonsVisibility(const ButtonsVisibility& visibility);
    void RefreshButtonsVisibility();
    const ButtonsVisibility& GetButtonsVisibility() const { return mCurrentVisibility; }
    size_t GetVisibilityStackSize() const { return mvVisibilityStack.size(); }

    // ---- hints -------------------------------------------------------------------------------------
    void TryToPulsateButtons();
    bool IsButtonPulsating(int32_t button) const;
    bool IsAnyButtonPulsating() const;
    bool ShouldAlmanacPulsate() const;
    bool ShouldAlmanacBoing(bool fallback);
    void BoingAllButtons(bool force, bool buildings, bool workers, bool tools, bool almanac, bool fallback);
    void BoingAlmanacButton();
    void ShowFingerOnButton(engine::Node* node);
    void ShowFingerOnAlmanac();
    void SuggestBuyingEntity(int entityId);
    void SuggestBuyingCastle(int castleId);
    void SuggestOpeningMarket();
    void ForceClickingOnAlmanac();
    void StopSuggesting();
    void ShowShareButtonAnimation();
    void HideShareButtonAnimation();
    engine::Node* GetShareAnimationNode() const;

    // ---- positions ---------------------------------------------------------------------------------
    /// World position of the button's middle-bottom point; (0, 0) without the button.
    engine::Vec2 GetAlmanacButtonWorldPosition() const;
    engine::Vec2 GetIAPButtonWorldPosition() const;
    engine::Vec2 GetMarketWorldPosition() const;
    /// World position of `anchor` (0..1 each way) on the tools button; (0, 0) without one.
    engine::Vec2 GetToolsShopWorldPosition(const engine::Vec2& anchor) const;
    engine::Size GetAlmanacButtonSize() const;
    engine::Size GetIAPButtonSize() const;

    // ---- read by tests and tutorials ---------------------------------------------------------------
    BottomMenuBarMode GetMode() const { return meMode; }
    BottomBarButtonSprite* GetCastleButton() const { return mpCastleButton; }
    BottomBarButtonSprite* GetBuildingsButton() const { return mpBuildingsButton; }
    BottomBarButtonSprite* GetToolsButton() const { return mpToolsButton; }
    BottomBarButtonSprite* GetWorkersButton() const { return mpWorkersButton; }
    BottomBarButtonSprite* GetMarketButton() const { return mpMarketButton; }
    BottomBarButtonSprite* GetShareButton() const { return mpShareButton; }
    BottomBarButtonSprite* GetStoreButton() const { return mpStoreButton; }
    BottomBarButtonSprite* GetAlmanacButton() const { return mpAlmanacButton; }
    engine::Menu* GetStoreMenu() const { return mpStoreMenu; }
    engine::Menu* GetAlmanacMenu() const { return mpAlmanacMenu; }
    const std::vector<BottomBarButton>& GetButtons() const { return mvButtons; }
    const BottomBarButton* GetCurrentSwitchedButton() const { return mpCurrentSwitchedButton; }
    FingerPointer* GetFinger() const { return mpFinger; }
    engine::EventListenerTouchOneByOne* GetForcingListener() const { return mpForcingListener; }
    int GetSuggestedEntity() const { return miSuggestedEntity; }

    /// The newest bar, or null.
    static BottomMenuBar* spInstance;
    static std::set<int> svPrevPossibleBuildings;
    static std::set<int> svPrevPossibleTools;
    static std::set<int> svPrevPossibleWorkers;
    static std::set<PUZZLE_ID> svPrevPuzzlesThatCanBeResearched;

private:
    BottomMenuBar() = default;

    /// The steady pulse: between 0.9 and 1.1 every 0.8 s, tagged kPulseTag.
    static engine::ActionInterval* Pulse();
    static bool RunsPulse(const engine::Node* node);

    BottomBarButtonSprite* MakeButton(const char* normal, const char* selected,
                                      void (BottomMenuBar::*callback)(engine::Ref*));
    BottomBarButton* FindEntry(const engine::Ref* button);
    const BottomBarButton* FindEntry(const engine::Ref* button) const;
    void EnableButton(BottomBarButtonSprite* button, bool enable);
    /// The almanac badge count of the profile's current village.
    int AlmanacBadgeCount() const;
    void AddBadge(BottomBarButtonSprite* button);
    void ApplyAlmanacBadgeRule(bool on);
    void ApplyStoreBadgeRule();
    void StartPulse(BottomBarButtonSprite* button, int32_t value);
    void StopPulse(BottomBarButtonSprite* button, int32_t value);
    void RunBounce(BottomBarButtonSprite* button, bool pulseAfter);
    /// The mask and z-orders pushed when the popup will open.
    void PushForPopup(SRPopup* popup);
    void OnPopupWillHide(SRPopup* popup);
    void OnPopupDestroyed();
    SRScene* RunningScene() const;

    SRScene* mpScene = nullptr;
    VillageDefinition* mpVillage = nullptr;
    LandDefinition* mpLand = nullptr;
    int32_t miEnabledMask = -1;
    std::deque<int32_t> mvMaskStack;
    int miSuggestedEntity = -1;
    engine::EventListenerTouchOneByOne* mpForcingListener = nullptr;
    ButtonsVisibility mCurrentVisibility = ButtonsVisibility::DEFAULT;
    std::deque<ButtonsVisibility> mvVisibilityStack;
    BottomMenuBarMode meMode = kBottomMenuBarModeKingdom;
    int miShowState = 0;
    BottomBarButton* mpCurrentSwitchedButton = nullptr;
    std::vector<BottomBarButton> mvButtons;
    BottomBarButtonSprite* mpCastleButton = nullptr;
    BottomBarButtonSprite* mpBuildingsButton = nullptr;
    BottomBarButtonSprite* mpToolsButton = nullptr;
    BottomBarButtonSprite* mpWorkersButton = nullptr;
    BottomBarButtonSprite* mpMarketButton = nullptr;
    BottomBarButtonSprite* mpShareButton = nullptr;
    engine::Menu* mpStoreMenu = nullptr;
    BottomBarButtonSprite* mpStoreButton = nullptr;
    engine::Menu* mpAlmanacMenu = nullptr;
    BottomBarButtonSprite* mpAlmanacButton = nullptr;
    FingerPointer* mpFinger = nullptr;
    // The popups whose opening pushed: a popup that pushed nothing must not pop what another pushed.
    std::vector<const SRPopup*> mvPushers;
};
