/*
 * Shows the puzzle ids of a kingdom record in almanac order, through a data source the tab owns
 * and the base class's table. A touch runs from the cell to the row, which names the id under the
 * point, then to the definition and the bubble. Ids are looked up again on each touch, as only the
 * ids are kept.
 */
#include "quests/FriendPuzzlepediaTab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "online/ServerKingdomData.h"
#include "quests/PuzzleDataSource.h"
#include "quests/PuzzleTableRow.h"
#include "ui/popups/PopupFrame.h"

FriendPuzzlepediaTab* FriendPuzzlepediaTab::create(float width, float height, const ServerKingdomData* kingdomData) {
    auto* tab = new FriendPuzzlepediaTab();
    if (!tab->init(width, height, kingdomData)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

FriendPuzzlepediaTab::~FriendPuzzlepediaTab() {
    // The data source dies in this body, before the base destructor runs, so the table has to let
    // go of it here.
    DetachTable();
    delete mpDataSource;
}

bool FriendPuzzlepediaTab::init(float width, float height, const ServerKingdomData* kingdomData) {
    if (!initPage(width, height, kingdomData, "hq_puzzles")) return false;
    const Config* config = Config::GetInstance();
    // The server names the tiles: ids the game does not know are dropped before anything counts them.
    std::vector<std::pair<int, int>> known;
    if (kingdomData && config)
        for (int id : kingdomData->Puzzles)
            if (const PuzzleDefinition* tile = config->GetGlobalPuzzleDefinition(id))
                known.emplace_back(tile->GetAlmanacOrder(), id);
    // Sorts by the order value alone: (30, 7), (10, 9), (10, 4) becomes ids 9, 4, 7, since ties
    // keep the record's order.
    std::stable_sort(known.begin(), known.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> ids;
    for (const auto& [order, id] : known) ids.push_back(id);
    mpDataSource = new PuzzleDataSource(std::move(ids));
    if (engine::TableView* table = CreateTable(mpDataSource)) table->reloadData();
    return true;
}

void FriendPuzzlepediaTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    auto* row = dynamic_cast<PuzzleTableRow*>(cell);
    const int id = row ? row->getTouchedPuzzleId(point) : -1;
    const Config* config = Config::GetInstance();
    const PuzzleDefinition* tile = id != -1 && config ? config->GetGlobalPuzzleDefinition(id) : nullptr;
    // Reached with a tile only if there was a row, because a null row yields -1.
    if (!tile) return;
    ShowBubble(popupframe::Text(tile->GetName()), popupframe::Text("pd_" + std::to_string(id)), row,
               row->getTouchedPuzzleCenter(point));
}
