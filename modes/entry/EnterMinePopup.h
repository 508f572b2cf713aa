#pragma once
// The popup (type 5) in which the player fills the mine's moves bar before a mine board: with the
// village's food (each unit adds its mine-moves value), with coins ten moves at a time, and with
// runes for a deeper starting tier (each change costing one more time the tier-change cost). The
// mine opens once the bar holds 10 moves.
//
// Rules a caller must know:
// - Coins and runes are held in the profile until entering charges them; food is only counted
//   and leaves the village on entering. Every end of the popup but entering (closing, its scene
//   replaced, a popup over it removing it) releases the holds; nothing was taken.
// - When the in-app store or the almanac closes over it, the popup rebuilds itself from the
//   current balances and stock, with the holds released and the bar empty.

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "ui/popups/SRPopup.h"

class FingerPointer;
class MineMovesBar;
class ResourceDefinition;
class SRScale9Node;
class VillageDefinition;
struct MineData;
namespace engine {
class Menu;
class MenuItemSprite;
class Node;
class Ref;
}  // namespace engine

class EnterMinePopup : public SRPopup, public VRNEventListener {
public:
    static constexpr int kWhiteBarTagOffset = 1111;
    static constexpr int kFoodColumns = 4;
    static constexpr float kFoodSpacing = 159.f;
    static constexpr float kFoodSize = 122.f;
    static constexpr int kMovesToEnter = 10;
    static constexpr int kAllFoodKinds = 8;

    static EnterMinePopup* create(SRScene* scene, VillageDefinition* village);
    ~EnterMinePopup() override;
    bool init(VillageDefinition* village);
    /// Drops everything built and held, and builds the popup again.
    void Reset();

    // ---- buttons -------------------------------------------------------------------------------
    void Add10MovesCallback(engine::Ref* sender);
    void BuyMineMovesCallback(engine::Ref* sender);
    void ChangeTierCallback(engine::Ref* sender);
    void GoToMineCallback(engine::Ref* sender);
    void CloseCallback(engine::Ref* sender);
    void UpdateEnterMineButton();

    // ---- food ----------------------------------------------------------------------------------
    int GetPossibleResourceCount(int resourceId) const;
    void SetPossibleResourceCount(int resourceId, int count);
    void UpdateResourceButton(int resourceId);
    void UpdateResourceButton(engine::MenuItemSprite* item);
    engine::Node* CreateWhiteBar(int value) const;
    /// The tier sprite, the price and the rune icon on one line; sets the tier-change price.
    engine::Node* PrepareChangeButtonContent();
    /// Gives back the held coins and runes (nothing was charged) and refreshes the top bar.
    void RestoreMoneyAndResources();
    void MoveFingerToLowestClickableResource();

    // ---- tutorials -----------------------------------------------------------------------------
    void SuggestUsingResources(std::function<void()> callback);
    void SuggestUsingRunes();
    void StopSuggesting();

    // ---- SRPopup and the bus -------------------------------------------------------------------
    void ShowPopup(float duration) override;
    void SetInputEnabled(bool on) override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    // ---- what tests read -----------------------------------------------------------------------
    MineMovesBar* GetMovesBar() const { return mpMovesBar; }
    SRButton* GetTierButton() const { return mpTierButton; }
    SRButton* GetTenMovesButton() const { return mpTenMovesButton; }
    SRButton* GetEnterButton() const { return mpEnterButton; }
    SRScale9Node* GetFoodPanel() const { return mpFoodPanel; }
    engine::Menu* GetFoodMenu() const { return mpFoodMenu; }
    const std::vector<engine::MenuItemSprite*>& GetFoodButtons() const { return mvFoodButtons; }
    const std::set<int>& GetUsedFood() const { return msUsedFood; }
    const std::vector<std::pair<int, int>>& GetTierChanges() const { return mvTierChanges; }
    int GetTierChangePrice() const { return miTierChangePrice; }
    int GetCoinsHeld() const { return miCoinsHeld; }
    int GetRunesHeld() const { return miRunesHeld; }
    const std::map<int, int>& GetAvailableFood() const { return mmAvailableFood; }
    FingerPointer* GetFinger() const { return mpFinger; }
    /// True with the village-resources flag: food panel and food buttons.
    bool HasFood() const;

private:
    explicit EnterMinePopup(SRScene* scene);
    MineData* GetMineData() const;
    int GetTenMovesPrice() const;
    void PlaceWhiteBar(engine::MenuItemSprite* item, ResourceDefinition* resource);
    /// Every food button and the ten-moves button off, when the bar is full.
    void DisableFeedingWhenFull();
    void RemoveFinger();
    /// The holds released in the profile and on the top bar.
    void ReleaseHolds();

    std::vector<engine::MenuItemSprite*> mvFoodButtons;
    engine::Menu* mpFoodMenu = nullptr;
    engine::Menu* mpButtonMenu = nullptr;
    VillageDefinition* mpVillage = nullptr;
    MineMovesBar* mpMovesBar = nullptr;
    SRButton* mpTierButton = nullptr;
    SRButton* mpTenMovesButton = nullptr;
    SRButton* mpEnterButton = nullptr;
    SRScale9Node* mpFoodPanel = nullptr;
    std::set<int> msUsedFood;
    std::vector<std::pair<int, int>> mvTierChanges;
    int miTierChangePrice = 0;
    int miCoinsHeld = 0;
    int miRunesHeld = 0;
    std::map<int, int> mmAvailableFood;
    bool mbSuggestingFood = false;
    FingerPointer* mpFinger = nullptr;
    bool mbEntered = false;
};
