/*
 * Fills the popup table with one builder for each village popup, keyed by popup type. A builder
 * casts the general payload to the type it needs and passes the contents to the popup's create; a
 * missing or different payload gives null instead of a popup. RegisterVillagePopups has to run
 * before such a popup is asked for.
 */
#include "village/popups/VillagePopupBuilders.h"

#include "core/popups/PaintPopupData.h"
#include "core/popups/PopupData.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "engine/base/Director.h"
#include "village/popups/EndOfVillagePopup.h"
#include "village/popups/PaintPopup.h"
#include "village/popups/PortalPopup.h"

void RegisterVillagePopups() {
    PopupTableEntry end;
    end.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        SRPopup* popup = nullptr;
        if (auto* village = dynamic_cast<VillagePopupData*>(payload))
            popup = EndOfVillagePopup::create(&scene, village->mpVillageDefinition);
        // Set whether or not a popup was made; the caller learns of a failure from the null result
        // alone.
        place.shadow = true;
        return popup;
    };
    PopupTable::Register(kSRPopupTypeEndOfVillage, std::move(end));

    PopupTableEntry paint;
    paint.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        auto* data = dynamic_cast<PaintPopupData*>(payload);
        if (!data) return nullptr;
        SRPopup* popup = PaintPopup::create(&scene, data->mpEntity, data->mRoofColor, data->mWallColor);
        auto* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        // The visible area need not start at 0: origin (0, 20) and size 800 by 440 give the centre
        // (400, 240).
        place.position = director->getVisibleOrigin() + engine::Vec2(visible.width / 2.f, visible.height / 2.f);
        return popup;
    };
    PopupTable::Register(kSRPopupTypePaint, std::move(paint));

    PopupTableEntry portal;
    portal.build = [](SRScene& scene, PopupData* payload, PopupPlacement&, std::optional<bool>&) -> SRPopup* {
        auto* village = dynamic_cast<VillagePopupData*>(payload);
        return village ? PortalPopup::create(&scene, village->mpVillageDefinition) : nullptr;
    };
    PopupTable::Register(kSRPopupTypePortal, std::move(portal));
}
