#pragma once
// A promotion ("Config/promos.csv"): the offers a village switches on and off at one local level.
// A list whose first id is -1 counts as empty.

#include <vector>

class InAppPromoDefinition {
public:
    InAppPromoDefinition(int village, int localLevel, std::vector<int> on, std::vector<int> off)
        : miVillage(village), miLocalLevel(localLevel), mvOn(std::move(on)), mvOff(std::move(off)) {}

    /// Whether the two promotions switch the same offers on and off, in any order but counting
    /// repeats; false for null.
    static bool CompareInAppPromoDefinitions(const InAppPromoDefinition* a, const InAppPromoDefinition* b);

    int miVillage;
    int miLocalLevel;
    std::vector<int> mvOn;
    std::vector<int> mvOff;
};
