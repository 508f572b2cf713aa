#pragma once
// A royal quest of "Config/social_quests.csv": a board friends play together toward the goal of one
// challenge tier, with its price, level, first-place reward and its own ruleset and mode data.

#include "data/BoardMode.h"
#include "data/CurrencyType.h"

class ChallengeDefinition;
class GameRuleset;
struct FarmData;
struct MineData;
struct SeaData;

class RoyalQuestDefinition {
public:
    RoyalQuestDefinition(int id, int challengeTier, int level, CurrencyType priceCurrency, int price, BoardMode mode,
                         int presetId, int farmValue1, int farmValue2, int season1, int season2, int season3,
                         int season4, int mineMoves, int tier1, int tier2, int tier3, int tier4, int shipMoves,
                         int islandMoves, int shipRange, int activeShip, bool disabled, int firstPlaceReward);
    virtual ~RoyalQuestDefinition();
    RoyalQuestDefinition(const RoyalQuestDefinition&) = delete;
    RoyalQuestDefinition& operator=(const RoyalQuestDefinition&) = delete;

    int miID;
    int miChallengeTier;
    int miLevel;
    CurrencyType meCurrencyType;
    int miPrice;
    BoardMode meBoardMode;
    /// Never enabled by tier or level.
    bool mbDisabled;
    int miFirstPlaceReward;
    GameRuleset* mpRuleset;
    /// Set by the royal-quest manager when the hub accepts the tier's challenge; not owned.
    ChallengeDefinition* mpGoalChallenge = nullptr;
    FarmData* mpFarmData = nullptr;
    MineData* mpMineData = nullptr;
    SeaData* mpSeaData = nullptr;
};
