#pragma once
// One achievement or badge tier as "Config/achievements_def.csv" describes it, with its scores and
// the flags that record completion, the collected reward and the shown popup.

#include <cstdint>
#include <string>

class AchievementDefinition {
public:
    /// The type is an `AchievementType` value; the reward currency a `CurrencyType` value.
    AchievementDefinition(int id, std::string nameKey, std::string textKey, int trophyLevel, int rewardCurrency,
                          int rewardAmount, bool flag, int targetScore, int typeParameter, int type, int badgeGroup,
                          std::string gamesServiceId, bool isBadge);
    virtual ~AchievementDefinition() = default;

    /// The set rule: the current score becomes the value (the best score follows it up); returns done.
    bool SetCurrentScore(int value);

    int miID;
    std::string msNameKey;
    std::string msTextKey;
    int miTrophyLevel;
    int meRewardCurrency;
    int miRewardAmount;
    bool mbIncreaseProgressAfterFinished;
    int miTargetScore;
    int miTypeParameter;
    int meType;
    int miBadgeGroup;
    std::string msGamesServiceID;
    bool mbIsBadge;
    int miCurrentScore = 0;
    int miBestScore = 0;
    bool mbIsDone = false;
    bool mbRewardTaken = false;
    bool mbPopupShown = false;
};
