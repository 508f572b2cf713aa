/*
 * Connects the shop's popups to the popup table and its store cells to the confirmation popup.
 * RegisterShopPopups stores one builder for each popup type; when a popup is requested, the
 * builder casts the payload to the class it expects, creates the popup and fills in its placement.
 * The village shop also answers requests while it is open, by switching its page instead of being
 * built twice. RegisterShopStoreCell hands over three functions that make a store cell, recognise
 * one and pass a touch to it.
 */
#include "shop/ShopPopupBuilders.h"

#include "core/popups/PopupData.h"
#include "core/popups/StorePopupData.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "data/InAppDefinition.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "profile/Profile.h"
#include "shop/BoosterBoughtPopup.h"
#include "shop/DailyRewardPopup.h"
#include "shop/InAppTableCell.h"
#include "shop/InAppsPopup.h"
#include "shop/InAppsTab.h"
#include "shop/ShopPopup.h"
#include "shop/SpecialOfferPopup.h"
#include "shop/TradeOffersPopup.h"
#include "ui/popups/ConfirmationStoreCell.h"

namespace {
// For popups that need nothing but a builder. The village shop fills its entry by hand because it
// also sets takesRequest.
void Register(SRPopupType type, PopupTableEntry::Builder build) {
    PopupTableEntry entry;
    entry.build = std::move(build);
    PopupTable::Register(type, std::move(entry));
}

constexpr const char* kConfirmationTag = "ConfirmationPopup";

// Read whenever a popup is built, not at registration, so positions follow the window size of that
// moment.
engine::Size WinSize() { return engine::Director::getInstance()->getWinSize(); }
}  // namespace

// Nothing is created here. The lambdas capture nothing and get the scene and payload with each
// request.
void RegisterShopPopups() {
    PopupTableEntry shop;
    // An open shop takes a request for another tab instead of a second shop.
    shop.takesRequest = [](SRPopup& open, PopupData* payload) -> std::optional<bool> {
        // The answer has three states: no value when the open popup is not a ShopPopup, false for
        // a wrong payload or the page already shown, and true for another page.
        auto* openShop = dynamic_cast<ShopPopup*>(&open);
        if (!openShop) return std::nullopt;
        auto* data = dynamic_cast<VillageShopPopupData*>(payload);
        return data && openShop->CanChangeMode(data->meMode);
    };
    shop.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place,
                    std::optional<bool>& answer) -> SRPopup* {
        auto* data = dynamic_cast<VillageShopPopupData*>(payload);
        if (!data) return nullptr;
        // With a shop already open, null does not mean failure: the result travels in answer, and
        // there is no new popup to add. Without a payload of the right class, null is returned and
        // answer stays unset.
        if (auto* open = dynamic_cast<ShopPopup*>(scene.GetPopupFromStack(kSRPopupTypeVillageShop))) {
            answer = open->ChangeMode(data->meMode);
            return nullptr;
        }
        SRPopup* popup = ShopPopup::create(&scene, data->meMode, data->miSuggestedEntityId);
        const engine::Size win = WinSize();
        // A little off the centre: in a window 640 high, y is 332.8 instead of 320.
        place.position = engine::Vec2(win.width * 0.5f, win.height * 0.52f);
        return popup;
    };
    PopupTable::Register(kSRPopupTypeVillageShop, std::move(shop));

    Register(kSRPopupTypeInApps, [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
        auto* data = dynamic_cast<InAppPopupData*>(payload);
        // Written before the store is created, and on each request, so the source of an earlier
        // opening does not linger. The payload is optional here: without it the store opens on the
        // default tab.
        if (Profile* profile = Profile::GetInstance()) profile->InAppShopSource = data ? data->msSource : "";
        InAppsPopup* store = InAppsPopup::create(&scene, data ? data->meTab : kInAppTabDefault);
        const engine::Size win = WinSize();
        const float o = store ? store->GetTabOffset() : 0.f;
        // Moves the store by half its tab offset on both axes. In a 960 by 640 window an offset of
        // 40 gives (500, 300); without a store the offset is 0.
        place.position = engine::Vec2(win.width * 0.5f + o * 0.5f, win.height * 0.5f - o * 0.5f);
        place.shadow = true;
        return static_cast<SRPopup*>(store);
    });
    Register(kSRPopupTypeBoosterBought,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
                 SRPopup* popup = nullptr;
                 // Two payloads are accepted, a plain number or an offer's definition, each with
                 // its own create overload. With any other the popup stays null. The position is
                 // left as the caller set it.
                 if (auto* booster = dynamic_cast<IntData*>(payload))
                     popup = BoosterBoughtPopup::create(&scene, booster->miData);
                 else if (auto* pack = dynamic_cast<SpecialOfferPopupData*>(payload))
                     popup = BoosterBoughtPopup::create(&scene, pack->mpDefinition);
                 place.shadow = true;
                 return popup;
             });
    Register(kSRPopupTypeSpecialOffer,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
                 // Set ahead of create, so code that runs while the popup is built already sees
                 // this source.
                 if (Profile* profile = Profile::GetInstance())
                     profile->InAppShopSource = SpecialOfferPopup::SPECIAL_OFFER;
                 SRPopup* popup = nullptr;
                 if (auto* data = dynamic_cast<SpecialOfferPopupData*>(payload))
                     popup = SpecialOfferPopup::create(&scene, data->mpDefinition);
                 place.shadow = true;
                 return popup;
             });
    Register(kSRPopupTypeTradeOffers,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
                 SRPopup* popup = nullptr;
                 if (auto* data = dynamic_cast<TradeOffersPopupData*>(payload))
                     popup = TradeOffersPopup::Create(&scene, data->mpTradePort, data->mpResources);
                 const engine::Size win = WinSize();
                 // In a window 640 high this gives y = 289, against 295 for the daily reward
                 // below.
                 place.position = engine::Vec2(win.width * 0.5f, win.height * 0.5f - 31.f);
                 place.shadow = true;
                 return popup;
             });
    Register(kSRPopupTypeDailyReward, [](SRScene& scene, PopupData*, PopupPlacement& place, std::optional<bool>&) {
        SRPopup* popup = DailyRewardPopup::create(&scene);
        const engine::Size win = WinSize();
        place.position = engine::Vec2(win.width * 0.5f, win.height * 0.5f - 25.f);
        place.shadow = true;
        return popup;
    });
}

