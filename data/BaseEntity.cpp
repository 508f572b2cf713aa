/*
 * Resolves an entity's colours, adds the profile's experience bonus to an amount, and tests or
 * extends an entity's id lists. Without a Config the colours fall back to fixed values, and
 * without a Profile the amount comes back unchanged.
 */
#include "data/BaseEntity.h"

#include <algorithm>
#include <cmath>

#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "profile/Profile.h"

namespace {

void AddUnique(std::vector<int>& list, int id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

engine::Color3B ColorOrFallback(int id, bool roof, engine::Color3B fallback) {
    Config* config = Config::GetInstance();
    if (!config) return fallback;
    const ColorDefinition* color = nullptr;
    if (id == -1) {
        color = roof ? config->GetDefaultRoofColor() : config->GetDefaultWallsColor();
    } else {
        color = config->GetColorDefinition(id);
    }
    // Only -1 asks for the palette's default. An id the palette does not know skips that default
    // and gets the fixed fallback.
    return color ? color->GetColor() : fallback;
}

}  // namespace

engine::Color3B BaseEntity::GetDefaultRoofColor() const {
    return ColorOrFallback(miRoofColorID, true, engine::Color3B(169, 40, 8));
}

engine::Color3B BaseEntity::GetDefaultWallsColor() const {
    return ColorOrFallback(miWallsColorID, false, engine::Color3B(255, 213, 179));
}

int BaseEntity::WithExpBonus(int exp) {
    Profile* profile = Profile::GetInstance();
    if (!profile) return exp;
    // The product in double precision, rounded up as a float, as tile experience is; the sum stops
    // at the int range instead of wrapping.
    double product = static_cast<double>(exp) * profile->GetExpBonus();
    // With exp 10 and a bonus of 0.25 the product 2.5 rounds up to 3, giving 13. Narrowing to
    // float first drops tiny double excesses, so a product a hair above 3 does not become 4.
    double total = static_cast<double>(exp) + std::ceil(static_cast<double>(static_cast<float>(product)));
    // Only NaN differs from itself; it would pass through the clamp, and converting it to int is
    // undefined.
    if (!(total == total)) return exp;
    return static_cast<int>(std::clamp(total, -2147483648.0, 2147483647.0));
}

bool BaseEntity::CanBuildOnID(int slotType) const {
    if (mvBuildOnIDs.empty()) return slotType == -1;
    return std::find(mvBuildOnIDs.begin(), mvBuildOnIDs.end(), slotType) != mvBuildOnIDs.end();
}

void BaseEntity::AddBuildOnID(int id) { AddUnique(mvBuildOnIDs, id); }
void BaseEntity::AddRequiredEntity(int id) { AddUnique(mvRequiredEntities, id); }
void BaseEntity::AddRequiredCollection(int id) { AddUnique(mvRequiredCollections, id); }
void BaseEntity::AddToBeUnlockedEntity(int id) { AddUnique(mvToBeUnlockedEntities, id); }
