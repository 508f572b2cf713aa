/*
 * Turns the achievement ids of a kingdom record into a sorted id list, hands it to a data source
 * the tab owns, and shows that through the base class's table. Touches come back through the
 * delegate call, where the row turns the point into an id and the base class opens the bubble. The
 * table works from the tab's data source, which fixes the order of steps in the destructor.
 */
#include "quests/FriendAchievementsTab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "online/ServerKingdomData.h"
#include "quests/AchievementDataSource.h"
#include "quests/AchievementTableRow.h"
#include "ui/popups/PopupFrame.h"

FriendAchievementsTab* FriendAchievementsTab::create(float width, float height, const ServerKingdomData* kingdomData) {
    auto* tab = new FriendAchievementsTab();
    if (!tab->init(width, height, kingdomData)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

FriendAchievementsTab::~FriendAchievementsTab() {
    // Must come before the delete, and cannot be left to the base destructor: that one runs after
    // this body, when the data source is already gone.
    DetachTable();
    delete mpDataSource;
}

// A null record or a missing manager is no failure: the page then has its title and an empty list.
bool FriendAchievementsTab::init(float width, float height, const ServerKingdomData* kingdomData) {
    if (!initPage(width, height, kingdomData, "hq_achievements")) return false;
    const AchievementManager* achievements = AchievementManager::GetInstance();
    // The server names the achievements: ids the game does not know are dropped before anything counts them.
    std::vector<const AchievementDefinition*> known;
    if (kingdomData && achievements)
        for (int id : kingdomData->Achievements)
            if (const AchievementDefinition* achievement = achievements->GetAchievementDefinitionByID(id))
                known.push_back(achievement);
    // Level and group pairs (2, 1), (1, 5), (1, 3) come out as (1, 3), (1, 5), (2, 1). Equal pairs
    // keep the record's order.
    std::stable_sort(known.begin(), known.end(), [](const AchievementDefinition* a, const AchievementDefinition* b) {
        if (a->miTrophyLevel != b->miTrophyLevel) return a->miTrophyLevel < b->miTrophyLevel;
        return a->miBadgeGroup < b->miBadgeGroup;
    });
    std::vector<int> ids;
    for (const AchievementDefinition* achievement : known) ids.push_back(achievement->miID);
    mpDataSource = new AchievementDataSource(std::move(ids));
    if (engine::TableView* table = CreateTable(mpDataSource)) table->reloadData();
    return true;
}

void FriendAchievementsTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    auto* row = dynamic_cast<AchievementTableRow*>(cell);
    const int id = row ? row->getTouchedAchievementId(point) : -1;
    const AchievementManager* achievements = AchievementManager::GetInstance();
    const AchievementDefinition* achievement =
        id != -1 && achievements ? achievements->GetAchievementDefinitionByID(id) : nullptr;
    // A null row gives id -1 and so no achievement, which is why row needs no check of its own
    // below.
    if (!achievement) return;
    ShowBubble(popupframe::Text(achievement->msNameKey), popupframe::Text(achievement->msTextKey + "_done"), row,
               row->getTouchedAchievementCenter(point));
}
