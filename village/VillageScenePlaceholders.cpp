// What the village's later screens complete: the map's bonus drops, marks and icons, the
// caravan's departure and the walkers. Each keeps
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



EntityGraphicalRepresentation* VillageScene::GetBuildingNodeOfEntity(int entityId) const {
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (slot->HasBuilding() && slot->GetCurrentEntityID() == entityId) return slot->mpBuilding;
    }
    return nullptr;
}
