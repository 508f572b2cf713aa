// What the village's later screens complete: the building menu, swap mode and painting, the map's
// bonus drops, marks and icons, the caravan's departure, the walkers and the screenshot. Each keeps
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

engine::Sprite* VillageScene::RenderSceneToSprite() {
    engine::Sprite* picture = engine::Sprite::create();
    if (picture) picture->setContentSize(engine::Director::getInstance()->getVisibleSize());
    return picture;
}

EntityGraphicalRepresentation* VillageScene::GetBuildingNodeOfEntity(int entityId) const {
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (slot->HasBuilding() && slot->GetCurrentEntityID() == entityId) return slot->mpBuilding;
    }
    return nullptr;
}
