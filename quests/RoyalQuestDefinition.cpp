/*
 * Stores the values of one quest and builds the ruleset and mode data for its board, which live as
 * long as the definition does.
 */
#include "quests/RoyalQuestDefinition.h"

#include "board/GameRuleset.h"
#include "data/CaravanDefinition.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/SeaData.h"

RoyalQuestDefinition::RoyalQuestDefinition(int id, int challengeTier, int level, CurrencyType priceCurrency, int price,
                                           BoardMode mode, int presetId, int farmValue1, int farmValue2, int season1,
                                           int season2, int season3, int season4, int mineMoves, int tier1, int tier2,
                                           int tier3, int tier4, int shipMoves, int islandMoves, int shipRange,
                                           int activeShip, bool disabled, int firstPlaceReward)
    : miID(id),
      miChallengeTier(challengeTier),
      miLevel(level),
      meCurrencyType(priceCurrency),
      miPrice(price),
      meBoardMode(mode),
      mbDisabled(disabled),
      miFirstPlaceReward(firstPlaceReward),
      mpRuleset(new GameRuleset(nullptr, kRulesetRoyalQuest)) {
    OutsideBoardValues board;
    board.meBoardMode = mode;
    board.miPresetID = presetId;
    board.miFarmValue1 = farmValue1;
    board.miFarmValue2 = farmValue2;
    // Season and tier lengths share one index: entry 0 takes season1 and tier1, entry 3 season4
    // and tier4.
    const int seasons[4] = {season1, season2, season3, season4};
    const int tiers[4] = {tier1, tier2, tier3, tier4};
    for (int i = 0; i < 4; ++i) {
        board.miSeasonLength[i] = seasons[i];
        board.miTierLength[i] = tiers[i];
    }
    board.miMineMoves = mineMoves;
    board.miShipMoves = shipMoves;
    board.miIslandMoves = islandMoves;
    board.miShipRange = shipRange;
    board.miActiveShip = activeShip;
    // By now the ruleset exists and the three data pointers are null from their member
    // initialisers, so one that this call leaves alone can still be deleted.
    BuildOutsideBoard(mpRuleset, board, false, mpFarmData, mpMineData, mpSeaData);
}

// The goal challenge is left out because it is not owned. Copying is disabled in the class since
// two copies would free the same objects.
RoyalQuestDefinition::~RoyalQuestDefinition() {
    delete mpFarmData;
    delete mpMineData;
    delete mpSeaData;
    delete mpRuleset;
}
