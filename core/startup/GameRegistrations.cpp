/*
 * Calls the registration functions of the subsystems above core one after another, so that the
 * base layers reach popup builders, bars and services without including those subsystems. A new
 * subsystem needs its call added here, or its builders stay unknown to the popup table.
 */
#include "core/startup/GameRegistrations.h"

#include "almanac/AlmanacPopupBuilders.h"
#include "challenges/ChallengesPopupBuilders.h"
#include "kingdom/KingdomPopupBuilders.h"
#include "menus/MenusRegistrations.h"
#include "modes/popups/ModesPopupBuilders.h"
#include "platform/PlatformPopupBuilders.h"
#include "profile/ProfilePopupBuilders.h"
#include "quests/QuestsRegistrations.h"
#include "shop/ShopPopupBuilders.h"
#include "ui/popups/UiPopupBuilders.h"
#include "village/drops/BonusDropFlights.h"
#include "village/popups/VillagePopupBuilders.h"

void RegisterSubsystemsWithCore() {
    RegisterUiPopups();
    RegisterProfilePopups();
    RegisterModesPopups();
    RegisterVillagePopups();
    RegisterBonusDropFlights();
    RegisterMenusPopups();
    RegisterMenusSceneBars();
    RegisterKingdomPopups();
    RegisterChallengesPopups();
    RegisterShopPopups();
    RegisterShopStoreCell();
    RegisterAlmanacPopups();
    RegisterQuestsPopups();
    RegisterFriendsServices();
    RegisterPlatformPopups();
}
