/*
 * Scores one achievement or badge tier and decides when it is done. Both scoring rules move the
 * current score, pull the best score up after it and end in AfterScoring, which applies the done
 * rule before it posts the growth event. Completion is judged by the best score, so a later drop
 * of the current score cannot undo progress.
 */
#include "challenges/AchievementDefinition.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "challenges/AchievementEvents.h"
#include "core/events/VRNEventManager.h"

AchievementDefinition::AchievementDefinition(int id, std::string nameKey, std::string textKey, int trophyLevel,
                                             int rewardCurrency, int rewardAmount, bool /*flag*/, int targetScore,
                                             int typeParameter, int type, int badgeGroup, std::string gamesServiceId,
                                             bool isBadge)
    : miID(id),
      msNameKey(std::move(nameKey)),
      msTextKey(std::move(textKey)),
      miTrophyLevel(trophyLevel),
      meRewardCurrency(rewardCurrency),
      miRewardAmount(rewardAmount),
      miTargetScore(targetScore),
      miTypeParameter(typeParameter),
      meType(type),
      miBadgeGroup(badgeGroup),
      msGamesServiceID(std::move(gamesServiceId)),
      mbIsBadge(isBadge) {}

bool AchievementDefinition::IncreaseScore(int value) {
    // Taken before the change, because AfterScoring compares the new current score with the old
    // best: with a best of 10, going from 4 to 9 posts no event, going from 4 to 12 does.
    const int bestBefore = miBestScore;
    // Wide arithmetic: a long run of increases stops at the int range instead of wrapping.
    const long long sum = static_cast<long long>(miCurrentScore) + value;
    miCurrentScore = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
    miBestScore = std::max(miBestScore, miCurrentScore);
    return AfterScoring(bestBefore);
}

bool AchievementDefinition::SetCurrentScore(int value) {
    const int bestBefore = miBestScore;
    miCurrentScore = std::max(miCurrentScore, value);
    miBestScore = std::max(miBestScore, miCurrentScore);
    return AfterScoring(bestBefore);
}

bool AchievementDefinition::AfterScoring(int bestBefore) {
    CheckIfDone();
    if (miCurrentScore > bestBefore) sendEvent(new VRNEventAchievementOrBadgeChanged(this));
    return mbIsDone;
}

void AchievementDefinition::CheckIfDone() {
    if (mbIsDone) return;
    if (miTargetScore > 0) {
        // Single precision, as the almanac's bar reads it.
        const float fraction = std::min(1.0f, static_cast<float>(miBestScore) / static_cast<float>(miTargetScore));
        mbIsDone = fraction >= 1.0f;
    } else if (miTargetScore == 0) {
        // A target of 0 needs a positive best score, so a fresh record stays open here although
        // GetPercentageDone reads 1 for it.
        mbIsDone = miBestScore > 0;
    }
}

float AchievementDefinition::GetPercentageDone() const {
    if (miTargetScore == 0) return 1.0f;
    return std::min(1.0f, static_cast<float>(miBestScore) / static_cast<float>(miTargetScore));
}

std::string AchievementDefinition::GetFilename() const {
    // Pictures exist for levels 1 to 6 only; level 3 gives "achiev_trophy_03.png".
    if (miTrophyLevel < 1 || miTrophyLevel > 6) return "";
    char name[32];
    std::snprintf(name, sizeof(name), "achiev_trophy_%02d.png", miTrophyLevel);
    return name;
}
