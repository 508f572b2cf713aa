// What the profile completes once the per-game data and the achievements are loaded.

#include "profile/Profile.h"

void Profile::PostloadProcess() {}

void Profile::LoadDataIntoAchievementManager() {}

void Profile::ProcessUnlockedObjectsAfterLoad() {}

void Profile::ProcessRewardsFromCollections() {}

void Profile::CheckGameVersionDifference() {}

void Profile::InitializePostReleaseVariables() {}

void Profile::ApplyFixForVersion1_3_0() {}

void Profile::ApplyFixForVersion1_4_0() {}
