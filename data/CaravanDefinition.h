#pragma once
// A caravan of the kingdom map ("Config/caravan.csv"): the board it plays at each obstacle, with its
// own ruleset and mode data, its challenge tier, skip price and dialog. The royal quests build their
// board the same way (BuildOutsideBoard).

#include <string>
#include <vector>

#include "core/gameactions/ActionDesc.h"
#include "data/BoardMode.h"

class GameRuleset;
struct FarmData;
struct MineData;
struct SeaData;

/// The board values of a caravan or royal-quest row.
struct OutsideBoardValues {
    BoardMode meBoardMode = kBoardModeNone;
    int miPresetID = -1;
    /// The row's pair, rows first: the farm board gets columns from the second value.
    int miFarmValue1 = -1;
    int miFarmValue2 = -1;
    int miSeasonLength[4] = {-1, -1, -1, -1};
    int miMineMoves = -1;
    int miTierLength[4] = {-1, -1, -1, -1};
    int miShipMoves = -1;
    int miIslandMoves = -1;
    int miShipRange = -1;
    int miActiveShip = -1;
};

/// Builds the mode data of the board mode (none for other modes) into the ruleset and sets the
/// ruleset up for a board outside a village. A caravan's mine also takes its moves as tutorial
/// value and entry price, and its ruleset unlocks through long chains; a royal quest's does neither.
void BuildOutsideBoard(GameRuleset* ruleset, const OutsideBoardValues& values, bool caravan, FarmData*& farm,
                       MineData*& mine, SeaData*& sea);

class CaravanDefinition {
public:
    CaravanDefinition(int id, const OutsideBoardValues& board, int skipPrice, int challengeTier,
                      std::string instructionsKey, int dialogId);
    ~CaravanDefinition();
    CaravanDefinition(const CaravanDefinition&) = delete;
    CaravanDefinition& operator=(const CaravanDefinition&) = delete;

    /// Consecutive triples type;first;second. One entry ("-1") adds nothing; a count that is not
    /// a multiple of three is logged and its last, cut-short triple dropped.
    void ParseActions(const std::string& text);
    /// Each action in order to the ruleset.
    void RunActionsOnEnter();

    int miID;
    BoardMode meBoardMode;
    GameRuleset* mpGameRuleset;
    std::vector<ActionDesc> mvActions;
    std::string msInstructionsKey;
    int miDialogID;
    int miChallengeTier;
    /// Runes to skip a caravan challenge with no progress.
    int miSkipPrice;
    FarmData* mpFarmData = nullptr;
    MineData* mpMineData = nullptr;
    SeaData* mpSeaData = nullptr;
};
