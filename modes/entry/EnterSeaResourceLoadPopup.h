#pragma once
// The popup (type 9) in which the player picks what one cargo slot of the sea entry popup carries:
// every resource of the slot's row kind that gives sea moves, with the units still free (the
// village's stock less the slots already holding it), locked above the slot's level. Tapping a
// resource loads it; tapping the loaded one empties the slot. Every close announces the slot's
// resource with event 181.

#include <cstdint>
#include <vector>

#include "core/popups/PopupData.h"
#include "data/BoardMode.h"
#include "ui/popups/SRPopup.h"

class EnterSeaPopup;
class ResourceDefinition;
class VillageDefinition;
namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
}  // namespace engine

class EnterSeaResourceLoadPopupData : public PopupData {
public:
    EnterSeaResourceLoadPopupData(EnterSeaPopup* requester, VillageDefinition* village, BoardMode mode,
                                  ResourceDefinition* resource, int32_t count, bool flag)
        : mpRequester(requester),
          mpVillageDefinition(village),
          meBoardMode(mode),
          mpResource(resource),
          miCount(count),
          mbFlag(flag) {}
    /// Not read: the factory takes the sea entry popup on top of the stack.
    EnterSeaPopup* mpRequester;
    VillageDefinition* mpVillageDefinition;
    BoardMode meBoardMode;
    /// The slot's loaded resource, null for an empty slot.
    ResourceDefinition* mpResource;
    /// The slot's level.
    int32_t miCount;
    /// Allow-empty-stock.
    bool mbFlag;
};

class EnterSeaResourceLoadPopup : public SRPopup {
public:
    static constexpr int kColumns = 4;
    static constexpr float kItemSize = 122.f;

    static EnterSeaResourceLoadPopup* create(SRScene* scene, EnterSeaPopup* seaPopup, VillageDefinition* village,
                                             BoardMode mode, ResourceDefinition* loaded, int slotLevel,
                                             bool allowEmptyStock);
    bool init(EnterSeaPopup* seaPopup, VillageDefinition* village, BoardMode mode, ResourceDefinition* loaded,
              int slotLevel, bool allowEmptyStock);

    void ResourceClickedCallback(engine::Ref* item);
    void CloseCallback(engine::Ref* sender);
    void SetInputEnabled(bool on) override;

    // ---- what tests read -----------------------------------------------------------------------
    const std::vector<engine::MenuItemSprite*>& GetResourceItems() const { return mvResourceItems; }
    ResourceDefinition* GetCurrentResource() const { return mpCurrentResource; }
    engine::Node* GetPanel() const { return mpPanel; }
    /// The value bars shown under the items, by resource id.
    engine::Node* GetValueBar(int resourceId) const;
    static constexpr int kValueBarTagOffset = 3000;

private:
    explicit EnterSeaResourceLoadPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterSeaResourceLoad) {}

    bool mbAllowEmptyStock = false;
    ResourceDefinition* mpCurrentResource = nullptr;
    engine::Menu* mpButtonMenu = nullptr;
    engine::Menu* mpResourceMenu = nullptr;
    EnterSeaPopup* mpSeaPopup = nullptr;
    VillageDefinition* mpVillage = nullptr;
    BoardMode meMode = kBoardModeField;
    std::vector<engine::MenuItemSprite*> mvResourceItems;
    engine::Node* mpPanel = nullptr;
};
