#include "challenges/CollectionDefinition.h"

#include <cmath>

#include "profile/Profile.h"

float CollectionDefinition::getRewardCount() const {
    Profile* profile = Profile::GetInstance();
    if (meRewardType != kRewardExperience || !profile) return mfRewardAmount;
    double product = static_cast<double>(mfRewardAmount) * profile->GetExpBonus();
    float bonus = std::ceil(static_cast<float>(product));
    // Cut to a whole number before it is added (only inside the int range, where the cut is defined).
    if (std::fabs(bonus) < 2147483520.f) bonus = static_cast<float>(static_cast<int>(bonus));
    return mfRewardAmount + bonus;
}
