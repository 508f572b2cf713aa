#pragma once
// The popup between a village and its field board (popup type 3): one button per farm resource
// (whose tile group the player may change in the choose-tile popup), the year's length on a
// calendar, the coin price on the enter button and, in every village but the first until it holds
// entity 131, a button that multiplies the year's moves for runes or for one doubling tool.
//
// Rules a caller must know:
// - The rune price of doubling is held in the profile until entering charges it; the doubling
//   tool is taken at once. Every end of the popup but entering (closing, its scene replaced, a
//   popup over it removing it) gives the tool back and releases the hold.
// - Entering charges the coins and the held runes, writes the moves multiplier into the village's
//   farm data and leaves the village for its field board; the popup may be gone afterwards.

#include <functional>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/PuzzleID.h"
#include "ui/popups/SRPopup.h"

struct FarmData;
class FingerPointer;
class PuzzleDefinition;
class ResourceDefinition;
class SRCounter;
class SRGUIBackground;
class VillageDefinition;
namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
}  // namespace engine

class EnterFieldPopup : public SRPopup, public VRNEventListener {
public:
    static constexpr float kWidth = 681.f;
    static constexpr float kHeight = 490.f;
    static constexpr int kRowTag = 4080;
    static constexpr int kDoublingToolID = 1098;
    static constexpr int kDoublingEntityID = 131;
    static constexpr float kTileButtonSize = 116.f;
    static constexpr float kFirstRowY = 254.f;
    static constexpr int kRowLength = 5;

    /// The int is not used. Null when the base popup cannot be built.
    static EnterFieldPopup* create(SRScene* scene, VillageDefinition* village, bool showFinger, int unused);
    ~EnterFieldPopup() override;
    bool init(VillageDefinition* village, bool showFinger, int unused);

    // ---- buttons -------------------------------------------------------------------------------
    void CloseCallback();
    void BuyForMoneyCallback();
    void BuyForRunesCallback();
    void BuyForToolsCallback();
    void BuyMoreMoves();

    // ---- tile rows -----------------------------------------------------------------------------
    void CreateButtons();
    /// Disabled when the tile's resource is locked or the group offers no other member.
    engine::MenuItemSprite* CreatePuzzleButton(PuzzleDefinition* tile, bool canChange);
    void PuzzleButtonClicked(PuzzleDefinition* tile, engine::Ref* button);
    /// The choose-tile popup made `tile` its group's active member: the remembered button is swapped.
    void RefreshActiveButton(PuzzleDefinition* tile);

    // ---- tutorials and analytics ---------------------------------------------------------------
    void SuggestEntering();
    /// `done` is called with true on entering, with false when the popup ends otherwise.
    void SuggestUsingRunes(std::function<void(bool)> done);
    void StopSuggestingRunes();
    void SuggestClosing();
    void CheckForTutorial();
    void SendDataToFlurry();

    // ---- SRPopup and the bus -------------------------------------------------------------------
    void SetInputEnabled(bool on) override;
    void HandleShowAnimationFinished() override;
    void RegisterEvents() override;
    bool HandleEvent(const VRNEvent* event) override;

    // ---- what tests read -----------------------------------------------------------------------
    int GetChosenMultiplier() const { return miChosenMultiplier; }
    int GetHeldRunePrice() const { return miHeldRunePrice; }
    bool IsToolUsed() const { return mbToolUsed; }
    SRButton* GetEnterButton() const { return mpEnterButton; }
    SRButton* GetDoublingButton() const { return mpDoublingButton; }
    SRButton* GetCloseButton() const { return mpCloseButton; }
    engine::Sprite* GetBadge() const { return mpBadge; }
    engine::Sprite* GetX2Icon() const { return mpX2Icon; }
    engine::Node* GetCalendar() const { return mpCalendar; }
    engine::Label* GetMovesLabel() const { return mpMovesLabel; }
    SRCounter* GetToolCounter() const { return mpToolCounter; }
    SRGUIBackground* GetPanel() const { return mpPanel; }
    engine::Menu* GetButtonMenu() const { return mpButtonMenu; }
    const std::vector<engine::Menu*>& GetRowMenus() const { return mvRowMenus; }
    const std::vector<PUZZLE_ID>& GetInitialActiveTiles() const { return mvInitialActive; }
    const std::vector<PUZZLE_ID>& GetCurrentActiveTiles() const { return mvCurrentActive; }
    const std::vector<ResourceDefinition*>& GetFarmResources() const { return mvFarmResources; }
    FingerPointer* GetFinger() const { return mpFinger; }
    engine::MenuItemSprite* GetRememberedButton() const { return mpRememberedButton; }
    /// The members of the tile's group that the player may choose: unlocked, and researched or not
    /// researchable (the field popup's rule; the choose-tile popup also lists those under research).
    static std::vector<PuzzleDefinition*> GetSelectableMembers(const PuzzleDefinition* tile);

private:
    explicit EnterFieldPopup(SRScene* scene);
    FarmData* GetFarmData() const;
    int GetEntryPrice() const;
    /// Gives a taken tool back and releases a held rune price, once; entering marks both as spent.
    void ReleaseHolds();
    void UpdateMoves();
    void RemoveFinger();

    int miChosenMultiplier = 1;
    int miHeldRunePrice = 0;
    bool mbToolUsed = false;
    bool mbEntered = false;
    VillageDefinition* mpVillage = nullptr;
    engine::Menu* mpButtonMenu = nullptr;
    SRButton* mpEnterButton = nullptr;
    SRButton* mpDoublingButton = nullptr;
    SRButton* mpCloseButton = nullptr;
    engine::Sprite* mpBadge = nullptr;
    engine::Sprite* mpX2Icon = nullptr;
    engine::Node* mpCalendar = nullptr;
    engine::Sprite* mpCalendarSprite = nullptr;
    engine::Label* mpMovesLabel = nullptr;
    SRCounter* mpToolCounter = nullptr;
    std::vector<engine::Menu*> mvRowMenus;
    engine::MenuItemSprite* mpRememberedButton = nullptr;
    std::vector<PUZZLE_ID> mvInitialActive;
    std::vector<PUZZLE_ID> mvCurrentActive;
    FingerPointer* mpFinger = nullptr;
    bool mbShowFinger = false;
    bool mbSuggestingRunes = false;
    std::function<void(bool)> mTutorialCallback;
    std::vector<ResourceDefinition*> mvFarmResources;
    SRGUIBackground* mpPanel = nullptr;
};
