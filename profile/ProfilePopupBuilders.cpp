/*
 * Registers with the popup table a builder for the choose-sex popup.
 */
#include "profile/ProfilePopupBuilders.h"

#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "profile/ChooseSexPopup.h"

void RegisterProfilePopups() {
    PopupTableEntry sex;
    // Captures nothing, so it can outlive this call; only the scene is used.
    sex.build = [](SRScene& scene, PopupData*, PopupPlacement&, std::optional<bool>&) -> SRPopup* {
        return ChooseSexPopup::create(&scene);
    };
    PopupTable::Register(kSRPopupTypeChooseSex, std::move(sex));
}
