#include "challenges/AchievementDefinition.h"

#include <algorithm>
#include <utility>

AchievementDefinition::AchievementDefinition(int id, std::string nameKey, std::string textKey, int trophyLevel,
                                             int rewardCurrency, int rewardAmount, bool flag, int targetScore,
                                             int typeParameter, int type, int badgeGroup, std::string gamesServiceId,
                                             bool isBadge)
    : miID(id),
      msNameKey(std::move(nameKey)),
      msTextKey(std::move(textKey)),
      miTrophyLevel(trophyLevel),
      meRewardCurrency(rewardCurrency),
      miRewardAmount(rewardAmount),
      mbIncreaseProgressAfterFinished(flag),
      miTargetScore(targetScore),
      miTypeParameter(typeParameter),
      meType(type),
      miBadgeGroup(badgeGroup),
      msGamesServiceID(std::move(gamesServiceId)),
      mbIsBadge(isBadge) {}

bool AchievementDefinition::SetCurrentScore(int value) {
    miCurrentScore = value;
    miBestScore = std::max(miBestScore, value);
    if (miCurrentScore >= miTargetScore) mbIsDone = true;
    return mbIsDone;
}
