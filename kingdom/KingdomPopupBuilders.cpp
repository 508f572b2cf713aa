/*
 * Hands the popup table one build function for each of two popups, which the table's user calls
 * later with the scene, a payload and a placement to fill in.
 */
#include "kingdom/KingdomPopupBuilders.h"

#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "engine/base/Director.h"
#include "kingdom/CaravanPopup.h"
#include "kingdom/CoatOfArmsPopup.h"

void RegisterKingdomPopups() {
    PopupTableEntry arms;
    arms.build = [](SRScene& scene, PopupData*, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        SRPopup* popup = CoatOfArmsPopup::create(&scene);
        auto* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        // Adds the origin because the visible area need not start at zero: an 800 by 600 area from
        // (0, 20) has its middle at (400, 320).
        place.position = director->getVisibleOrigin() + engine::Vec2(visible.width / 2.f, visible.height / 2.f);
        place.shadow = true;
        return popup;
    };
    PopupTable::Register(kSRPopupTypeCoatOfArms, std::move(arms));

    PopupTableEntry caravan;
    caravan.build = [](SRScene& scene, PopupData* payload, PopupPlacement&, std::optional<bool>&) -> SRPopup* {
        auto* data = dynamic_cast<CaravanPopupData*>(payload);
        // The cast gives null for a missing payload as well as for one of another type; either way
        // no popup is built.
        if (!data) return nullptr;
        return CaravanPopup::create(&scene, data->mpCaravan, data->miCurrentObstacle, data->miObstacleCount,
                                    data->mbWagon);
    };
    PopupTable::Register(kSRPopupTypeCaravan, std::move(caravan));
}