void RegisterShopStoreCell() {
    ConfirmationStoreCell cells;
    // Null can come back in two ways: a create call that fails leaves refused untouched, while a
    // kind without a cell sets it. The definition is used at once and must not be null.
    cells.make = [](InAppDefinition* definition, bool& refused) -> engine::Node* {
        const engine::Size cell(InAppsTab::CELL_WIDTH, InAppsTab::CELL_HEIGHT);
        switch (definition->GetMode()) {
            case kInAppModeNonConsumable:
            case kInAppModeRateGame:
            case kInAppModeCrossPromotion:
                return InAppTableNonRewardCell::create(definition, cell, kInAppStoreStateConfirmation, 1.f,
                                                       kFontConfigRegular30, nullptr);
            case kInAppModeDailyBundle:
                // This cell spans two columns and the gap between them: with a width of 200 and a
                // margin of 10 it would be 410 wide.
                return InAppTableBundleCell::create(
                    definition,
                    engine::Size(2.f * InAppsTab::CELL_WIDTH + InAppsTab::CELL_HORIZONTAL_MARGIN,
                                 InAppsTab::CELL_HEIGHT),
                    kInAppStoreStateConfirmation, 1.f, kFontConfigRegular30, nullptr);
            case kInAppModeBundlePurchase:
                // Unlike the other cells, this one is given no size.
                return InAppTablePrivateOfferCell::create(definition, kInAppStoreStateConfirmation, 1.f,
                                                          kFontConfigRegular30, nullptr);
            case kInAppModeCurrencyPack:
            case kInAppModeSecondPack:
            case kInAppModeSocialLike:
            case kInAppModeSocialFollow:
                return InAppTableCell::create(definition, cell, kInAppStoreStateConfirmation, 1.f, kFontConfigRegular30,
                                              nullptr);
            default:
                engine::log(kConfirmationTag, engine::LogLevel::Warning,
                            "ConfirmationPopup::initInAppConfirmation - no store cell for kind %d",
                            static_cast<int>(definition->GetMode()));
                // Tells the caller that the kind itself has no cell. A new mode needs its own case
                // above, or it ends here.
                refused = true;
                return nullptr;
        }
    };
    // The dynamic cast also accepts classes derived from InAppTableCell and gives false for a null
    // node.
    cells.isCell = [](engine::Node* content) { return dynamic_cast<InAppTableCell*>(content) != nullptr; };
    cells.touchEnded = [](engine::Node* cell, const engine::Vec2& point) {
        // The cast is unchecked, so the node must be one that isCell accepts.
        static_cast<InAppTableCell*>(cell)->onTouchEnded(point);
    };
    ConfirmationStoreCell::Register(std::move(cells));
}
