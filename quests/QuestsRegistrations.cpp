/*
 * Fills two registries with callbacks that the base layers run later, so those layers need no
 * knowledge of the quest classes. The popup builders create the popup and write its placement; the
 * friends callbacks look up their managers anew at each call and cope with a manager that does not
 * exist.
 */
#include "quests/QuestsRegistrations.h"

#include <string>
#include <vector>

#include "core/gameactions/FriendsServices.h"
#include "core/popups/PopupData.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "engine/base/Director.h"
#include "online/ServerDataManager.h"
#include "quests/ChooseNewRoyalQuestPopup.h"
#include "quests/GiftMessengerManager.h"
#include "quests/LeaderboardPopup.h"

void RegisterQuestsPopups() {
    PopupTableEntry leaderboard;
    leaderboard.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place,
                           std::optional<bool>&) -> SRPopup* {
        // A payload of another type, or none, opens the book with an empty text and false.
        auto* data = dynamic_cast<StringIntData*>(payload);
        LeaderboardPopup* book =
            LeaderboardPopup::create(&scene, data ? data->msText : std::string(), data && data->miData != 0);
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // The offset of the book just built: its tab strip is only measured once it has tabs.
        const float o = book ? book->GetTabOffset() : 0.f;
        // Half the offset goes to each axis: an offset of 40 moves the book 20 along x and -20
        // along y from the centre.
        place.position = engine::Vec2(win.width * 0.5f + o * 0.5f, win.height * 0.5f - o * 0.5f);
        place.shadow = true;
        return book;
    };
    PopupTable::Register(kSRPopupTypeLeaderboard, std::move(leaderboard));

    PopupTableEntry choose;
    choose.build = [](SRScene& scene, PopupData*, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        SRPopup* popup = ChooseNewRoyalQuestPopup::create(&scene);
        // Takes the place of the open book; without one the placement keeps the position it came
        // with.
        if (SRPopup* open = scene.GetPopupFromStack(kSRPopupTypeLeaderboard)) place.position = open->getPosition();
        place.shadow = true;
        return popup;
    };
    PopupTable::Register(kSRPopupTypeChooseNewRoyalQuest, std::move(choose));
}

void RegisterFriendsServices() {
    FriendsServices services;
    services.friendIds = []() -> std::optional<std::vector<std::string>> {
        ServerDataManager* server = ServerDataManager::GetInstance();
        // No value means the friends are unknown, which differs from an empty list.
        if (!server) return std::nullopt;
        std::vector<std::string> ids;
        for (const ServerKingdomData& record : server->getFriendsKingdomData(true)) ids.push_back(record.UserID);
        return ids;
    };
    services.spawnPresents = [](const std::vector<std::string>& fresh) {
        if (GiftMessengerManager* gifts = GiftMessengerManager::GetInstance())
            gifts->spawnFakePresentsFromFriends(fresh);
    };
    FriendsServices::Register(std::move(services));
}
