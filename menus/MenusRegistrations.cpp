/*
 * Hands the base scene the menus' popup builders and bar makers as callbacks. Popup entries go
 * into PopupTable under their type, while the bar makers go to SceneBarMakers as one set. The
 * callbacks capture nothing and get the scene, payload and placement as arguments, so one
 * registration can serve any scene. A popup builder may return null, and a payload is used only
 * after a dynamic_cast has confirmed its type.
 */
#include "menus/MenusRegistrations.h"

#include "core/popups/PopupData.h"
#include "core/popups/WhatsNewPopupData.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "core/scene/SceneBars.h"
#include "data/WhatsNewDefinition.h"
#include "menus/BottomMenuBar.h"
#include "menus/LevelUpPopup.h"
#include "menus/OptionsPopup.h"
#include "menus/RateGamePopup.h"
#include "menus/TopBar.h"
#include "menus/WhatsNewPopup.h"
#include "profile/Profile.h"
#include "shop/SpecialOfferPopup.h"

namespace {
// Wraps a lone builder in an entry whose other fields keep their defaults; the what's-new popup
// also needs a shown callback and so fills its own entry.
void Register(SRPopupType type, PopupTableEntry::Builder build) {
    PopupTableEntry entry;
    entry.build = std::move(build);
    PopupTable::Register(type, std::move(entry));
}
}  // namespace

void RegisterMenusPopups() {
    Register(kSRPopupTypeLevelUp, [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
        SRPopup* popup = nullptr;
        if (auto* village = dynamic_cast<VillagePopupData*>(payload))
            popup = LevelUpPopup::create(&scene, village->mpVillageDefinition);
        place.shadow = true;
        // The gate changes only for a popup that exists; a null payload or one of another type
        // leaves it as it was.
        if (popup) scene.SetNotificationGate(false);
        return popup;
    });
    Register(kSRPopupTypeOptions, [](SRScene& scene, PopupData*, PopupPlacement&, std::optional<bool>&) -> SRPopup* {
        return OptionsPopup::create(&scene);
    });
    Register(kSRPopupTypeRateGame, [](SRScene& scene, PopupData*, PopupPlacement& place, std::optional<bool>&) {
        // Set before the popup is created, and kept even when creation gives null; without a
        // profile the popup is still built.
        if (Profile* profile = Profile::GetInstance()) profile->InAppShopSource = SpecialOfferPopup::SPECIAL_OFFER;
        SRPopup* popup = RateGamePopup::create(&scene);
        place.shadow = true;
        return popup;
    });

    PopupTableEntry news;
    // The return type is spelled out because the early nullptr and the SRPopup pointer would
    // otherwise deduce different types.
    news.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        auto* data = dynamic_cast<WhatsNewPopupData*>(payload);
        if (!data || !data->mpDefinition) return nullptr;
        SRPopup* popup = WhatsNewPopup::Create(&scene, data->mpDefinition);
        // An entry without its texts can never be laid out: skipped for good, as if it had been shown.
        if (!popup && WhatsNewPopup::LacksTexts(data->mpDefinition))
            scene.MarkWhatsNewSeen(data->mpDefinition->GetID());
        place.shadow = true;
        return popup;
    };
    // The news counts as seen once it is on screen, not when it was asked for.
    news.shown = [](SRScene& scene, PopupData* payload) {
        if (auto* data = dynamic_cast<WhatsNewPopupData*>(payload); data && data->mpDefinition)
            scene.MarkWhatsNewSeen(data->mpDefinition->GetID());
    };
    PopupTable::Register(kSRPopupTypeWhatsNew, std::move(news));
}

void RegisterMenusSceneBars() {
    SceneBarMakers makers;
    makers.topBar = [](SRScene* scene, VillageDefinition* village, TopBarMode mode) {
        TopBar* bar = TopBar::create(scene, village, mode);
        return SceneBarMakers::Built<TopBar>(bar, bar);
    };
    // Tooltips are prepared in a hook of their own, apart from creation; it needs a bar that is
    // not null.
    makers.topBarAdded = [](TopBar* bar) { bar->PrepareTooltips(); };
    makers.bottomBar = [](SRScene* scene, VillageDefinition* village, LandDefinition* land, BottomMenuBarMode mode) {
        BottomMenuBar* bar = BottomMenuBar::create(scene, village, land, mode);
        return SceneBarMakers::Built<BottomMenuBar>(bar, bar);
    };
    SceneBarMakers::Register(std::move(makers));
}
