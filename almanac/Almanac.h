#pragma once
// The almanac book (popup type 17, the player's own; 18, a friend's) and its payload.
//
// The book is a fixed 895 x 560 frame: a strip of bookmark tabs hanging off its left edge, a left
// page and a right page. Each `AlmanacMode` names one pair of pages; changing the mode destroys both
// pages and builds the new mode's. The book holds no game data: which tabs show, pulse, bounce or
// carry a badge mark comes from the profile's almanac marks, and the own book opens at the
// profile's remembered mode (a friend's at its first tab). Callers that want a page first set
// `Profile::LastAlmanacMode` and ask the scene for the book; only the scene builds it.
//
// Tutorials point at a tab through the Suggest operations: one pointer and one marked tab at a time,
// one pending id per kind of hint, handed to the pages whenever the marked tab's pages are built.
// A hint for a tab the strip lacks is dropped without trace. Files: Almanac.cpp (building, modes,
// input, events), AlmanacPages.cpp (the pages of each mode), AlmanacHints.cpp (the hints).

#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/popups/PopupData.h"
#include "profile/ProfileTypes.h"
#include "ui/popups/SRPopup.h"

class AlmanacLeftTab;
class AlmanacRightTab;
class AlmanacTab;
class FingerPointer;
class ServerKingdomData;
class VillageDefinition;

namespace engine {
class Menu;
}

/// Handed whole to the almanac, which reads its own fields.
class AlmanacPopupData : public PopupData {
public:
    AlmanacPopupData() = default;
    AlmanacPopupData(ServerKingdomData* friendData, VillageDefinition* village)
        : mpFriendKingdomData(friendData), mpVillageDefinition(village) {}

    /// Null: the player's own almanac. Not owned: the book copies it.
    ServerKingdomData* mpFriendKingdomData = nullptr;
    /// The village whose challenges the almanac shows; may be null.
    VillageDefinition* mpVillageDefinition = nullptr;
};

class Almanac : public SRPopup, public VRNEventListener {
public:
    /// One bookmark tab: its frame, its icon's frame and its mode.
    struct TabDefinition {
        TabDefinition(std::string tab, std::string icon, AlmanacMode mode)
            : msTabFrame(std::move(tab)), msIconFrame(std::move(icon)), meMode(mode) {}
        std::string msTabFrame;
        std::string msIconFrame;
        AlmanacMode meMode;
    };

    static constexpr float kWidth = 895.f;
    static constexpr float kHeight = 560.f;
    static constexpr float kSpineX = 555.795f;
    static constexpr float kCloseButtonX = kWidth - 27.f;
    static constexpr float kCloseButtonY = kHeight - 24.f;
    static constexpr float kLeftPageX = 273.3975f;
    static constexpr float kPageY = 280.f;
    /// The tab's child that marks newly unlocked objects.
    static constexpr int kBadgeMarkTag = 123;
    static constexpr const char* kBadgeMarkFrame = "gui_almanac_notification_01.png";

    /// Null when the base popup cannot be built. Type 18 when the payload holds a friend's kingdom.
    static Almanac* create(SRScene* scene, AlmanacPopupData* data);
    ~Almanac() override;

    bool init() override;
    void ShowPopup(float duration) override;
    void HidePopup(float duration, bool destroy) override;
    void SetInputEnabled(bool enabled) override;
    /// Claims no touch: the tabs, pages and close button take their own.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch*, engine::Event*) override {}
    void HandleShowAnimationFinished() override;
    void HandleHideAnimationFinished() override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;
    void onTouchCancelled(engine::Touch*, engine::Event*) {}
    void CloseCallback();

    /// 0.58 of the last tab's width: how far the strip reaches left of the frame; 0 without tabs.
    float GetTabOffset() const { return mfTabOffset; }

    // ---- modes and pages ----
    /// False when nothing changed (the mode is shown already).
    bool ChangeMode(AlmanacMode mode);
    void FillLeftSideForMode(AlmanacMode mode);
    void FillRightSideForMode(AlmanacMode mode);
    void ActivateTab(AlmanacMode mode);
    void DeactivateTab(AlmanacMode mode);
    void ReorderAlmanacTabs();
    std::vector<TabDefinition> GetTabDefinitions() const;
    void InitAlmanacTabs();

    // ---- hints for the tutorials ----
    void SuggestSeeingPuzzleId(int tile);
    void SuggestResearchingPuzzleId(int tile);
    void SuggestActivatingPuzzleId(int tile);
    void SuggestCollectingBadgeReward(int badgeGroup);
    void SuggestCollectingAchievementReward(int achievement);
    void SuggestSeeingChallengesTab();
    void SuggestSeeingChangingCoatOfArms();
    void StopSuggesting();

    bool IsFriendMode() const { return mbFriendMode; }
    const ServerKingdomData* GetFriendKingdom() const { return mpFriendKingdom; }
    VillageDefinition* GetVillage() const { return mpVillage; }
    const std::vector<AlmanacTab*>& GetTabs() const { return mvTabs; }
    /// The strip's tab of the mode, or null.
    AlmanacTab* GetTab(AlmanacMode mode) const;
    AlmanacLeftTab* GetLeftTab() const { return mpLeftTab; }
    AlmanacRightTab* GetRightTab() const { return mpRightTab; }
    engine::Menu* GetCloseMenu() const { return mpCloseMenu; }
    FingerPointer* GetFingerPointer() const { return mpFingerPointer; }
    AlmanacMode GetSuggestedMode() const { return meSuggestedMode; }

    /// The mode shown; 10 before the first pages.
    AlmanacMode meCurrentMode = kAlmanacModeCount;

private:
    Almanac(SRScene* scene, AlmanacPopupData* data);

    /// Marks the tab of the mode for a hint and stores its id; false when the strip has no such tab.
    bool MarkTabForHint(AlmanacMode mode, int* pending, int id);
    bool PulsatesAtStart(AlmanacMode mode) const;

    VillageDefinition* mpVillage = nullptr;
    /// Owned copy.
    ServerKingdomData* mpFriendKingdom = nullptr;
    bool mbFriendMode = false;
    std::vector<AlmanacTab*> mvTabs;
    AlmanacLeftTab* mpLeftTab = nullptr;
    AlmanacRightTab* mpRightTab = nullptr;
    engine::Menu* mpCloseMenu = nullptr;
    float mfTabOffset = 0.f;
    FingerPointer* mpFingerPointer = nullptr;
    AlmanacMode meSuggestedMode = kAlmanacModeCount;
    int miSuggestedSeeingPuzzleId = -1;
    int miSuggestedResearchingPuzzleId = -1;
    int miSuggestedActivatingPuzzleId = -1;
    int miSuggestedBadgeId = -1;
    int miSuggestedAchievementId = -1;
};
