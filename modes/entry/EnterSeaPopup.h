#pragma once
// The popup (type 8) in which the player loads the ship before a sea board: two rows of cargo
// slots on the ship, the farm row and the mine row, each slot taking one unit of a resource chosen
// in the cargo popup (type 9). A farm resource adds its sea-moves value to the ship moves, a mine
// resource to the island moves; going to sea needs at least one of each, takes one unit of every
// loaded resource from the village, writes both totals into the sea data and leaves for the sea.
// Nothing is paid; the village's stock changes only when going to sea.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/BoardMode.h"
#include "engine/base/Types.h"
#include "ui/popups/SRPopup.h"

class FingerPointer;
class ResourceDefinition;
class SeaLoadBar;
class SRScaleBar;
class VillageDefinition;
struct SeaData;
namespace engine {
class Menu;
class MenuItemSprite;
class Node;
class Ref;
}  // namespace engine

/// One cargo slot: what it carries (null when empty), its level (2 for the first of its row, then
/// 3, ...), its row's board mode and its menu item.
struct EnterSeaSlotData {
    ResourceDefinition* mpResource = nullptr;
    int miLevel = 2;
    BoardMode meMode = kBoardModeField;
    engine::MenuItemSprite* mpItem = nullptr;
};

class EnterSeaPopup : public SRPopup, public VRNEventListener {
public:
    static constexpr int TAP_TO_LOAD_TAG = 2048;
    static constexpr int kSlotTag = 114;
    static constexpr int kResourceOnSlotTag = 113;
    static constexpr int kFingerTag = 156;
    static constexpr engine::Color3B TAP_TO_LOAD_COLOR{237, 210, 171};
    static constexpr engine::Color3B SHIP_MOVES_COLOR{4, 59, 80};
    static constexpr engine::Color3B PUZZLE_MOVES_COLOR{103, 77, 40};
    static constexpr float kFarmRowY = 77.f;
    static constexpr float kMineRowY = 206.f;

    static EnterSeaPopup* create(SRScene* scene, VillageDefinition* village);
    ~EnterSeaPopup() override;
    bool init(VillageDefinition* village);

    // ---- building ------------------------------------------------------------------------------
    void AddSlotGroup(BoardMode mode);
    engine::MenuItemSprite* CreateSlot(BoardMode mode);
    engine::Node* CreateSlotNode();
    engine::Node* CreateResourceOnSlot(ResourceDefinition* resource);
    /// A white bar of a value with the helm (ship moves) or the palm (island moves).
    static engine::Node* CreateValueBar(int value, bool ship);

    // ---- slots and going ------------------------------------------------------------------------
    void SlotClickedCallback(engine::Ref* sender);
    void GoToSeaCallback(engine::Ref* sender);
    void CloseCallback(engine::Ref* sender);
    /// Loads the current slot with the resource, or empties it for null.
    void SetResourceInCurrentSlot(ResourceDefinition* resource);
    std::vector<EnterSeaSlotData*> GetSlotsData() const;
    void UpdateButton();
    /// The scene enables it while a cargo popup (9) is open over this one.
    void SetCloseButtonEnabled(bool on);
    /// The cargo popup opened above: the close button works under it.
    void HandlePopupOpenedAbove(SRPopupType above) override {
        if (above == kSRPopupTypeEnterSeaResourceLoad) SetCloseButtonEnabled(true);
    }

    // ---- tutorials -----------------------------------------------------------------------------
    void TutorialSetAllowSelectingResourcesWhenNoneAvailable(bool allow) { mbAllowEmptyStock = allow; }
    void SuggestSelectingFarmResourcesSlot(std::function<void()> done);
    void SuggestSelectingMineResourcesSlot(std::function<void()> done);
    void SuggestEnteringSea(std::function<void()> done);

    // ---- SRPopup and the bus -------------------------------------------------------------------
    void HidePopup(float duration, bool destroy) override;
    void SetInputEnabled(bool on) override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    // ---- what tests read -----------------------------------------------------------------------
    SeaLoadBar* GetLoadBar() const { return mpLoadBar; }
    SRButton* GetGoButton() const { return mpGoButton; }
    SRScaleBar* GetShipBar() const { return mpShipBar; }
    engine::Menu* GetSlotMenu(BoardMode mode) const {
        return mode == kBoardModeField ? mpFarmSlotMenu : mpMineSlotMenu;
    }
    engine::Menu* GetButtonMenu() const { return mpButtonMenu; }
    /// The row's slots, in order.
    std::vector<engine::MenuItemSprite*> GetSlots(BoardMode mode) const;
    EnterSeaSlotData* GetSlotData(const engine::MenuItemSprite* slot) const;
    engine::MenuItemSprite* GetCurrentSlot() const { return mpCurrentSlot; }
    bool IsSuggestedSlotOnly() const { return mbSuggestedSlotOnly; }
    FingerPointer* GetFinger() const { return mpFinger; }
    bool IsAllowEmptyStock() const { return mbAllowEmptyStock; }

private:
    explicit EnterSeaPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterSea) {}
    SeaData* GetSeaData() const;
    void SuggestSelectingSlot(BoardMode mode, std::function<void()> done);
    void DropFinger();

    std::map<engine::MenuItemSprite*, std::unique_ptr<EnterSeaSlotData>> mmSlots;
    bool mbAllowEmptyStock = false;
    engine::Menu* mpButtonMenu = nullptr;
    engine::Menu* mpFarmSlotMenu = nullptr;
    engine::Menu* mpMineSlotMenu = nullptr;
    VillageDefinition* mpVillage = nullptr;
    SRScaleBar* mpShipBar = nullptr;
    engine::MenuItemSprite* mpCurrentSlot = nullptr;
    SeaLoadBar* mpLoadBar = nullptr;
    SRButton* mpGoButton = nullptr;
    FingerPointer* mpFinger = nullptr;
    bool mbSuggestedSlotOnly = false;
    /// Held by the popup: a one-shot listener of a suggestion ends once it has expired.
    std::shared_ptr<EnterSeaPopup*> mpAlive = std::make_shared<EnterSeaPopup*>(this);
};
