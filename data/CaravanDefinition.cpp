/*
 * Fills a ruleset for a board outside a village and keeps the caravan record that owns it. The
 * constructor creates the ruleset, then BuildOutsideBoard adds the data of at most one mode and
 * leaves the same pointer in both the ruleset and the record. Actions parsed into the record are
 * later replayed into that ruleset.
 */
#include "data/CaravanDefinition.h"

#include "board/GameRuleset.h"
#include "data/DataFile.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "engine/base/Log.h"

void BuildOutsideBoard(GameRuleset* ruleset, const OutsideBoardValues& values, bool caravan, FarmData*& farm,
                       MineData*& mine, SeaData*& sea) {
    // Only the pointer of the matching mode is assigned, so callers must pass all three already
    // null. A mode without a case creates no data but still gets the common settings after the
    // switch.
    switch (values.meBoardMode) {
        case kBoardModeField:
            farm = new FarmData();
            farm->miPresetID = values.miPresetID;
            farm->miEnterPrice = 0;
            // The pair is stored rows first: values 5 and 6 give 5 rows and 6 columns.
            farm->miColumns = values.miFarmValue2;
            farm->miRows = values.miFarmValue1;
            for (int s = 0; s < 4; ++s) farm->miSeasonLength[s] = values.miSeasonLength[s];
            ruleset->mpFarmData = farm;
            ruleset->SetBoardPresets(values.miPresetID, 0, 0);
            break;
        case kBoardModeMine:
            mine = new MineData();
            mine->miPresetID = values.miPresetID;
            mine->miMoves = values.miMineMoves;
            mine->miTutorialValue = caravan ? values.miMineMoves : 0;
            mine->miEnterPrice = caravan ? values.miMineMoves : 0;
            for (int t = 0; t < 4; ++t) mine->miTierLength[t] = values.miTierLength[t];
            ruleset->mpMineData = mine;
            ruleset->SetBoardPresets(0, values.miPresetID, 0);
            // The moves bar divides these among the tiers and starts at the first one.
            mine->miEntryMoves = values.miMineMoves;
            mine->miStartingTier = 0;
            // Tier lengths 10, 5, 0, -1 unlock tiers 0 and 1; a length of zero or the unset -1
            // unlocks nothing here.
            for (int t = 0; t < 4; ++t)
                if (mine->miTierLength[t] > 0) mine->SetTierUnlocked(t, true);
            break;
        case kBoardModeSea:
            sea = new SeaData();
            sea->miPresetID = values.miPresetID;
            sea->miShipSlots = 0;
            sea->miIslandSlots = 0;
            sea->miDefaultShipMoves = values.miShipMoves;
            sea->miDefaultIslandMoves = values.miIslandMoves;
            // Both ends of the range take the same number, since a row gives just one.
            sea->miShipRange[0] = sea->miShipRange[1] = values.miShipRange;
            sea->SetupActiveShip(1);
            sea->SetupActiveShip(values.miActiveShip);
            ruleset->mpSeaData = sea;
            ruleset->SetBoardPresets(0, 0, values.miPresetID);
            // The sea board's time bar takes them as its ship-move and island-move budgets.
            sea->miShipMoves = values.miShipMoves;
            sea->miIslandMoves = values.miIslandMoves;
            break;
        default:
            break;
    }
    ruleset->ResetTreasurePresets();
    ruleset->SetIsNextSpawnUnlockedAlways(true);
    ruleset->mbAllToolsOffered = true;
    ruleset->mbGrantsExperience = false;
    ruleset->mbVillageResources = false;
    ruleset->mbBonusIsland = false;
    ruleset->mbUnlockedKindsOnly = caravan;
}

CaravanDefinition::CaravanDefinition(int id, const OutsideBoardValues& board, int skipPrice, int challengeTier,
                                     std::string instructionsKey, int dialogId)
    : miID(id),
      meBoardMode(board.meBoardMode),
      mpGameRuleset(new GameRuleset(nullptr, kRulesetCaravan)),
      msInstructionsKey(std::move(instructionsKey)),
      miDialogID(dialogId),
      miChallengeTier(challengeTier),
      miSkipPrice(skipPrice) {
    // The default initialisers have already set the three data pointers to null, so the modes not
    // built stay null and deleting them does nothing.
    BuildOutsideBoard(mpGameRuleset, board, true, mpFarmData, mpMineData, mpSeaData);
}

CaravanDefinition::~CaravanDefinition() {
    // The ruleset goes first because it points to the mode data, which therefore outlives it.
    delete mpGameRuleset;
    delete mpFarmData;
    delete mpMineData;
    delete mpSeaData;
}

void CaravanDefinition::ParseActions(const std::string& text) {
    std::vector<std::string_view> entries;
    DataFile::SplitFields(text, ';', false, entries);
    if (entries.size() <= 1) return;
    if (entries.size() % 3 != 0) {
        engine::log("Config", engine::LogLevel::Error,
                    "CaravanDefinition::ParseActions: caravan %d: %zu entries are not whole actions", miID,
                    entries.size());
    }
    // Only whole triples are read: with 7 entries the loop runs at 0 and 3 and stops at 6, because
    // 6 + 2 is past the end.
    for (size_t i = 0; i + 2 < entries.size(); i += 3) {
        ActionDesc action;
        if (!DataFile::ReadWholeNumber(entries[i], action.miType) ||
            !DataFile::ReadDecimalNumber(entries[i + 1], action.mfParam1) ||
            !DataFile::ReadDecimalNumber(entries[i + 2], action.mfParam2)) {
            engine::log("Config", engine::LogLevel::Error,
                        "CaravanDefinition::ParseActions: caravan %d: action %zu is not type;number;number", miID,
                        i / 3);
            // A bad triple is dropped whole, and the next one still starts at its own type entry.
            continue;
        }
        mvActions.push_back(action);
    }
}

void CaravanDefinition::RunActionsOnEnter() {
    if (!mpGameRuleset) return;
    // The list is kept, so calling this again sends the same actions again.
    for (const ActionDesc& action : mvActions) mpGameRuleset->OnAction(action.miType, action.mfParam1, action.mfParam2);
}
