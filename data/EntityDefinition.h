#pragma once
// A village building (decorations included), worker or tool: its resource prices, the bonuses its
// timer grants, the scripted actions it runs and the experience it gives.

#include <map>
#include <vector>

#include "core/gameactions/ActionDesc.h"
#include "data/BaseEntity.h"
#include "data/BoardMode.h"
#include "data/BonusDesc.h"

class EntityDefinition : public BaseEntity {
public:
    /// The first price of a resource wins.
    void AddPrice(int resourceId, int amount) { mmPrices.emplace(resourceId, amount); }
    void AddBonus(const BonusDesc& bonus) { mvBonuses.push_back(bonus); }
    void AddAction(const ActionDesc& action) { mvActions.push_back(action); }

    /// Priced in a currency and in no resource.
    bool CanBeBoughtOnlyForCurrency() const { return GetBuyNowPrice() >= 1 && mmPrices.empty(); }
    /// miExp with the profile's experience bonus.
    int GetExperienceGained() const { return WithExpBonus(miExp); }
    bool IsUniqueTool() const { return meEntityType == kEntityTypeTool && miBuyNowPrice == 0 && mmPrices.empty(); }
    bool IsDecoration() const { return meEntityType == kEntityTypeBuilding && mfRequiredInfluence > 0.f; }

    std::vector<BonusDesc> mvBonuses;
    std::vector<ActionDesc> mvActions;
    std::map<int, int> mmPrices;
    BoardMode meBoardMode = kBoardModeAny;
    EntityType meEntityType = kEntityTypeUnset;
    int miExp = -1;
    /// A tool's sound when it has acted; 0 none (the entity data has no column for it yet).
    int miSoundID = 0;
    bool mbSkirtWalker = false;
    bool mbAltSpawnSound = false;
    bool mbNew = false;
    float mfRequiredInfluence = 0.f;
};
