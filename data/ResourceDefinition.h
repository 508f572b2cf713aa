#pragma once
// A village resource produced on the boards. Its sell value falls by a fraction for every unit the
// player sells and recovers a step each time a board starts; the whole-number price follows the
// real value only in the direction it moves, so it lags by at most one rounding step.
// Invariant after every operation: 0 <= price <= maximum and 0 <= real value <= maximum.

#include <string>

#include "data/BaseEntity.h"
#include "data/BoardMode.h"
#include "data/PuzzleID.h"

class ResourceDefinition : public BaseEntity {
public:
    /// The id goes to miResourceID; miID stays -1.
    void SetID(int id) override { miResourceID = id; }

    void IncreaseSellValue();
    void DecreaseSellValue();
    void CorrectSellValue();
    /// What selling `count` units now would bring, leaving the record unchanged.
    int GetTotalCashinValue(int count) const;
    /// The active tile of the producing group; 0 when there is none.
    PUZZLE_ID GetMyPuzzleID() const;
    /// Experience per unit with the profile's experience bonus.
    int GetExp() const { return WithExpBonus(miExp); }
    /// Lower order first; false when either is missing.
    static bool CompareResources(ResourceDefinition* a, ResourceDefinition* b) {
        return a && b && a->miOrder < b->miOrder;
    }

    int miResourceID = 0;
    BoardMode meResourceMode = kBoardModeAny;
    std::string msResourceName;
    std::string msIconName;
    int miEntryAmount = 0;
    int miProducingGroup = -1;
    int miMarketValue = 0;
    int miMaxSellValue = 0;
    float mfRealCurrentSellValue = 0.f;
    int miCurrentSellValue = 0;
    float mfSellValueRise = 0.f;
    float mfSellValueFall = 0.f;
    int miExp = 0;
    int miOrder = 0;
    int miMineValue = 0;
    int miSeaMoves = 0;
};
