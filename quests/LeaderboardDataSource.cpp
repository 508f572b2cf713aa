/*
 * Feeds the leaderboard table on demand: row 0 is a newly built invite row, and row n shows entry
 * n - 1 of the list. The tutorial methods only store a flag and a row index; tableCellAtIndex
 * reads them while it fills a row, so a hint set later appears when that row is next requested.
 */
#include "quests/LeaderboardDataSource.h"

#include "online/ServerDataManager.h"
#include "online/ServerKingdomData.h"
#include "quests/InviteTableRow.h"
#include "quests/LeaderboardTableRow.h"

int LeaderboardDataSource::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<int>(mpKingdoms->size()) + 1;
}

engine::Size LeaderboardDataSource::tableCellSizeForIndex(engine::TableView*, int index) {
    return engine::Size(kWidth, index == 0 ? kInviteHeight : kKingdomHeight);
}

engine::TableViewCell* LeaderboardDataSource::tableCellAtIndex(engine::TableView* table, int index) {
    engine::TableViewCell* recycled = table ? table->dequeueCell() : nullptr;
    if (index == 0) {
        // Never a recycled one: the bonus and the friends' count are read when the row is built, and
        // a reload after the friends' bonus changed must show the new ones.
        InviteTableRow* invite = InviteTableRow::create(0);
        if (invite) invite->setLocalZOrder(0);
        return invite;
    }
    const size_t entry = static_cast<size_t>(index - 1);
    if (entry >= mpKingdoms->size()) return nullptr;
    // The dequeued cell may be of another class, such as an invite row, so the cast decides
    // whether it can be refilled or a new row is needed.
    auto* row = dynamic_cast<LeaderboardTableRow*>(recycled);
    if (row)
        row->setIdx(index);
    else
        row = LeaderboardTableRow::create(static_cast<unsigned int>(index));
    if (!row) return nullptr;
    row->setLocalZOrder(-index);
    row->setData(index, &(*mpKingdoms)[entry]);
    if (mbSuggesting && index == miSuggestedRow) row->TutorialSuggestOpeningFriendsAlmanac();
    return row;
}

void LeaderboardDataSource::TutorialSuggestOpeningFriendsAlmanac() {
    mbSuggesting = true;
    miSuggestedRow = -1;
    const ServerDataManager* server = ServerDataManager::GetInstance();
    const std::string player = server ? server->getUserID() : std::string();
    for (size_t i = 0; i < mpKingdoms->size(); ++i)
        if ((*mpKingdoms)[i].UserID != player) {
            // The invite row shifts entries by one: with the player at entry 0 and a friend at
            // entry 1, row 2 is chosen.
            miSuggestedRow = static_cast<int>(i) + 1;
            return;
        }
}

void LeaderboardDataSource::StopSuggesting() {
    mbSuggesting = false;
    miSuggestedRow = -1;
}
