#pragma once
// One achievement or badge tier as "Config/achievements_def.csv" describes it, with its scores and
// the flags that record completion, the collected reward and the shown popup.

#include <cstdint>
#include <string>

class AchievementDefinition {
public:
    /// The type is an `AchievementType` value; the reward currency a `CurrencyType` value. The seventh
    /// argument is a column of the data file that no rule reads.
    AchievementDefinition(int id, std::string nameKey, std::string textKey, int trophyLevel, int rewardCurrency,
                          int rewardAmount, bool flag, int targetScore, int typeParameter, int type, int badgeGroup,
                          std::string gamesServiceId, bool isBadge);
    virtual ~AchievementDefinition() = default;

    /// The increase rule: the current score moves by the value (down too), the best score follows it
    /// up; returns done.
    bool IncreaseScore(int value);
    /// The set rule: the current score rises to the value (never falls); returns done.
    bool SetCurrentScore(int value);
    /// Evaluates the done rule on a record that is not done; done never reverts.
    void CheckIfDone();
    /// Best over target, at most 1; a target of 0 reads 1.
    float GetPercentageDone() const;
    /// The trophy picture of the level, empty outside 1 to 6.
    std::string GetFilename() const;

    int miID;
    std::string msNameKey;
    std::string msTextKey;
    /// An achievement's trophy level (1 to 6), a badge's tier.
    int miTrophyLevel;
    int meRewardCurrency;
    int miRewardAmount;
    int miTargetScore;
    /// The filter a score change must carry (or the match-all value) to reach the record.
    int miTypeParameter;
    /// -1 when the data leaves it out: never scored.
    int meType;
    /// An achievement's order within its level, a badge's group.
    int miBadgeGroup;
    std::string msGamesServiceID;
    bool mbIsBadge;
    int miCurrentScore = 0;
    int miBestScore = 0;
    bool mbIsDone = false;
    bool mbRewardTaken = false;
    bool mbPopupShown = false;
    /// Only on the highest tier of a badge group once it is done: it goes on taking score changes.
    bool mbIncreaseProgressAfterFinished = false;

private:
    /// The done rule and the growth event after either scoring rule.
    bool AfterScoring(int bestBefore);
};
