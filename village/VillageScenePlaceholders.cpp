// What the village's later screens complete: the building menu, swap mode and painting, the map's
// bonus drops, marks and icons, the caravan's departure, and the walkers. Each keeps
// the least behaviour its callers rely on.

#include "data/EntityDefinition.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "village/BonusDrop.h"
#include "village/EntityGraphicalRepresentation.h"
#include "village/MapSlotDefinition.h"
#include "village/TradePort.h"
#include "village/VillageScene.h"

void VillageScene::SpawnBuildingContextMenu(MapSlotDefinition* slot, const engine::Vec2& position) {
    // An empty stand-in for the menu, so that the tap that follows closes it.
    if (!slot || !mpContextMenuLayer || mpBuildingMenu) return;
    mpBuildingMenu = engine::Node::create();
    mpBuildingMenu->setPosition(position);
    mpContextMenuLayer->addChild(mpBuildingMenu);
}

void VillageScene::StartSwapMode(MapSlotDefinition*) {}

void VillageScene::EndSwapMode(bool) {}

void VillageScene::Paint(MapSlotDefinition*, const engine::Color3B&, const engine::Color3B&) {}

void VillageScene::SpawnBonusDropsForEntity(EntityDefinition*, const engine::Vec2&, bool) {}

void VillageScene::SpawnRestoredBonuses() {}

void VillageScene::CreateBonusDropOnMap(BonusDropData* data) { delete data; }

void VillageScene::CollectAllBonusDrops(const std::function<void()>& continuation) {
    if (continuation) continuation();
}

void VillageScene::SendFuseboxxEventForBonusDrops(EntityDefinition*) {}

void VillageScene::ShowExclamationMarks() { SetBuildingMarksVisible(true); }

void VillageScene::HideExclamationMarks() { SetBuildingMarksVisible(false); }

void VillageScene::RemoveExclamationMark(int entityId) { msBonusMarks.erase(entityId); }

void VillageScene::SpawnSpecialExclamationMark(int) {}

void VillageScene::SpawnBonusesFromAllExclamations() {}

void VillageScene::EnableAllIcons() {
    if (mpIconsMenu) mpIconsMenu->setEnabled(true);
}

void VillageScene::EnterRoyalQuestBoard(const std::string&, int) {}

void VillageScene::StartWipeout(bool) { MoveToNextMusicName(); }

void VillageScene::SpawnWorker(EntityDefinition*) {}

void VillageScene::HaltAllVillageAnimations() {}

void VillageScene::ResumeAllVillageAnimations() {}

void VillageScene::HandleNewTradeOffer(const TradeOfferData* data) {
    if (data && data->mpOffer && data->miVillageID == GetVillageID()) mqTradeOffers.push_back(data->mpOffer);
}

EntityGraphicalRepresentation* VillageScene::GetBuildingNodeOfEntity(int entityId) const {
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (slot->HasBuilding() && slot->GetCurrentEntityID() == entityId) return slot->mpBuilding;
    }
    return nullptr;
}
